// The tower's geometry read from "levels/rings.xml": scales multiplied
// outward, radii halved and held past the list, the lists' reading, the cell
// locator's angles and positions, and picking cells through it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "game/gui/tower/TCellLocator.h"
#include "game/gui/tower/TTowerMeasurement.h"
#include "game/rules/powerups/TCellPicker.h"
#include "platform/file/FileIndex.h"
#include "platform/text/Log.h"
#include "tests/game/rules/RecordedTowerFixture.h"
#include "tests/support/StringTableFile.h"
#include "tests/support/rules/StubTowerView.h"

namespace GUI {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Twelve slots make a full turn, so each slot spans π/6.
constexpr float kSlot = kPi / 6;

// Lists of different lengths: three x scales, two y scales and two radii, so rings past the lists
// show how values are held.
const TableRows kSmallTower = {{"Whole Radii", "400"},
                               {"Piece Height", "20"},
                               {"Outermost Piece Height", "30"},
                               {"Ring Shadow Scales", "1 1"},
                               {"Ring ScalesX", "1 0.9 0.8"},
                               {"Ring ScalesY", "0.5 2"},
                               {"Ring Radius", "100 200"},
                               {"Shadow Ring Radius", "110 210"}};

class TowerMeasurementTest : public testing::Test {
 protected:
  // Logs go to a temporary folder, so LogText reads only this test's lines.
  TowerMeasurementTest() { SetLogFolder(mLogs.Path().c_str()); }

  void WriteRings(const TableRows& rows) {
    WriteStringTable(mFiles, TRingRecord::kFileName, rows);
  }
  void WriteRingsFile(const std::string& bytes) {
    mFiles.WriteAsset(TRingRecord::kFileName, bytes);
    BuildFileIndex();
  }
  std::string LogText() const { return ReadWholeFile(GetLogPath().CStr()); }

