/*
 * Tests TTower, a grid of rings by 12 slots, through the TowerTest fixture. The fixture builds
 * towers with level options and records what the tower tells its generator, scoring model, sound
 * and game records. Tests place pieces with one-character column and ring strings, ring 0 at the
 * top, then check gravity and deliveries from the bottom or the top. Further tests cover the fill
 * phase, busy rings, timed match passes and their prediction, and cell activation with power-ups,
 * locks, gears and blockers. The last group covers saving and loading the piece dump.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/tower/TTower.h"
#include "tests/game/rules/TowerFixture.h"
#include "tests/support/TestFileLayer.h"
#include "tests/support/rules/KitPowerUps.h"

namespace GamePlay {
namespace {

using Strings = std::vector<std::string>;

TEST_F(TowerTest, StartsVacantAndAttachedToItsGenerator) {
  // Build attaches the new tower to the fixture's generator. Five rings of 12 slots give 60 cell
  // codes, all 0 for vacant.
  TTower& t = Build(5);
  EXPECT_EQ(generator->tower, &t);
  EXPECT_EQ(t.GetRingCount(), 5u);
  EXPECT_EQ(t.GetSlotCount(), 12u);
  EXPECT_EQ(t.GetCellCodes(), std::vector<int32_t>(60, 0));
  EXPECT_EQ(t.GetPiece(4, 11), pieces.GetNullPiece());
  EXPECT_TRUE(t.IsFilling());
  EXPECT_FALSE(t.IsComboRunning());
  EXPECT_EQ(t.GetTopOccupiedRing(), 12u) << "an empty tower answers the slot count";
}

TEST_F(TowerTest, CellsOutsideTheTowerReadAsNullAndTakeNothing) {
  TTower& t = Build(3);
  // Each cell lies one step outside a 3-ring tower: ring -1, ring 3, slot -1 or slot 12. The write
  // is dropped and the read gives the null piece.
  for (TCell cell : {TCell{-1, 0}, TCell{3, 0}, TCell{0, -1}, TCell{0, 12}}) {
    t.SetPiece(cell.ring, cell.slot, Make('1'));
    EXPECT_EQ(t.GetPiece(cell.ring, cell.slot), pieces.GetNullPiece());
  }
  EXPECT_EQ(t.GetCellCodes(), std::vector<int32_t>(36, 0));
}

// Every cell holds a piece: the match search, the falls and the deliveries
// ask each one what it is.
TEST_F(TowerTest, ANullPieceLeavesTheCellVacant) {
  TTower& t = Build(3);
  PlaceColumn(0, "000");
  PlaceColumn(1, "111");
  // Storing nullptr leaves the shared null piece in the cell rather than an empty pointer.
  t.SetPiece(1, 0, nullptr);
  t.SetPiece(2, 1, nullptr);
  EXPECT_EQ(t.GetPiece(1, 0), pieces.GetNullPiece());
  EXPECT_EQ(t.GetPiece(2, 1), pieces.GetNullPiece());
  EXPECT_FALSE(t.CheckMatches()) << "no run of three is left";
  EXPECT_TRUE(t.ApplyGravity());
  // Column 0 was "0.0" and column 1 "11.". Each piece above a gap falls, shown as 'v' in the cell
  // it falls to, and leaves the top cell vacant.
  EXPECT_EQ(Column(0) + Column(1), ".v0.vv");
}

TEST_F(TowerTest, CellCodesAreColourPlusOne) {
  TTower& t = Build(1);
  // Cell codes are the colour plus one, with 0 for no colour: '0' gives 1 and '5' gives 6. The
  // fixture's 'C' comes out as 3 and 'Z' as 0.
  PlaceColumn(0, "0");
  PlaceColumn(1, "5");
  PlaceColumn(2, "C");
  PlaceColumn(3, "Z");
  std::vector<int32_t> expected(12, 0);
  expected[0] = 1;
  expected[1] = 6;
  expected[2] = 3;
  EXPECT_EQ(t.GetCellCodes(), expected);
}

TEST_F(TowerTest, RotationMovesOneSlotAndTellsTheScoringModel) {
  TTower& t = Build(2);
  for (int32_t slot = 0; slot < 12; ++slot) t.SetPiece(1, slot, Make('0' + slot % 6));
  std::vector<IPiece*> before = Identities();
  // A left turn moves every piece one slot down: "012345012345" becomes "123450123450", so slot 0
  // now holds what slot 1 held.
  t.RotateLeft(1);
  EXPECT_EQ(Ring(1), "123450123450");
  t.RotateRight(1);
  t.RotateRight(1);
  EXPECT_EQ(Ring(1), "501234501234");
  t.RotateLeft(1);
  // Two right turns and one left after the first left bring back the same objects in the same
  // slots, so turns move pieces rather than copy them.
  EXPECT_EQ(Identities(), before);
  EXPECT_EQ(scoring.events,
            Strings({"OnRingTurned 1", "OnRingTurned 1", "OnRingTurned 1", "OnRingTurned 1"}));
  t.RotateLeft(2);
  t.RotateRight(-1);
  // Rings 2 and -1 lie outside this 2-ring tower; the calls change nothing and report no turn.
  EXPECT_EQ(scoring.events.size(), 4u) << "rings outside the tower do not turn";
}

// Column strings run from ring 0 at the top down to the last ring, and the ring count is the
// length of the string.
struct GravityCase {
  const char* name;
  const char* before;
  bool filling;
  const char* after;
};

// Gives googletest the case name for its failure output.
void PrintTo(const GravityCase& c, std::ostream* out) { *out << c.name; }

class TowerGravity : public TowerTest, public testing::WithParamInterface<GravityCase> {};

TEST_P(TowerGravity, LetsSettledPiecesFallIntoVacantCells) {
  const GravityCase& c = GetParam();
  Build(static_cast<uint32_t>(std::string(c.before).size()));
  if (!c.filling) FinishFill();
  PlaceColumn(3, c.before);
  // ApplyGravity must answer true exactly when the expected column shows a falling piece 'v'.
  EXPECT_EQ(tower->ApplyGravity(), std::string(c.after).find('v') != std::string::npos);
  EXPECT_EQ(Column(3), c.after);
}

// One call compacts the whole column. In GapsAtTheTop, the 0 at ring 0 and the 1 at ring 3 land in
// rings 3 and 4 above the resting 2. Once the fill is over a blocker holds up what lies on it;
// during the fill it falls too.
INSTANTIATE_TEST_SUITE_P(
    Columns, TowerGravity,
    testing::Values(GravityCase{"PieceGapPieceGap", "0.1.", false, "..vv"},
                    GravityCase{"NothingToFall", "..01", false, "..01"},
                    GravityCase{"GapsAtTheTop", "0..1.2", false, "...vv2"},
                    GravityCase{"PieceRestsOnABlocker", "0A.", false, "0A."},
                    GravityCase{"BlockerFallsWhileFilling", "0A.", true, ".vv"}),
    [](const testing::TestParamInfo<GravityCase>& info) { return info.param.name; });

TEST_F(TowerTest, FallingPiecesCarryTheirPieceAndRings) {
  TTower& t = Build(4);
  PlaceColumn(0, "0.1.");
  TPiecePtr top = t.GetPiece(0, 0);
  TPiecePtr middle = t.GetPiece(2, 0);
  // "0.1." compacts so that the 0 lands in ring 2 and the 1 in ring 3, each wrapped in a
  // TFallingPiece that holds the original piece object.
  ASSERT_TRUE(t.ApplyGravity());
  auto lower = std::dynamic_pointer_cast<TFallingPiece>(t.GetPiece(3, 0));
  auto upper = std::dynamic_pointer_cast<TFallingPiece>(t.GetPiece(2, 0));
  ASSERT_TRUE(lower && upper);
  EXPECT_EQ(lower->GetInner(), middle);
  EXPECT_EQ(upper->GetInner(), top);
  EXPECT_EQ(upper->GetFallOffset(), 0.0f) << "falls from ring 0";
  lower->Step(0.04f);
  EXPECT_EQ(lower->GetFallOffset(), 3.0f) << "from ring 2 to ring 3";
  EXPECT_EQ(t.GetPiece(0, 0), pieces.GetNullPiece());
}

// A disappearing piece whose flag is set counts as vacant to gravity, so "1x2" becomes ".v2" and
// the 1 falls into its cell.
TEST_F(TowerTest, GravityClearsVanishedPieces) {
  TTower& t = Build(3);
  PlaceColumn(0, "1.2");
  auto gone = std::make_shared<TDisappearingPiece>(Make('3'), nullptr);
  gone->SetDisappearFlag(true);
  t.SetPiece(1, 0, gone);
  EXPECT_TRUE(t.ApplyGravity());
  EXPECT_EQ(Column(0), ".v2");
  EXPECT_EQ(t.GetPiece(0, 0), pieces.GetNullPiece());
}

// Delivery from the bottom shifts the 0 and 1 of "..01" up one ring, each as a TMovingPiece that
// records the ring it left. The queued blue piece enters ring 3 as a TRaisingPiece aiming at that
// ring.
TEST_F(TowerTest, DeliveryFromTheBottomPushesTheColumnUp) {
  TTower& t = Build(4);
  FinishFill();
  generator->queued[2] = {kBlue};
  PlaceColumn(2, "..01");
  TPiecePtr red = t.GetPiece(2, 2);
  ASSERT_TRUE(t.StepColumn(2, kDeliverFromBottom));
  EXPECT_EQ(Column(2), ".^^r");
  auto moving = std::dynamic_pointer_cast<TMovingPiece>(t.GetPiece(1, 2));
  EXPECT_EQ(moving->GetInner(), red);
  EXPECT_EQ(moving->GetPosition(), 2.0f) << "moves from ring 2";
  auto raising = std::dynamic_pointer_cast<TRaisingPiece>(t.GetPiece(3, 2));
  EXPECT_EQ(raising->GetInner()->GetColour(), kBlue);
  EXPECT_EQ(raising->GetTargetRing(), 3);
}

// From the top, the queued blue piece enters ring 0 as a moving piece at position 0.
TEST_F(TowerTest, DeliveryFromTheTopEntersAtRingZero) {
  TTower& t = Build(3, {.deliveryMode = kDeliverFromTop});
  FinishFill();
  generator->queued[0] = {kBlue};
  ASSERT_TRUE(t.StepColumn(0, kDeliverFromTop));
  EXPECT_EQ(Column(0), "^..");
  auto moving = std::dynamic_pointer_cast<TMovingPiece>(t.GetPiece(0, 0));
  EXPECT_EQ(moving->GetInner()->GetColour(), kBlue);
  EXPECT_EQ(moving->GetPosition(), 0.0f);
  // A delivery mode the tower does not know returns false.
  EXPECT_FALSE(t.StepColumn(0, 7)) << "no such mode";
}

// Nothing is queued for slot 0, so the column still shifts up one ring and the bottom cell stays
// vacant.
TEST_F(TowerTest, AGeneratorPieceThatIsVoidLeavesTheCellVacant) {
  TTower& t = Build(3);
  PlaceColumn(0, ".12");
  EXPECT_TRUE(t.StepColumn(0, kDeliverFromBottom));
  EXPECT_EQ(Column(0), "^^.");
}

struct AcceptCase {
  const char* name;
  const char* column;
  int32_t mode;
  bool filling;
  bool accepts;
};

void PrintTo(const AcceptCase& c, std::ostream* out) { *out << c.name; }

class TowerDelivery : public TowerTest, public testing::WithParamInterface<AcceptCase> {};

TEST_P(TowerDelivery, TakesAPieceUnlessABlockerOrAFullColumnStopsIt) {
  const AcceptCase& c = GetParam();
  TTower& t = Build(static_cast<uint32_t>(std::string(c.column).size()), {.deliveryMode = c.mode});
  if (!c.filling) FinishFill();
  // Every column gets the same pattern, so CanDeliver for the whole tower must agree with
  // StepColumn on slot 5.
  for (int32_t slot = 0; slot < 12; ++slot) PlaceColumn(slot, c.column);
  EXPECT_EQ(t.CanDeliver(), c.accepts);
  EXPECT_EQ(t.StepColumn(5, c.mode), c.accepts);
  if (!c.accepts) {
    EXPECT_EQ(Column(5), c.column) << "a column that takes nothing stays as it was";
  }
}

// From the bottom, a full column, a blocker in the bottom ring after the fill or a blocker above a
// piece refuses. From the top, only a blocker in ring 0 refuses, and a piece over gaps still takes
// one.
INSTANTIATE_TEST_SUITE_P(
    Columns, TowerDelivery,
    testing::Values(AcceptCase{"EmptyFromBottom", "...", kDeliverFromBottom, false, true},
                    AcceptCase{"FullFromBottom", "012", kDeliverFromBottom, false, false},
                    AcceptCase{"BottomBlocker", "..A", kDeliverFromBottom, false, false},
                    AcceptCase{"BottomBlockerWhileFilling", "..A", kDeliverFromBottom, true, true},
                    AcceptCase{"BlockerAboveAPiece", ".A0", kDeliverFromBottom, false, false},
                    AcceptCase{"EmptyFromTop", "...", kDeliverFromTop, false, true},
                    AcceptCase{"TopBlocker", "A..", kDeliverFromTop, false, false},
                    AcceptCase{"PieceOnTopOfAGap", "0..", kDeliverFromTop, false, true}),
    [](const testing::TestParamInfo<AcceptCase>& info) { return info.param.name; });

TEST_F(TowerTest, StepAllColumnsEndsTheFillAfterRingCountSteps) {
  TTower& t = Build(2);
  generator->queued[4] = {kRed};
  // Only slot 4 has a queued piece, so only column 4 gains one, in its bottom ring.
  EXPECT_TRUE(t.StepAllColumns(kDeliverFromBottom));
  EXPECT_EQ(Column(4), ".r");
  EXPECT_EQ(Column(5), "..") << "the generator had nothing for slot 5";
  EXPECT_TRUE(t.IsFilling());
  for (int32_t slot = 0; slot < 12; ++slot) PlaceColumn(slot, "00");
  // Filling stays on through this second call even though nothing fits, and it is off after the
  // third call.
  EXPECT_FALSE(t.StepAllColumns(kDeliverFromBottom)) << "every column is full";
  EXPECT_TRUE(t.IsFilling());
  t.StepAllColumns(kDeliverFromBottom);
  EXPECT_FALSE(t.IsFilling());
}

// The answer is the smallest ring holding a piece over all columns, or 12 when there is none. An
// unbroken blocker over a gap is skipped, but a plain piece over a gap, like the 1 in ".1.0",
// counts.
TEST_F(TowerTest, TopOccupiedRingSkipsCellsAboutToMove) {
  TTower& t = Build(4);
  FinishFill();
  EXPECT_EQ(t.GetTopOccupiedRing(), 12u);
  PlaceColumn(0, "...0");
  EXPECT_EQ(t.GetTopOccupiedRing(), 3u);
  PlaceColumn(1, ".A.0");
  EXPECT_EQ(t.GetTopOccupiedRing(), 3u) << "an unbroken blocker over a gap is about to move";
  PlaceColumn(2, "..A0");
  EXPECT_EQ(t.GetTopOccupiedRing(), 2u) << "one resting on a piece is not";
  PlaceColumn(3, ".1.0");
  EXPECT_EQ(t.GetTopOccupiedRing(), 1u);
}

// With delivery from the top the check looks at the cell above, so only a blocker with a gap above
// it is skipped.
TEST_F(TowerTest, TopOccupiedRingLooksUpwardsWhenDeliveringFromTheTop) {
  TTower& t = Build(3, {.deliveryMode = kDeliverFromTop});
  FinishFill();
  PlaceColumn(0, ".A.");
  EXPECT_EQ(t.GetTopOccupiedRing(), 12u) << "a blocker below a gap is about to move up";
  PlaceColumn(0, "0A.");
  EXPECT_EQ(t.GetTopOccupiedRing(), 0u);
}

TEST_F(TowerTest, ARingIsBusyWhileItHoldsAnUnbrokenBlocker) {
  TTower& t = Build(3);
  PlaceColumn(6, ".A0");
  // Ring 1 holds the unbroken blocker of slot 6, yet it is not busy until FinishFill.
  EXPECT_FALSE(t.IsRingBusy(1)) << "nothing holds while the tower fills";
  FinishFill();
  EXPECT_TRUE(t.IsRingBusy(1));
  EXPECT_FALSE(t.IsRingBusy(0));
  EXPECT_FALSE(t.IsRingBusy(2));
  EXPECT_FALSE(t.IsRingBusy(5));
  // One hit of 1.0 breaks the blocker, and ring 1 is no longer busy.
  static_cast<TBlockedPiece&>(*t.GetPiece(1, 6)).Hit(1.0f);
  EXPECT_FALSE(t.IsRingBusy(1));
}

TEST_F(TowerTest, LinkedRingsAreBusyTogetherWhenLinkedBlocksMove) {
  for (bool linked : {false, true}) {
    // The blocker at ring 2 of column 0 makes ring 2 busy. The lock on ring 1 also makes ring 1
    // busy only when linkedBlockMoving is on.
    TTower& t = Build(4, {.linkedBlockMoving = linked});
    FinishFill();
    PlaceColumn(0, "00A0");
    auto lock = std::make_shared<RecordingPowerUp>(TPowerUpKind::Lock);
    t.SetPiece(1, 3, pieces.CreateStandard(kRed, lock));  // binds rings 1 and 2
    EXPECT_EQ(t.IsRingBusy(1), linked);
    EXPECT_TRUE(t.IsRingBusy(2));
    EXPECT_FALSE(t.IsRingBusy(0));
    EXPECT_FALSE(t.IsRingBusy(3)) << "nothing binds ring 3 to ring 2";
  }
}

// A pass matches runs in only the first column that has them. The next pass waits 265 ms after a
// successful one: at 264 nothing happens and at 265 column 1 goes.
TEST_F(TowerTest, AMatchPassRunsAtMostOnceEvery265Milliseconds) {
  TTower& t = Build(3);
  PlaceColumn(0, "000");
  PlaceColumn(1, "111");
  ASSERT_TRUE(t.CheckMatches());
  EXPECT_EQ(Column(0) + Column(1), "xxx111") << "a pass takes the first column with runs";
  EXPECT_TRUE(t.IsComboRunning());
  clock.Advance(264);
  EXPECT_FALSE(t.CheckMatches());
  EXPECT_EQ(Column(1), "111");
  clock.Advance(1);
  EXPECT_TRUE(t.CheckMatches());
  EXPECT_EQ(Column(1), "xxx");
  clock.Advance(265);
  EXPECT_FALSE(t.CheckMatches()) << "nothing left to match";
  // IsComboRunning stays true while matched pieces are still vanishing, even when a pass finds
  // nothing.
  EXPECT_TRUE(t.IsComboRunning()) << "the matched pieces are still vanishing";
}

// Only a successful pass starts the wait. The match at time 0 starts it, the empty pass at 265
// does not, so the 333 run at 266 matches at once.
TEST_F(TowerTest, AFruitlessPassDoesNotRestartTheGate) {
  TTower& t = Build(3);
  EXPECT_FALSE(t.CheckMatches());
  PlaceColumn(0, "222");
  EXPECT_TRUE(t.CheckMatches()) << "no successful pass yet, no wait";
  clock.Advance(265);
  EXPECT_FALSE(t.CheckMatches());
  PlaceColumn(1, "333");
  clock.Advance(1);
  EXPECT_TRUE(t.CheckMatches());
}

TEST_F(TowerTest, MatchChecksCanBeSwitchedOff) {
  TTower& t = Build(3);
  PlaceColumn(0, "222");
  t.EnableMatchCheck(false);
  // With checks off the run of 2s stays and the call answers false; turning them back on matches
  // it at once.
  EXPECT_FALSE(t.CheckMatches());
  EXPECT_EQ(Column(0), "222");
  t.EnableMatchCheck(true);
  EXPECT_TRUE(t.CheckMatches());
}

TEST_F(TowerTest, PredictMatchesLeavesTheTowerAsItWas) {
  TTower& t = Build(3);
  PlaceColumn(4, "111");
  PlaceColumn(9, "222");
  t.SetPiece(0, 2, Make('3'));
  t.SetPiece(1, 3, Make('3'));
  t.SetPiece(2, 1, Make('3'));
  std::vector<int32_t> codes = t.GetCellCodes();
  std::vector<IPiece*> identities = Identities();
  // Unlike CheckMatches, a prediction reports the runs of every column and gives the cells as sets
  // of ring and slot.
  EXPECT_EQ(t.PredictMatches({}), (std::set<TCell>{{0, 4}, {1, 4}, {2, 4}, {0, 9}, {1, 9}, {2, 9}}))
      << "every column's runs, not only the first";
  // Ring 0 turned right by 1 brings its 3 from slot 2 to slot 3, ring 2 turned
  // right by 14 brings its 3 from slot 1 to slot 3: a run in slot 3, reported
  // where its pieces are now. The turns break the runs of slots 4 and 9.
  std::set<TCell> threes{{0, 2}, {1, 3}, {2, 1}};
  // The turn on ring 7 lies outside the tower and is ignored.
  EXPECT_EQ(t.PredictMatches({{0, 1}, {2, 14}, {7, 3}}), threes);
  // Ring 1 turned left by 1 moves its 3 from slot 3 to slot 2, and ring 2 turned right by 1 moves
  // its 3 from slot 1 to slot 2. That makes a run with ring 0's 3 in slot 2, reported at the same
  // three cells.
  EXPECT_EQ(t.PredictMatches({{1, -1}, {2, 1}}), threes) << "a left turn is a negative count";
  EXPECT_EQ(t.GetCellCodes(), codes);
  EXPECT_EQ(Identities(), identities);
  EXPECT_TRUE(scoring.events.empty()) << "no turn is told";
}

// Activation wraps the piece in a TDisappearingPiece that carries the causing power-up first and
// the piece's own second. The piece's own power-up is set off at "1 7", and activation and
// delivery counts each go up by one.
TEST_F(TowerTest, ActivatingACellTakesThePieceOutAndSetsOffItsPowerUp) {
  TTower& t = Build(3);
  auto carried = std::make_shared<RecordingPowerUp>();
  auto cause = std::make_shared<RecordingPowerUp>();
  TPiecePtr red = pieces.CreateStandard(kRed, carried);
  t.SetPiece(1, 7, red);
  t.ActivateCell(1, 7, cause);
  auto gone = std::dynamic_pointer_cast<TDisappearingPiece>(t.GetPiece(1, 7));
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->GetInner(), red);
  EXPECT_EQ(gone->GetCarriedPowerUps(), (std::vector<TPowerUpPtr>{cause, carried}));
  EXPECT_EQ(carried->activations, Strings({"1 7"}));
  EXPECT_EQ(records.levelResult.activationCount, 1);
  EXPECT_EQ(generator->deliveriesCounted, 1);

  // A vacant cell yields no wrapper and changes no count.
  t.ActivateCell(0, 7, nullptr);
  EXPECT_EQ(records.levelResult.activationCount, 1)
      << "a vacant cell counts nothing";
  EXPECT_EQ(t.GetPiece(0, 7), pieces.GetNullPiece());
}

// A colourless power-up piece is removed and set off by activation only when chain reactions are
// on and its bomb is an area or time bomb. Otherwise it stays as 'P' and is not triggered.
TEST_F(TowerTest, UnspentPiecesStayUnlessABombChainSetsThemOff) {
  struct Case {
    const char* name;
    TPowerUpKind kind;
    bool chain;
    bool removed;
  };
  const Case cases[] = {
      {"area bomb, chain", TPowerUpKind::BigAreaBomb, true, true},
      {"time bomb, chain", TPowerUpKind::TimeBomb, true, true},
      {"colour bomb, chain", TPowerUpKind::ColorBomb, true, false},
      {"area bomb, no chain", TPowerUpKind::BigAreaBomb, false, false},
  };
  for (const Case& c : cases) {
    TTower& t = Build(2, {.bombChainReaction = c.chain});
    auto bomb = std::make_shared<RecordingPowerUp>(c.kind);
    TPiecePtr piece = pieces.CreatePowerUpPiece(IPiece::kNoColour, bomb);
    t.SetPiece(0, 0, piece);
    t.ActivateCell(0, 0, nullptr);
    EXPECT_EQ(Describe(*t.GetPiece(0, 0)), c.removed ? 'x' : 'P') << c.name;
    EXPECT_EQ(piece->IsTriggered(), c.removed) << c.name;
    EXPECT_EQ(bomb->activations.size(), c.removed ? 1u : 0u) << c.name;
  }
  TTower& t = Build(2, {.bombChainReaction = true});
  PlaceColumn(0, "A");
  t.ActivateCell(0, 0, nullptr);
  // Even with chain reactions on, activating an unbroken blocker leaves it in place.
  EXPECT_EQ(Column(0), "A.") << "an unbroken blocker stays";
}

// Activating (2, 5) breaks the lock on its own piece and the gear on the piece above at ring 1.
// Sounds and scores follow that order, and both pieces are listed under ring 2. The gear is taken
// off its piece while the piece stays in its cell.
TEST_F(TowerTest, ALockOrGearBreaksWithItsPieceAndOverIt) {
  TTower& t = Build(4);
  auto lock = std::make_shared<RecordingPowerUp>(TPowerUpKind::Lock);
  auto gear = std::make_shared<RecordingPowerUp>(TPowerUpKind::Gear);
  TPiecePtr locked = pieces.CreateStandard(kRed, lock);
  TPiecePtr geared = pieces.CreateStandard(kBlue, gear);
  t.SetPiece(2, 5, locked);
  t.SetPiece(1, 5, geared);
  t.ActivateCell(2, 5, nullptr);
  EXPECT_EQ(sound.played, Strings({"PlayLockExplode", "PlayGearExplode"}));
  EXPECT_EQ(scoring.events, Strings({"AddLockExplode", "AddGearExplode"}));
  EXPECT_EQ(records.locksBroken, 1u);
  EXPECT_EQ(records.gearsBroken, 1u);
  EXPECT_EQ(t.GetBreakingList(), (TBreakingList{{2, locked}, {2, geared}}));
  EXPECT_EQ(geared->GetPowerUp(), nullptr) << "the gear above is gone";
  EXPECT_EQ(t.GetPiece(1, 5), geared) << "its piece stays";
  EXPECT_EQ(Describe(*t.GetPiece(2, 5)), 'x');
}

// With a lock one ring above the bottom ring, activating ring 0 or ring 3 breaks nothing and
// scores nothing.
TEST_F(TowerTest, TheTopAndBottomRingsBreakNoLinkAboveThem) {
  for (int32_t ring : {0, 3}) {
    TTower& t = Build(4);
    PlaceColumn(0, "0000");
    auto lock = std::make_shared<RecordingPowerUp>(TPowerUpKind::Lock);
    if (ring > 0) t.SetPiece(ring - 1, 0, pieces.CreateStandard(kRed, lock));
    t.ActivateCell(ring, 0, nullptr);
    EXPECT_TRUE(t.GetBreakingList().empty()) << ring;
    EXPECT_TRUE(scoring.events.empty()) << ring;
  }
}

// Ratio key 0 gives the bomb hit of 0.5, and only when blockerExplode is set. The call on ring 1
// finds a plain piece and does nothing.
TEST_F(TowerTest, BombsBreakBlockersOnlyWhereTheLevelSaysSo) {
  for (bool blockerExplode : {false, true}) {
    scoring.events.clear();
    TTower& t =
        Build(2, {.blockerEnergyRatios = {{0, 0.5f}, {3, 0.1f}}, .blockerExplode = blockerExplode});
    PlaceColumn(0, "A0");
    t.ExplodeBlocker(0, 0);
    t.ExplodeBlocker(1, 0);
    auto& blocker = static_cast<TBlockedPiece&>(*t.GetPiece(0, 0));
    EXPECT_EQ(blocker.GetProgress(), blockerExplode ? 0.5f : 0.0f);
    EXPECT_EQ(t.GetBreakingList().size(), blockerExplode ? 1u : 0u);
    EXPECT_EQ(scoring.events, blockerExplode ? Strings({"AddBlockerExplode"}) : Strings());
  }
}

// Two hits of 0.6 on one blocker settle it, with the break sound first and the broken sound
// second. Each hit adds one breaking entry.
TEST_F(TowerTest, ABreakingBlockerIsHitAndListed) {
  TTower& t = Build(2);
  PlaceColumn(0, "B");
  TPiecePtr blocker = t.GetPiece(0, 0);
  t.StartBlockerBreak(0, 0, blocker, 0.6f);
  t.StartBlockerBreak(0, 0, blocker, 0.6f);
  EXPECT_TRUE(blocker->IsSettled());
  EXPECT_EQ(sound.played, Strings({"PlayBlockerBreak", "PlayBlockerBroken"}));
  EXPECT_EQ(t.GetBreakingList(), (TBreakingList{{0, blocker}, {0, blocker}}));
}

// The fixture owns its own file layer and reads and writes the dump as user/pieces.dump.
class TowerDumpTest : public TowerTest {
 protected:
  std::string DumpText() const { return ReadWholeFile(mFiles.UserPath("pieces.dump")); }
  void WriteDump(const std::string& text) const { mFiles.Write("user/pieces.dump", text); }

  TestFileLayer mFiles;
};

// The dump holds one line per ring of 12 characters ended by CRLF. Colours are digits, blockers
// keep their letter and vacant cells are 'n'. The colourless power-up piece saves as 'n' and the
// blue power-up piece as its colour 5.
TEST_F(TowerDumpTest, SavedAndLoadedTowersKeepColoursVacanciesAndBlockers) {
  TTower& t = Build(3);
  PlaceColumn(0, "0A.");
  PlaceColumn(1, "Z5.");
  t.SetPiece(2, 11, pieces.CreatePowerUpPiece(IPiece::kNoColour, nullptr));
  t.SetPiece(2, 10, pieces.CreateStandard(kBlue, std::make_shared<RecordingPowerUp>()));
  t.SaveDump();
  EXPECT_EQ(DumpText(), "0Znnnnnnnnnn\r\nA5nnnnnnnnnn\r\nnnnnnnnnnn5n\r\n");

  TTower& loaded = Build(3);
  loaded.LoadDump();
  EXPECT_EQ(Column(0), "0A.");
  EXPECT_EQ(Column(1), "Z5.");
  EXPECT_EQ(loaded.GetPiece(2, 10)->GetPowerUp(), nullptr) << "power-ups are not kept";
  // The blocker from column 0, ring 1, comes back breakable.
  EXPECT_TRUE(static_cast<TBlockedPiece&>(*loaded.GetPiece(1, 0)).IsBreakable());
}

// The 500-character old file is replaced by one 14-byte line, and no pieces.dump.tmp is left
// behind.
TEST_F(TowerDumpTest, ASavedDumpReplacesTheOldOneWhole) {
  WriteDump(std::string(500, '1'));
  Build(1).SaveDump();
  EXPECT_EQ(DumpText(), "nnnnnnnnnnnn\r\n");
  EXPECT_FALSE(std::ifstream(mFiles.UserPath("pieces.dump.tmp")).good());
}

TEST_F(TowerDumpTest, LoadingStaysInsideTheTowerWhateverTheFileHolds) {
  struct Case {
    const char* name;
    std::string text;
    Strings rings;
  };
  // Loading reads at most 12 characters per ring and as many lines as the tower has rings, with LF
  // line ends also accepted. Characters it does not take leave the cell vacant. Text without line
  // ends fills only ring 0, and an empty file leaves every cell vacant.
  const Case cases[] = {
      {"long lines", "0123450123451111\r\n22\r\n", {"012345012345", "22.........."}},
      {"extra rings", "0\r\n1\r\n2\r\n3\r\n4\r\n", {"0...........", "1..........."}},
      {"bytes outside the six",
       "6G9/#\x80\xff"
       "Y5",
       {"........5...", "............"}},
      {"lines ending in line feeds", "01\n23\n", {"01..........", "23.........."}},
      {"no line ends", std::string(1000, '1'), {"111111111111", "............"}},
      {"nothing", "", {"............", "............"}},
  };
  for (const Case& c : cases) {
    WriteDump(c.text);
    TTower& t = Build(2);
    t.LoadDump();
    EXPECT_EQ((Strings{Ring(0), Ring(1)}), c.rings) << c.name;
  }
}

TEST_F(TowerDumpTest, AMissingDumpChangesNothing) {
  TTower& t = Build(2);
  PlaceColumn(0, "12");
  // Without a dump file the pieces already placed stay as they were.
  t.LoadDump();
  EXPECT_EQ(Column(0), "12");
}

}  // namespace
}  // namespace GamePlay
