// The colour difference the piece colours are judged by, held against the
// published CIEDE2000 test data (Sharma, Wu and Dalal, 2005) and against
// known sRGB to L*a*b* conversions.
#include <gtest/gtest.h>

#include "tests/game/gui/play/ColourDifference.h"

namespace GUI {
namespace {

TEST(ColourDifference, MatchesThePublishedCiede2000Pairs) {
  struct Pair {
    LabColour first, second;
    double difference;
  };
  const Pair pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, -0.001, 2.49}, {50.0, 0.0011, -2.49}, 4.7461},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
  };
  for (const Pair& pair : pairs) {
    EXPECT_NEAR(Ciede2000(pair.first, pair.second), pair.difference, 1e-4);
    EXPECT_NEAR(Ciede2000(pair.second, pair.first), pair.difference, 1e-4);
  }
}

TEST(ColourDifference, ConvertsSrgbToLab) {
  struct Case {
    double red, green, blue;
    LabColour lab;
  };
  const Case cases[] = {
      {255, 255, 255, {100.0, 0.0, 0.0}},
      {0, 0, 0, {0.0, 0.0, 0.0}},
      {255, 0, 0, {53.2408, 80.0925, 67.2032}},
      {0, 0, 255, {32.2970, 79.1875, -107.8602}},
  };
  for (const Case& c : cases) {
    const LabColour lab = LabOf(c.red, c.green, c.blue);
    EXPECT_NEAR(lab.l, c.lab.l, 0.01);
    EXPECT_NEAR(lab.a, c.lab.a, 0.05);
    EXPECT_NEAR(lab.b, c.lab.b, 0.05);
  }
}

}  // namespace
}  // namespace GUI
