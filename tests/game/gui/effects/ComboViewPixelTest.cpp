// The combo view's numbers drawn on our 3D device with the game's own font:
// two numbers shown at once stand apart, whether they were won on one cell
// or on neighbouring ones, so that "60" and "30" never read as "6030". With
// QUORVANE_FRAME_CAPTURE naming a folder, each pair's first frame is written
// there as a PNG.
#include "game/gui/effects/TComboViewImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/text/TFontCache.h"
#include "media/text/TVqMiniVecDraw.h"
#include "platform/text/Log.h"
#include "system/gfx/PicturePng.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/DevicePlatform.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/rules/StubTowerView.h"

namespace GUI {
namespace {

constexpr int32_t kComboShotWidth = 800;
constexpr int32_t kComboShotHeight = 600;
constexpr uint32_t kComboGround = 0xFF000000u;
constexpr const char* kComboFont = "fonts/palabi.mvec";
// Two numbers stand apart by more blank than this, and by more than lies
// between the digits of one.
constexpr int32_t kBlankBetweenNumbers = 8;

// Whether a row (or a column) of the frame holds any ink.
using InkProfile = std::vector<bool>;

// The widest blank stretch that lies between ink on both sides of it; 0
// for none.
int32_t WidestBlankBetweenInk(const InkProfile& profile) {
  int32_t widest = 0;
  int32_t run = 0;
  bool inkBefore = false;
  for (const bool ink : profile) {
    if (!ink) {
      ++run;
      continue;
    }
    if (inkBefore) widest = std::max(widest, run);
    inkBefore = true;
    run = 0;
  }
  return widest;
}

class ComboViewPixelTest : public testing::Test {
 protected:
  ComboViewPixelTest() : renderer(platform.Textures()) {
    SetLogFolder(logs.Path().c_str());
    renderer.Calibrate();
    platform.fonts[kComboFont] = fontCache.GetFont(kComboFont);
    platform.vecDraw = &renderer;
    platform.viewport = {0, 0, kComboShotWidth, kComboShotHeight};
    view.SetTowerView(&tower);
  }
  ~ComboViewPixelTest() override { platform.vecDraw = nullptr; }

  void DrawFrame() {
    platform.Screen().Fill(nullptr, kComboGround);
    platform.Begin2d();
    view.Draw();
    platform.End2d();
  }

  void CaptureWhenAsked(const std::string& name) {
    const char* folder = std::getenv("QUORVANE_FRAME_CAPTURE");
    if (!folder) return;
    sys::Picture shot{kComboShotWidth, kComboShotHeight, {}};
    for (int32_t y = 0; y < kComboShotHeight; ++y) {
      for (int32_t x = 0; x < kComboShotWidth; ++x) {
        shot.pixels.push_back(0xFF000000u | DevicePlatform::ColourAt(platform.Screen(), x, y));
      }
    }
    EXPECT_TRUE(sys::gfx::WritePicturePng(shot, std::string(folder) + "/" + name));
  }

  bool IsInk(int32_t x, int32_t y) { return DevicePlatform::ColourAt(platform.Screen(), x, y) != kComboGround; }
  InkProfile Rows() {
    InkProfile rows(kComboShotHeight, false);
    for (int32_t y = 0; y < kComboShotHeight; ++y) {
      for (int32_t x = 0; x < kComboShotWidth && !rows[y]; ++x) rows[y] = IsInk(x, y);
    }
    return rows;
  }
  InkProfile Columns() {
    InkProfile columns(kComboShotWidth, false);
    for (int32_t x = 0; x < kComboShotWidth; ++x) {
      for (int32_t y = 0; y < kComboShotHeight && !columns[x]; ++y) columns[x] = IsInk(x, y);
    }
    return columns;
  }

  TempFolder logs;
  FakeClock clock;
  BuiltDataFolder data;
  TFontCache fontCache;
  DevicePlatform platform{kComboShotWidth, kComboShotHeight};
  TVqMiniVecDraw renderer;
  StubTowerView tower;
  TComboViewImpl view;
};

// The widest blanks inside one number drawn alone at its largest, across
// its columns and down its rows.
struct InnerBlanks {
  int32_t across = 0;
  int32_t down = 0;
};

// Each pair is scored in one frame and looked at fresh and again as both
// pulse and fade, until the first goes. The blank between the two numbers,
// across or down, is wider than any blank inside either number alone.
TEST_F(ComboViewPixelTest, TwoNumbersShownAtOnceStandApart) {
  InnerBlanks inner;
  for (const int32_t points : {60, 30}) {
    view.OnScore(3, 1, 2, 0, points, false);
    clock.Advance(600);
    DrawFrame();
    inner.across = std::max(inner.across, WidestBlankBetweenInk(Columns()));
    inner.down = std::max(inner.down, WidestBlankBetweenInk(Rows()));
    clock.Advance(TComboViewImpl::kLifetimeMs);
    DrawFrame();
    ASSERT_TRUE(view.GetPopups().empty());
  }
  struct PairCase {
    const char* what;
    int32_t firstRing, firstSlot, secondRing, secondSlot;
  };
  const PairCase cases[] = {{"one cell", 2, 0, 2, 0},
                            {"neighbours across the top of a ring", 0, 11, 0, 0},
                            {"neighbours on two rings", 1, 0, 2, 0},
                            {"neighbours on the side of a ring", 3, 3, 3, 4}};
  int pair = 0;
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    ++pair;
    view.OnScore(3, 1, c.firstRing, c.firstSlot, 60, false);
    view.OnScore(3, 1, c.secondRing, c.secondSlot, 30, false);
    for (uint32_t at = 0; at < TComboViewImpl::kLifetimeMs; at += 400) {
      SCOPED_TRACE(at);
      DrawFrame();
      if (at == 0) CaptureWhenAsked("combo-" + std::to_string(pair) + ".png");
      ASSERT_EQ(view.GetPopups().size(), 2u);
      const int32_t across = WidestBlankBetweenInk(Columns());
      const int32_t down = WidestBlankBetweenInk(Rows());
      EXPECT_TRUE(across > std::max(inner.across, kBlankBetweenNumbers) ||
                  down > std::max(inner.down, kBlankBetweenNumbers))
          << "the two numbers touch or overlap: blanks of " << across << " across and " << down
          << " down, inside a number " << inner.across << " and " << inner.down;
      clock.Advance(400);
    }
    clock.Advance(1);
    DrawFrame();
    ASSERT_TRUE(view.GetPopups().empty());
  }
}

}  // namespace
}  // namespace GUI
