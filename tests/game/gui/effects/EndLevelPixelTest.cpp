// The closing pictures of an expert level drawn on the display from the data
// folder the build made: the flash in the middle, the sparkles over the
// tower's centre and, for a level that takes tutorial settings, the banner's
// paper in the middle of the screen; the quote's texts on that paper, on
// the play screen and on the score table's sheet. With
// QUORVANE_FRAME_CAPTURE set, the frame is written there as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "game/gui/effects/TEndLevelAnimation.h"
#include "game/gui/effects/TStaticGraphic.h"
#include "game/gui/progress/TWorldData.h"
#include "game/gui/screens/TCollectableTableWindow.h"
#include "media/display/TDisplayVecTextures.h"
#include "media/display/TDx3dDisplayHandler.h"
#include "media/text/TFontCache.h"
#include "media/text/TVqMiniVecDraw.h"
#include "platform/text/Log.h"
#include "tests/game/gui/effects/FrameCapture.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/DevicePlatform.h"
#include "tests/support/DisplayOpening.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TempFolder.h"
#include "tests/support/rules/StubTowerView.h"

namespace GUI {
namespace {

constexpr int32_t kEndShotWidth = 800;
constexpr int32_t kEndShotHeight = 600;
constexpr const char* kEndQuoteFont = "fonts/palabi.mvec";
// The longest a quote is laid out: four lines.
constexpr const char* kEndLongQuote = "The rings remember every hand that turned them, and every one that waited.";
// Where the score table's buttons start, down from the top of the screen.
constexpr int32_t kEndTableButtonsTop = 536;
const TColor kEndGround(0.05f, 0.05f, 0.15f, 1.0f);

// The pixels of a frame that differ from its ground.
class EndShotPixels {
 public:
  bool At(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < kEndShotWidth && y < kEndShotHeight && mSet[y * kEndShotWidth + x];
  }
  void Set(int32_t x, int32_t y) { mSet[y * kEndShotWidth + x] = true; }
  // The first and last rows that hold any; INT_MAX and -1 when none does.
  int32_t TopRow() const;
  int32_t BottomRow() const;

 private:
  std::vector<bool> mSet = std::vector<bool>(kEndShotWidth * kEndShotHeight, false);
};

int32_t EndShotPixels::TopRow() const {
  for (int32_t y = 0; y < kEndShotHeight; ++y) {
    for (int32_t x = 0; x < kEndShotWidth; ++x) {
      if (At(x, y)) return y;
    }
  }
  return INT_MAX;
}

int32_t EndShotPixels::BottomRow() const {
  for (int32_t y = kEndShotHeight - 1; y >= 0; --y) {
    for (int32_t x = 0; x < kEndShotWidth; ++x) {
      if (At(x, y)) return y;
    }
  }
  return -1;
}

// The pixels of ink without paper all round them, the margin away; the
// first one is reported.
int32_t InkOffThePaper(const EndShotPixels& ink, const EndShotPixels& paper, int32_t margin) {
  int32_t off = 0;
  for (int32_t y = 0; y < kEndShotHeight; ++y) {
    for (int32_t x = 0; x < kEndShotWidth; ++x) {
      if (!ink.At(x, y)) continue;
      const bool onPaper = paper.At(x - margin, y) && paper.At(x + margin, y) && paper.At(x, y - margin) &&
                           paper.At(x, y + margin);
      if (!onPaper && off++ == 0) ADD_FAILURE() << "ink near or past the paper's edge at " << x << ", " << y;
    }
  }
  return off;
}

class EndLevelPixelTest : public testing::Test {
 protected:
  EndLevelPixelTest() {
    SetLogFolder(logs.Path().c_str());
    Result() = {};
  }
  ~EndLevelPixelTest() override {
    platform.vecDraw = nullptr;
    Result() = {};
  }

  static GamePlay::TLevelResult& Result() { return GamePlay::TWorldData::Instance().GetLevelResult(); }

  std::unique_ptr<TEndLevelAnimation> Make() {
    auto jewel = [](const char* name) { return std::make_shared<TStaticGraphic>(name); };
    std::vector<std::shared_ptr<IGraphic>> jewels = {jewel("sprites/jugs/jug-jewel-yel"),
                                                     jewel("sprites/jugs/jug-jewel-yel"),
                                                     jewel("sprites/jugs/jug-jewel-blu")};
    flash = std::make_shared<TStaticGraphic>("sprites/jugs/jug-glow-ends");
    auto animation = std::make_unique<TEndLevelAnimation>(
        &host, flash, std::make_shared<TStaticGraphic>("sprites/jugs/lightsfare-2"), std::move(jewels),
        std::make_shared<TStaticGraphic>("backgrounds/ends-paper-1", "backgrounds/ends-paper-1a"),
        std::make_shared<TStaticGraphic>("backgrounds/black-1"));
    return animation;
  }

  // Only the paper, or only the quote panel's texts, at full strength.
  std::unique_ptr<TEndLevelAnimation> MakeSheetPart(bool paper) {
    auto animation = std::make_unique<TEndLevelAnimation>(
        &host, nullptr, nullptr, std::vector<std::shared_ptr<IGraphic>>{},
        paper ? std::make_shared<TStaticGraphic>("backgrounds/ends-paper-1", "backgrounds/ends-paper-1a") : nullptr,
        nullptr);
    animation->ShowBanner(true);
    if (!paper) {
      animation->Start(TQuotePanel::kTitle, kEndLongQuote);
      animation->SkipToEnd();
    }
    clock.Advance(1000);
    return animation;
  }

