// The six piece colours told apart at a glance, as level 1-1 draws them:
// the tower of its rings filled with every colour, drawn by the tower view
// with our pictures and read back; each colour's pixels are averaged (those
// its pieces cover whole: the same on a black and on a white ground), and
// every two averages stand at least 25 apart in CIEDE2000 and 10 apart in
// lightness (L*), so the colours part in grey too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "game/gui/play/TTowerMeasurement.h"
#include "game/rules/pieces/IPieceFactory.h"
#include "tests/game/gui/play/ColourDifference.h"
#include "tests/game/gui/play/TowerFrameRig.h"

namespace GUI {
namespace {

constexpr GamePlay::TLevelKey kFirstLevel{1, 1};
constexpr int32_t kColours = 6;
constexpr const char* kColourNames[kColours] = {"blue", "green", "indigo", "orange", "purple", "red"};
constexpr double kLeastDifference = 25.0;
constexpr double kLeastLightnessStep = 10.0;
constexpr double kSlotAngle = std::numbers::pi / 6;

// The colour of the piece at a cell: no two neighbours alike across the
// rings or along one, so no match lights any cell up, and every colour on
// every ring.
int32_t ColourAt(int32_t ring, int32_t slot) { return (slot + 2 * ring) % kColours; }

struct ColourSum {
  double red = 0, green = 0, blue = 0;
  int64_t pixels = 0;
};

class PieceColoursPixelTest : public TowerFrameRig {
 protected:
  PieceColoursPixelTest() {
    Build(kFirstLevel, "levels/world01.xml");
    if (!IsReady()) return;
    GamePlay::TTower& tower = *rig->tower;
    GamePlay::IPieceFactory& pieces = *tower.GetPieceFactory();
    for (int32_t ring = 0; ring < static_cast<int32_t>(tower.GetRingCount()); ++ring) {
      for (int32_t slot = 0; slot < static_cast<int32_t>(tower.GetSlotCount()); ++slot) {
        tower.SetPiece(ring, slot, pieces.CreateStandard(ColourAt(ring, slot), nullptr));
      }
    }
  }

  // The cell a screen point lies in, by the tower's measures; false off
  // the rings.
  bool CellAt(int32_t x, int32_t y, int32_t& ring, int32_t& slot) {
    const double dx = x + 0.5 - 400.0, dy = y + 0.5 - 300.0;
    const double radius = std::hypot(dx, dy);
    double angle = std::atan2(dx, -dy);
    if (angle < 0) angle += 2 * std::numbers::pi;
    for (ring = 0; ring < static_cast<int32_t>(rig->tower->GetRingCount()); ++ring) {
      if (radius >= measurement.GetInnerRadius(ring) && radius < measurement.GetRadius(ring)) {
        slot = static_cast<int32_t>(angle / kSlotAngle) % 12;
        return true;
      }
    }
    return false;
  }

  // Each colour's average over the pixels its pieces cover whole.
  std::array<LabColour, kColours> DrawnColours() {
    const sys::Picture onBlack = DrawFrame(TColor{0.0f, 0.0f, 0.0f, 1.0f});
    const sys::Picture onWhite = DrawFrame(TColor{1.0f, 1.0f, 1.0f, 1.0f});
    std::array<ColourSum, kColours> sums{};
    for (int32_t y = 0; y < onBlack.height; ++y) {
      for (int32_t x = 0; x < onBlack.width; ++x) {
        const uint32_t pixel = onBlack.At(x, y) & 0xFFFFFFu;
        int32_t ring = 0, slot = 0;
        if (pixel != (onWhite.At(x, y) & 0xFFFFFFu) || !CellAt(x, y, ring, slot)) continue;
        ColourSum& sum = sums[static_cast<size_t>(ColourAt(ring, slot))];
        sum.red += pixel >> 16 & 0xFF;
        sum.green += pixel >> 8 & 0xFF;
        sum.blue += pixel & 0xFF;
        ++sum.pixels;
      }
    }
    std::array<LabColour, kColours> colours{};
    for (size_t c = 0; c < sums.size(); ++c) {
      const ColourSum& sum = sums[c];
      EXPECT_GT(sum.pixels, 1000) << kColourNames[c] << " pieces cover the rings";
      if (sum.pixels == 0) continue;
      const double n = static_cast<double>(sum.pixels);
      colours[c] = LabOf(sum.red / n, sum.green / n, sum.blue / n);
      std::printf("%-7s drawn as #%02x%02x%02x, L* %.1f a* %.1f b* %.1f\n", kColourNames[c],
                  static_cast<int>(std::lround(sum.red / n)), static_cast<int>(std::lround(sum.green / n)),
                  static_cast<int>(std::lround(sum.blue / n)), colours[c].l, colours[c].a, colours[c].b);
    }
    return colours;
  }

  TTowerMeasurement measurement;
};

TEST_F(PieceColoursPixelTest, EveryTwoColoursStandApartAsDrawnOnTheFirstLevel) {
  ASSERT_TRUE(desktop.IsOpen());
  ASSERT_TRUE(IsReady()) << "level 1-1 of our data";
  const std::array<LabColour, kColours> colours = DrawnColours();
  double leastDifference = 1e9, leastStep = 1e9;
  for (int32_t first = 0; first < kColours; ++first) {
    for (int32_t second = first + 1; second < kColours; ++second) {
      SCOPED_TRACE(std::string(kColourNames[first]) + " and " + kColourNames[second]);
      const double difference = Ciede2000(colours[first], colours[second]);
      const double step = std::fabs(colours[first].l - colours[second].l);
      EXPECT_GE(difference, kLeastDifference);
      EXPECT_GE(step, kLeastLightnessStep);
      leastDifference = std::min(leastDifference, difference);
      leastStep = std::min(leastStep, step);
    }
  }
  std::printf("least CIEDE2000 %.1f, least L* step %.1f\n", leastDifference, leastStep);
}

}  // namespace
}  // namespace GUI
