// The quote panel drawn on our 3D device with the game's own font: where the
// title, the line that tells how to go on and the quote land on the 800 x 600
// screen.
#include "game/gui/effects/TQuotePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "media/text/TFontCache.h"
#include "media/text/TVqMiniVecDraw.h"
#include "platform/text/Log.h"
#include "platform/xml/TStringTable.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/DevicePlatform.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempFolder.h"

namespace GUI {
namespace {

constexpr int32_t kQuoteScreenWidth = 800;
constexpr int32_t kQuoteScreenHeight = 600;
constexpr uint32_t kQuoteGround = 0xFFFFFFFFu;
// Every pixel above this row belongs to the title, every one below to the quote.
constexpr int32_t kQuoteBetweenTheBoxes = 332;
constexpr const char* kQuoteFont = "fonts/palabi.mvec";

struct QuoteInkBox {
  int32_t left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  float MiddleX() const { return static_cast<float>(left + right) / 2.0f; }
  float MiddleY() const { return static_cast<float>(top + bottom) / 2.0f; }
};

class QuotePanelPixelTest : public testing::Test {
 protected:
  QuotePanelPixelTest() : renderer(platform.Textures()) {
    SetLogFolder(logs.Path().c_str());
    renderer.Calibrate();
    platform.fonts[kQuoteFont] = fontCache.GetFont(kQuoteFont);
    platform.vecDraw = &renderer;
    platform.viewport = {0, 0, kQuoteScreenWidth, kQuoteScreenHeight};
  }
  ~QuotePanelPixelTest() override { platform.vecDraw = nullptr; }

  // The panel at full strength on a white screen; the quote's lines.
  int32_t DrawPanel(const char* quote) {
    platform.Screen().Fill(nullptr, kQuoteGround);
    TQuotePanel panel;
    panel.Start("", quote);
    panel.SkipToEnd();
    platform.Begin2d();
    panel.Draw();
    platform.End2d();
    return panel.GetQuoteLineCount();
  }

  // Where the ink lies between two rows.
  QuoteInkBox InkBetween(int32_t fromRow, int32_t toRow) {
    QuoteInkBox box;
    for (int32_t y = fromRow; y < toRow; ++y) {
      for (int32_t x = 0; x < kQuoteScreenWidth; ++x) {
        if (DevicePlatform::ColourAt(platform.Screen(), x, y) == kQuoteGround) continue;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }

  TempFolder logs;
  FakeClock clock;
  BuiltDataFolder data;
  TFontCache fontCache;
  DevicePlatform platform{kQuoteScreenWidth, kQuoteScreenHeight};
  TVqMiniVecDraw renderer;
};

// The title's box is 290, 79, 690, 249 and the quote's 325, 415, 625, 585:
// drawn at twice its laid-out size, the title stands in the middle of its
// box and the quote's lines are centred in theirs from its top, a quote of
// one line as one of four, which ends above the score table's buttons.
TEST_F(QuotePanelPixelTest, TheTitleAndTheQuoteStandInTheirBoxes) {
  constexpr float kNear = 6.0f;
  constexpr int32_t kTopOfTheTableButtons = 536;
  const std::pair<const char*, int32_t> quotes[] = {
      {"Wait for it.", 1}, {"The rings remember every hand that turned them, and every one that waited.", 4}};
  for (const auto& [quote, lines] : quotes) {
    SCOPED_TRACE(quote);
    ASSERT_EQ(DrawPanel(quote), lines);
    const QuoteInkBox title = InkBetween(0, kQuoteBetweenTheBoxes);
    ASSERT_GE(title.right, 0) << "the title is drawn";
    EXPECT_NEAR(title.MiddleX(), 490.0f, kNear);
    EXPECT_NEAR(title.MiddleY(), 164.0f, kNear);
    EXPECT_GE(title.left, 290);
    EXPECT_LE(title.right, 690);

    const QuoteInkBox text = InkBetween(kQuoteBetweenTheBoxes, kQuoteScreenHeight);
    ASSERT_GE(text.right, 0) << "the quote is drawn";
    EXPECT_NEAR(text.MiddleX(), 475.0f, kNear);
    EXPECT_GE(text.left, 325);
    EXPECT_LE(text.right, 625);
    EXPECT_GE(text.top, 415);
    EXPECT_LE(text.top, 415 + 2 * kNear) << "the quote starts at the top of its box";
    EXPECT_LT(text.bottom, kTopOfTheTableButtons);
  }
}

// With the game's strings the sheet tells how to go on, in a line of its
// own between the title and the glow; the title stays where it was.
TEST_F(QuotePanelPixelTest, TheLineThatTellsHowToGoOnStandsUnderTheTitle) {
  constexpr int32_t kBelowTheTitle = 186;
  constexpr int32_t kAboveTheGlow = 240;
  TStringTable strings;
  ASSERT_TRUE(strings.Load("strings.xml"));
  platform.stringTable = &strings;
  TQuotePanel panel;
  EXPECT_NE(std::string(panel.GetGoOn().CStr()).find("Continue"), std::string::npos) << panel.GetGoOn().CStr();
  DrawPanel("Wait for it.");
  platform.stringTable = nullptr;

  const QuoteInkBox title = InkBetween(0, kBelowTheTitle);
  EXPECT_NEAR(title.MiddleY(), 164.0f, 6.0f);
  const QuoteInkBox goOn = InkBetween(kBelowTheTitle, kQuoteBetweenTheBoxes);
  ASSERT_GE(goOn.right, 0) << "the line is drawn";
  EXPECT_GE(goOn.top, 192);
  EXPECT_LE(goOn.bottom, kAboveTheGlow);
  EXPECT_GE(goOn.left, 290);
  EXPECT_LE(goOn.right, 690);
}

}  // namespace
}  // namespace GUI