  void DrawFrame(TEndLevelAnimation& animation) {
    DrawOnGround(kEndGround, [&] {
      animation.DrawFlash(TVec2(400, 300));
      animation.DrawPanel(TVec2(400, 300));
    });
  }

  void DrawOnGround(const TColor& ground, const std::function<void()>& draw) {
    TDx3dDisplayHandler& display = desktop.Display();
    display.DrawRect(0, 0, -1, -1, ground, nullptr);
    ASSERT_TRUE(display.BeginDraw(false));
    draw();
    display.EndDraw(false);
  }

  // What the drawing put on a ground of one colour.
  EndShotPixels DrawnOnGround(const TColor& ground, const std::function<void()>& draw) {
    DrawOnGround(ground, [] {});
    const uint32_t groundColour = ShownAt(0, 0);
    DrawOnGround(ground, draw);
    EndShotPixels drawn;
    for (int32_t y = 0; y < kEndShotHeight; ++y) {
      for (int32_t x = 0; x < kEndShotWidth; ++x) {
        if (ShownAt(x, y) != groundColour) drawn.Set(x, y);
      }
    }
    return drawn;
  }

  // Fonts for the quote panel, once the display is open.
  void InstallQuoteFont() {
    renderer = std::make_unique<TVqMiniVecDraw>(std::make_unique<TDisplayVecTextures>());
    renderer->Calibrate();
    platform.fonts[kEndQuoteFont] = fontCache.GetFont(kEndQuoteFont);
    platform.vecDraw = renderer.get();
  }

  uint32_t ShownAt(int32_t x, int32_t y) { return BackBufferColourAt(desktop, x, y); }

  TempFolder logs;
  FakeClock clock{1000};
  FakePlatform platform;
  BuiltDataFolder data;
  FakeDesktopDisplay desktop{platform};
  StubTowerView host;
  std::shared_ptr<IGraphic> flash;
  TFontCache fontCache;
  std::unique_ptr<TVqMiniVecDraw> renderer;
};

// The banner's paper closes a level that takes tutorial settings only.
TEST_F(EndLevelPixelTest, AnExpertLevelsCloseLightsTheCentreAndATutorialsShowsThePaper) {
  ASSERT_TRUE(desktop.IsOpen());
  for (const bool tutorialSettings : {false, true}) {
    SCOPED_TRACE(tutorialSettings);
    Result().expert = true;
    host.showingMessage = true;
    auto animation = Make();
    DrawFrame(*animation);  // starts the sparkles' clock
    ASSERT_GT(flash->GetWidth(), 0) << "the pictures are in the data folder";
    const uint32_t ground = ShownAt(5, 5);
    animation->ShowBanner(tutorialSettings);
    clock.Advance(1000);
    animation->StartFlash([] {});
    clock.Advance(600);
    DrawFrame(*animation);
    EXPECT_EQ(ShownAt(250, 120) != ground, tutorialSettings) << "the banner's paper";
    EXPECT_EQ(ShownAt(5, 5), ground) << "the paper is a sheet in the middle";
    EXPECT_NE(ShownAt(400, 300), ShownAt(5, 5)) << "the flash and the sparkles light the centre";
    WriteFrameCaptureWhenAsked(desktop, kEndShotWidth, kEndShotHeight);
  }
}

// Every pixel of the title and of a quote of four lines lies on the paper,
// a margin in from its torn edges: on the play screen, where the paper and
// the panel have their fixed places, and on the score table's sheet, which
// shows the whole paper above the table's buttons.
TEST_F(EndLevelPixelTest, TheTitleAndTheQuoteLieOnThePaper) {
  constexpr int32_t kMargin = 16;
  ASSERT_TRUE(desktop.IsOpen());
  InstallQuoteFont();
  const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
  struct Case {
    const char* what;
    std::function<void(TEndLevelAnimation&)> draw;
    bool aboveTheTableButtons;
  };
  const Case cases[] = {
      {"the play screen",
       [](TEndLevelAnimation& animation) {
         animation.DrawFlash(TVec2(400, 300));
         animation.DrawPanel(TVec2(400, 300));
       },
       false},
      {"the score table's sheet",
       [](TEndLevelAnimation& animation) { animation.DrawQuoteSheet(TCollectableTableWindow::kQuoteSheetCentre); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto paper = MakeSheetPart(true);
    const EndShotPixels onPaper = DrawnOnGround(kEndGround, [&] { c.draw(*paper); });
    auto texts = MakeSheetPart(false);
    const EndShotPixels ink = DrawnOnGround(white, [&] { c.draw(*texts); });
    ASSERT_GE(ink.BottomRow(), 0) << "the texts are drawn";
    EXPECT_EQ(InkOffThePaper(ink, onPaper, kMargin), 0);
    if (c.aboveTheTableButtons) {
      EXPECT_GT(onPaper.TopRow(), 0) << "the paper's top shows";
      EXPECT_LT(onPaper.BottomRow(), kEndTableButtonsTop) << "the paper ends above the buttons";
    }
  }
}

}  // namespace
}  // namespace GUI