 private:
  TestFileLayer mFiles;
  TempFolder mLogs;
};

TEST_F(TowerMeasurementTest, ScalesMultiplyOutwardAndRadiiHoldPastTheList) {
  WriteRings(kSmallTower);
  TTowerMeasurement m;
  struct Case {
    int32_t ring;
    float scaleX, scaleY, radius;
  };
  for (Case c : {Case{0, 1.0f, 0.5f, 50}, Case{1, 0.9f, 1.0f, 100}, Case{2, 0.72f, 1.0f, 100},
                 Case{3, 0.72f, 1.0f, 100}, Case{-1, 0.72f, 1.0f, 100}}) {
    SCOPED_TRACE(c.ring);
    EXPECT_FLOAT_EQ(m.GetRingScaleX(c.ring), c.scaleX);
    EXPECT_FLOAT_EQ(m.GetRingScaleY(c.ring), c.scaleY);
    EXPECT_FLOAT_EQ(m.GetRadius(c.ring), c.radius);
    EXPECT_FLOAT_EQ(m.GetInnerRadius(c.ring), c.radius - 30 * c.scaleY);
    EXPECT_FLOAT_EQ(m.GetRingRadius(c.ring), c.radius - 0.5f * 20 * c.scaleY);
  }
  EXPECT_FLOAT_EQ(m.GetPieceHeight(), 20);
  // One slot, π/6 ≈ 0.5235988.
  EXPECT_FLOAT_EQ(m.GetPieceAngle(), 0.5235988f);
  // Slot angles depend on the slot alone: slot 3 spans 3π/6 to 4π/6 whatever the ring, and slot 11
  // ends at 2π.
  EXPECT_FLOAT_EQ(m.GetSlotStartAngle(5, 3), 3 * kSlot);
  EXPECT_FLOAT_EQ(m.GetSlotEndAngle(5, 3), 4 * kSlot);
  EXPECT_FLOAT_EQ(m.GetSlotEndAngle(0, 11), 2 * kPi);
}

TEST_F(TowerMeasurementTest, ListsEndAtTheirFirstNonNumber) {
  struct Case {
    std::string radii;
    float ring0, ring5;
  };
  // Each list stops at its first non-number: "x" and "200abc" keep 100 and 200, so ring 5 holds
  // 200 / 2 = 100; "2.5e2" gives 125; "1e999" overflows a float, leaving only 100, so ring 5 holds
  // 50.
  for (const Case& c : {Case{"100 200 x 300", 50, 100}, Case{"  100\t\n 200  ", 50, 100},
                        Case{"1e2 2.5e2", 50, 125}, Case{"100 200abc 300", 50, 100},
                        Case{"100 1e999 300", 50, 50}}) {
    SCOPED_TRACE(c.radii);
    WriteRings({{"Ring Radius", c.radii}});
    TTowerMeasurement m;
    EXPECT_FLOAT_EQ(m.GetRadius(0), c.ring0);
    EXPECT_FLOAT_EQ(m.GetRadius(5), c.ring5);
  }
}

// With only a radius, the scales default to 1 and the heights to 0, so ring 0's inner radius is
// its whole radius, 100 / 2 = 50.
TEST_F(TowerMeasurementTest, MissingKeysReadAsZeroAndEmptyLists) {
  WriteRings({{"Ring Radius", "100"}});
  TTowerMeasurement m;
  EXPECT_FLOAT_EQ(m.GetRingScaleX(3), 1.0f);
  EXPECT_FLOAT_EQ(m.GetRingScaleY(3), 1.0f);
  EXPECT_FLOAT_EQ(m.GetPieceHeight(), 0);
  EXPECT_FLOAT_EQ(m.GetInnerRadius(0), 50);
}

// A missing key and an unreadable one both leave every ring, -1 included, at radius 0, and ring
// 0's ring radius is 0 − 0.5 × 20 × 1 = -10.
TEST_F(TowerMeasurementTest, WithoutRingRadiiEveryRingHasRadiusZero) {
  for (const TableRows& rows : {TableRows{{"Piece Height", "20"}, {"Outermost Piece Height", "30"}},
                                TableRows{{"Piece Height", "20"}, {"Ring Radius", "none"}}}) {
    WriteRings(rows);
    TTowerMeasurement m;
    for (int32_t ring : {0, 1, 11, -1}) {
      EXPECT_FLOAT_EQ(m.GetRadius(ring), 0) << ring;
    }
    EXPECT_FLOAT_EQ(m.GetRingRadius(0), -10);
  }
  EXPECT_NE(LogText().find("levels/rings.xml gives no \"Ring Radius\": every ring has radius 0"),
            std::string::npos);
}

// A value that no tower on the screen can have is refused as it is read:
// a single value reads 0, a list ends before it.
TEST_F(TowerMeasurementTest, ValuesThatAreNoFiniteNumberOrLieBeyondTheScreenAreRefused) {
  using Floats = std::vector<float>;
  // Each case replaces one key of the small tower and checks the record read from the file and the
  // log line naming the refused value.
  const struct {
    const char* key;
    const char* value;
    const char* logged;
    std::function<bool(const TRingRecord&)> holds;
  } cases[] = {
      {"Piece Height", "nan", "\"Piece Height\" value nan is refused: no finite length within the screen's reach",
       [](const TRingRecord& r) { return r.pieceHeight == 0; }},
      {"Piece Height", "1e39", "\"Piece Height\" value inf is refused",
       [](const TRingRecord& r) { return r.pieceHeight == 0; }},
      {"Outermost Piece Height", "-3e38", "\"Outermost Piece Height\" value -3e+38 is refused",
       [](const TRingRecord& r) { return r.outermostPieceHeight == 0; }},
      {"Whole Radii", "20000", "\"Whole Radii\" value 20000 is refused",
       [](const TRingRecord& r) { return r.wholeRadii == 0; }},
      {"Ring Radius", "100 3e38 300", "\"Ring Radius\" value 3e+38 is refused",
       [](const TRingRecord& r) { return r.radii == Floats{100}; }},
      {"Shadow Ring Radius", "110 -10001", "\"Shadow Ring Radius\" value -10001 is refused",
       [](const TRingRecord& r) { return r.shadowRadii == Floats{110}; }},
      {"Ring ScalesY", "0.5 1e20 2", "\"Ring ScalesY\" value 1e+20 is refused: no finite ring scale",
       [](const TRingRecord& r) { return r.scalesY == Floats{0.5f}; }},
      {"Ring ScalesX", "11", "\"Ring ScalesX\" value 11 is refused",
       [](const TRingRecord& r) { return r.scalesX.empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    TableRows rows = kSmallTower;
    for (auto& [key, value] : rows) {
      if (key == c.key) value = c.value;
    }
    WriteRings(rows);
    // Reads the record straight from the file, not through TTowerMeasurement.
    EXPECT_TRUE(c.holds(ReadRingRecord(TRingRecord::kFileName)));
    EXPECT_NE(LogText().find(std::string("levels/rings.xml: ") + c.logged), std::string::npos) << LogText();
  }
}

// Without the file the radius is 0 and the scale 1, and the failure is logged.
TEST_F(TowerMeasurementTest, WithoutTheFileTheTowerHasNoSize) {
  TTowerMeasurement m;
  EXPECT_FLOAT_EQ(m.GetRadius(0), 0);
  EXPECT_FLOAT_EQ(m.GetRingScaleX(0), 1);
  EXPECT_NE(LogText().find("Cannot read the ring geometry from levels/rings.xml"), std::string::npos);
}

// The shipped rings file: the innermost band starts past the centre, each band's inner edge lies
// below its outer edge, and each band starts no more than 0.01 inside the previous band's outer
// edge, which allows for float rounding.
TEST_F(TowerMeasurementTest, OurTowersBandsFollowOneAnotherOutward) {
  WriteRingsFile(ReadWholeFile("assets/levels/rings.xml"));
  TTowerMeasurement m;
  EXPECT_GT(m.GetInnerRadius(0), 0);
  for (int32_t ring = 0; ring < 12; ++ring) {
    EXPECT_LT(m.GetInnerRadius(ring), m.GetRadius(ring)) << ring;
    if (ring > 0) {
      EXPECT_GE(m.GetInnerRadius(ring) + 0.01f, m.GetRadius(ring - 1)) << ring;
    }
  }
  EXPECT_EQ(LogText().find("Ring Radius"), std::string::npos);
}

// The locator over the small tower, seen through a stand-in view centred on
// (400, 300).
class CellLocatorTest : public TowerMeasurementTest {
 protected:
  // The view borrows the measurement through a raw pointer; the measurement is declared first, so
  // it is destroyed after the view.
  CellLocatorTest() {
    WriteRings(kSmallTower);
    measurement = std::make_unique<TTowerMeasurement>();
    view.measurement = measurement.get();
  }

  std::unique_ptr<TTowerMeasurement> measurement;
  StubTowerView view{4};
};

// Screen y grows downward, so a point at clockwise angle a and radius r from (400, 300) is (400 +
// r sin a, 300 − r cos a); slot 0 of ring 1 centres at π/12 with radius 100 − 0.5 × 20 × 1 = 90,
// up and to the right.
TEST_F(CellLocatorTest, SlotZeroLiesHalfASlotClockwiseFromStraightUp) {
  TCellLocator cell(&view, false);
  cell.Set(1, 0, false);
  EXPECT_FLOAT_EQ(cell.GetStartAngle(), 0);
  EXPECT_FLOAT_EQ(cell.GetCentreAngle(), kPi / 12);
  float radius = measurement->GetRingRadius(1);  // 90
  TVec2 at = cell.GetPosition();
  EXPECT_FLOAT_EQ(at.x, 400 + radius * std::sin(kPi / 12));
  EXPECT_FLOAT_EQ(at.y, 300 - radius * std::cos(kPi / 12));
  EXPECT_GT(at.x, 400);
  EXPECT_LT(at.y, 300);
  EXPECT_EQ(cell.GetCentre(), (GamePlay::TPoint{400, 300}));
  EXPECT_FLOAT_EQ(cell.GetScaleX(), 0.9f);
  EXPECT_FLOAT_EQ(cell.GetScaleY(), 1.0f);
}

// The turning locator adds the ring's π/2 to slot 3's 3π/6, and the fixed one ignores it.
TEST_F(CellLocatorTest, TheRingsAngleTurnsTheCellUnlessItIsFixed) {
  view.SetRingAngle(2, kPi / 2);
  TCellLocator turning(&view, false);
  TCellLocator fixed(&view, true);
  turning.Set(2, 3, false);
  fixed.Set(2, 3, false);
  EXPECT_FLOAT_EQ(turning.GetStartAngle(), 3 * kSlot + kPi / 2);
  EXPECT_FLOAT_EQ(fixed.GetStartAngle(), 3 * kSlot);
  TVec2 at = turning.GetPosition();  // slot 3 turned a quarter: 3.5 slots past the bottom
  // The centre lies at 3.5 + 3 = 6.5 slots, π plus half a slot, and sin(π + s/2) = −sin(s/2),
  // which puts x left of 400.
  EXPECT_NEAR(at.x, 400 - 90 * std::sin(kSlot / 2), 1e-3);
}

// With the offset flag the cell moves straight out by 20 × (slot + 1), 20 for slot 0 and 240 for
// slot 11, and its angle stays the same.
TEST_F(CellLocatorTest, TheOffsetMovesTheCellOutByAPieceHeightPerSlot) {
  TCellLocator plain(&view, false);
  TCellLocator moved(&view, false);
  for (int32_t slot : {0, 4, 11}) {
    plain.Set(1, slot, false);
    moved.Set(1, slot, true);
    TVec2 a = plain.GetPosition();
    TVec2 b = moved.GetPosition();
    EXPECT_NEAR(std::hypot(b.x - 400, b.y - 300) - std::hypot(a.x - 400, a.y - 300),
                20.0f * (slot + 1), 1e-3)
        << slot;
    EXPECT_NEAR(std::atan2(b.x - 400, 300 - b.y), std::atan2(a.x - 400, 300 - a.y), 1e-5);
  }
}

// Picking over the tower: bands [50, 100), [100, 150), [150, 200) round the
// centre, as "Outermost Piece Height" 50 with scale 1 makes them.
class PickThroughMeasurementTest : public GamePlay::RecordedTowerTest {
 protected:
  // "Ring Radius" 200 300 400 halved gives outer radii 100, 150 and 200, and the outermost height
  // 50 sets each band's inner edge 50 below its outer one.
  PickThroughMeasurementTest() {
    SetLogFolder(mLogs.Path().c_str());
    WriteStringTable(mFiles, TRingRecord::kFileName,
                     {{"Piece Height", "50"}, {"Outermost Piece Height", "50"},
                      {"Ring Radius", "200 300 400"}});
    measurement = std::make_unique<TTowerMeasurement>();
    view.measurement = measurement.get();
    BuildTower({"000000000000", "111111111111", "222222222222"});
  }

  // The screen point at a radius and a clockwise angle from straight up around (400, 300), rounded
  // to whole pixels.
  static GamePlay::TPoint At(float radius, float angle) {
    return {static_cast<int32_t>(std::lround(400 + radius * std::sin(angle))),
            static_cast<int32_t>(std::lround(300 - radius * std::cos(angle)))};
  }

  TestFileLayer mFiles;
  TempFolder mLogs;
  std::unique_ptr<TTowerMeasurement> measurement;
  StubTowerView view{3};
};

TEST_F(PickThroughMeasurementTest, PointsFallOnTheBandAndSlotTheyLieIn) {
  struct Case {
    GamePlay::TPoint point;
    bool picked;
    int32_t ring, slot;
  };
  const Case cases[] = {
      {{400, 250}, true, 0, 0},          // straight up on ring 0's inner edge
      {{400, 201}, true, 0, 0},          // 99 out: still ring 0
      {{400, 200}, true, 1, 0},          // 100 out: ring 1's inner edge
      {{400, 101}, true, 2, 0},          // 199 out
      {{400, 100}, false, 0, 0},         // 200 out: past the tower
      {{400, 251}, false, 0, 0},         // 49 out: inside the tower
      {{399, 200}, true, 1, 11},         // just left of straight up
      {At(99.5f, 3 * kSlot + 0.01f), true, 0, 3},
      {At(99.5f, 3 * kSlot - 0.01f), true, 0, 2},
      {At(120, 7 * kSlot + 0.01f), true, 1, 7},
      {At(120, 7 * kSlot - 0.01f), true, 1, 6},
      {At(175, kPi), true, 2, 6},
  };
  GamePlay::TCellPicker picker(tower, &view);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    int32_t ring = -1;
    int32_t slot = -1;
    float angle = 0;
    ASSERT_EQ(picker.Pick(c.point, ring, slot, angle, true), c.picked);
    // Ring and slot are checked only when the point was picked.
    if (!c.picked) continue;
    EXPECT_EQ(ring, c.ring);
    EXPECT_EQ(slot, c.slot);
  }
}

// Ring 1 is turned 2.5 slots and the point lies at 4.5 slots on screen; were the turn taken off,
// 4.5 − 2.5 would pick slot 2.
TEST_F(PickThroughMeasurementTest, TurnedRingsArePickedByTheSlotOnScreen) {
  GamePlay::TCellPicker picker(tower, &view);
  view.SetRingAngle(1, 2.5f * kSlot);
  int32_t ring = -1;
  int32_t slot = -1;
  float angle = 0;
  ASSERT_TRUE(picker.Pick(At(120, 4.5f * kSlot), ring, slot, angle, true));
  EXPECT_EQ(ring, 1);
  EXPECT_EQ(slot, 4) << "a ring being turned is picked where its slots stood";
}

}  // namespace
}  // namespace GUI
