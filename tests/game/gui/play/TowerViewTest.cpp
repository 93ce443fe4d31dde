// The tower view's state: ring angles kept in one turn whatever they are
// told, marks, highlights, arrows and the power-up area kept per cell and
// ignored outside the tower, the end-of-level bytes, and the jugs' fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/tower/TTowerMeasurement.h"
#include "game/gui/play/TTowerViewImpl.h"
#include "game/gui/views/TViewFactory.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/pieces/TPowerUpPiece.h"
#include "platform/text/Log.h"
#include "tests/game/rules/RecordedTowerFixture.h"
#include "tests/support/StringTableFile.h"
#include "tests/support/game/FakeGameServices.h"
#include "tests/support/rules/CountingTutorialView.h"
#include "tests/support/rules/FakePieceJugs.h"

namespace GUI {
namespace {

// The float nearest 2π. Expected angles are computed against it, so -0.5 is kept as about
// 5.7831855 and 7.0 as about 0.7168145.
constexpr float kTwoPi = 6.2831855f;
// Matches the three rows given to BuildTower. Rings 0 to 2 are inside the tower; 3 and above and
// anything negative are outside it.
constexpr int32_t kRingsInView = 3;

// A power-up whose area is the cells a test gives it.
class AreaPowerUp final : public RecordingPowerUp {
 public:
  // Returned unchanged on every GetArea call. Tests change it between calls to stand for the area
  // seen from a new cell.
  std::vector<GamePlay::TCell> area;

  // The ring, slot and model are ignored, so the area shown depends only on what the test stored.
  std::vector<GamePlay::TCell> GetArea(int32_t, int32_t, GamePlay::ITowerModel*) override {
    return area;
  }
};

// A three-ring tower of level 1-1, its view made by the view factory and set
// up as the play window does it.
class TowerViewTest : public GamePlay::RecordedTowerTest {
 protected:
  // Order matters here. The log folder and string tables must exist before TLevelSettings::Load
  // and the factory read them. The tower must be built before it is given to the view as its
  // model. scoring.jugs is set before SetUp, as the play window does.
  TowerViewTest() {
    SetLogFolder(mLogs.Path().c_str());
    // The ring radii and the level's ring limit are written into the test file layer, so the loads
    // below read these values. A limit of 3 matches the three rings built.
    WriteStringTable(mFiles, TRingRecord::kFileName, {{"Ring Radius", "100 200 300"}});
    WriteStringTable(mFiles, "levels/journey.xml", {{"Lvl01 Max Rings", "3"}});
    settings = GamePlay::TLevelSettings::Load({1, 1}, "levels/journey.xml", false);
    factory = std::make_unique<TViewFactory>(&registry, nullptr, false, 1.0f);
    // Each string is one ring of twelve cells, so slots 0 to 11 are inside and 12 is outside.
    BuildTower({"000000000000", "111111111111", "222222222222"});
    scoring.jugs = &jugs;
    // The view is created bare. The three calls after it are the setup that
    // BeforeItsSetUpTheViewHoldsNoMarksNorHover leaves out.
    view = CreateTowerView(*factory, nullptr, playModes, playRecords, *settings);
    view->SetPieceFactory(&pieces);
    view->SetModel(tower);
    view->SetUp(&scoring, &tutorial);
  }

  // The pointer is dereferenced without a check. GetLayer is null before SetUp, so this helper
  // only suits the fixture's set-up view.
  const TTowerLayer& Layer() const { return *view->GetLayer(); }

  TestFileLayer mFiles;
  TempFolder mLogs;
  TGraphicRegistry registry;
  std::unique_ptr<GamePlay::TLevelSettings> settings;
  std::unique_ptr<TViewFactory> factory;
  // Its fills array is indexed by jug; the jug test uses entries 0 to 11.
  FakePieceJugs jugs{GamePlay::TJugSetup{}};
  CountingTutorialView tutorial;
  FakePlayModes playModes;
  FakePlayRecords playRecords;
  std::unique_ptr<TTowerViewImpl> view;
};

// The centre and the top ring index (2, the last of three rings) come from the measurement the
// view shares by pointer with the factory.
TEST_F(TowerViewTest, AnswersItsPlaceAndItsParts) {
  EXPECT_EQ(view->GetCentre(), (GamePlay::TPoint{400, 300}));
  EXPECT_EQ(view->GetTopRingIndex(), 2u);
  EXPECT_EQ(view->GetMeasurement(), factory->GetMeasurement());
  EXPECT_FLOAT_EQ(view->GetMeasurement()->GetRadius(2), 150);
  EXPECT_EQ(view->GetScriptTutorial(), &tutorial);
}

// Every angle is wrapped into [0, 2π). Exact whole turns come back as 0, and so do NaN and both
// infinities.
TEST_F(TowerViewTest, RingAnglesAreKeptInOneTurn) {
  struct Case {
    float told;
    float kept;
  };
  const Case cases[] = {{-0.5f, kTwoPi - 0.5f},
                        {7.0f, 7.0f - kTwoPi},
                        {kTwoPi, 0.0f},
                        {0.25f, 0.25f},
                        {-kTwoPi, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 0.0f},
                        {-std::numeric_limits<float>::infinity(), 0.0f}};
  for (const Case& c : cases) {
    view->SetRingAngle(1, c.told);
    EXPECT_NEAR(view->GetRingAngle(1), c.kept, 1e-5) << c.told;
  }
  // In float, 2π plus -1e-9 rounds to 2π itself, so the kept angle must stay below a full turn
  // even for this tiny negative value.
  view->SetRingAngle(1, -1e-9f);
  EXPECT_LT(view->GetRingAngle(1), kTwoPi) << "a tiny turn back stays inside the turn";
  // Floats this large have no fractional part left, so only the range of the result is checked,
  // not its value.
  for (float huge : {1e30f, -1e30f, std::numeric_limits<float>::max()}) {
    view->SetRingAngle(0, huge);
    float kept = view->GetRingAngle(0);
    EXPECT_TRUE(kept >= 0 && kept < kTwoPi) << huge << " kept as " << kept;
  }
}

// Sets on rings outside the tower are dropped and reads of them give 0. The second loop checks
// that none of those sets reached rings 0 to 2.
TEST_F(TowerViewTest, RingsOutsideTheTowerHaveNoAngleAndTakeNone) {
  for (int32_t ring : {kRingsInView, kRingsInView + 5, -1}) {
    view->SetRingAngle(ring, 1.0f);
    EXPECT_EQ(view->GetRingAngle(ring), 0.0f) << ring;
  }
  for (int32_t ring = 0; ring < kRingsInView; ++ring) EXPECT_EQ(view->GetRingAngle(ring), 0.0f);
}

// A ring mark covers every slot of its ring and a piece mark overrides one slot. Ring 1 reads 2
// everywhere except slot 4, which reads 3.
TEST_F(TowerViewTest, MarksAreSetPerRingAndPerCell) {
  view->SetRingMark(1, 2);
  view->SetPieceMark(1, 4, 3);
  view->SetPieceMark(2, 11, 1);
  for (int32_t slot = 0; slot < 12; ++slot) {
    EXPECT_EQ(Layer().GetMark(0, slot), 0);
    EXPECT_EQ(Layer().GetMark(1, slot), slot == 4 ? 3 : 2) << slot;
    EXPECT_EQ(Layer().GetMark(2, slot), slot == 11 ? 1 : 0) << slot;
  }
  // Ring and slot values outside the tower are ignored by both setters and read back as 0. The
  // later loop checks that slot 12 or -1 did not wrap onto ring 0.
  view->SetRingMark(kRingsInView, 2);
  view->SetRingMark(-1, 2);
  for (auto [ring, slot] : {std::pair{kRingsInView, 0}, {-1, 0}, {0, 12}, {0, -1}}) {
    view->SetPieceMark(ring, slot, 2);
    EXPECT_EQ(Layer().GetMark(ring, slot), 0) << ring << " " << slot;
  }
  for (int32_t slot = 0; slot < 12; ++slot) {
    EXPECT_EQ(Layer().GetMark(0, slot), 0) << "a mark outside the tower lands nowhere";
  }
}

// Without SetUp there is no layer. Marks, highlights and jug rereads do nothing and jug fill reads
// 0, but the hover is still stored. SetHover returns true only for (0, 0), as in the hover test
// below.
TEST_F(TowerViewTest, BeforeItsSetUpTheViewHoldsNoMarksNorHover) {
  std::unique_ptr<TTowerViewImpl> fresh = CreateTowerView(*factory, nullptr, playModes, playRecords, *settings);
  fresh->SetModel(tower);
  fresh->RereadJugModel();
  fresh->SetRingMark(0, 2);
  fresh->AddHighlight(0, 0, false);
  EXPECT_TRUE(fresh->SetHover(0, 0));
  EXPECT_FALSE(fresh->SetHover(1, 1));
  EXPECT_EQ(fresh->GetHover(), (GamePlay::TCell{0, 0}));
  EXPECT_EQ(fresh->GetJugFill(0), 0.0f);
  EXPECT_EQ(fresh->GetLayer(), nullptr);
}

TEST_F(TowerViewTest, EndMessagesArmTheLoseFlowAndTheLevelEndShowsAMessage) {
  struct Case {
    // A pointer to member lets each case call a different message method through the same loop.
    void (TTowerViewImpl::*show)();
    bool noMove, timeUp, armed, showing;
  };
  const Case cases[] = {
      {&TTowerViewImpl::ShowNoMoveMessage, true, false, true, false},
      {&TTowerViewImpl::ShowTimeUpMessage, false, true, true, false},
      {&TTowerViewImpl::OnLevelEnd, false, false, false, true},
  };
  // Each case uses a fresh view that is never set up, so flags from an earlier case cannot carry
  // over, and all four flags must start false.
  for (const Case& c : cases) {
    std::unique_ptr<TTowerViewImpl> fresh = CreateTowerView(*factory, nullptr, playModes, playRecords, *settings);
    EXPECT_FALSE(fresh->IsNoMoveShown() || fresh->IsTimeUpShown() || fresh->IsLoseFlowArmed() ||
                 fresh->IsShowingMessage());
    ((*fresh).*c.show)();
    EXPECT_EQ(fresh->IsNoMoveShown(), c.noMove);
    EXPECT_EQ(fresh->IsTimeUpShown(), c.timeUp);
    EXPECT_EQ(fresh->IsLoseFlowArmed(), c.armed);
    EXPECT_EQ(fresh->IsShowingMessage(), c.showing);
  }
  // On one view both messages keep their flags and the lose flow stays armed.
  view->ShowNoMoveMessage();
  view->ShowTimeUpMessage();
  EXPECT_TRUE(view->IsNoMoveShown() && view->IsTimeUpShown() && view->IsLoseFlowArmed());
}

// Highlights are kept in a std::set over all three fields. The repeat (1, 3, false) collapses, the
// same cell with true is a separate entry, and (-1, -1) is stored even though it lies outside the
// tower.
TEST_F(TowerViewTest, HighlightsAreASet) {
  view->AddHighlight(1, 3, false);
  view->AddHighlight(1, 3, false);
  view->AddHighlight(1, 3, true);
  view->AddHighlight(-1, -1, false);
  EXPECT_EQ(Layer().GetHighlights(),
            (std::set<THighlight>{{-1, -1, false}, {1, 3, false}, {1, 3, true}}));
  view->ResetHighlights();
  EXPECT_TRUE(Layer().GetHighlights().empty());
}

// SetHover stores any cell but returns true only for (0, 0), and only that call hides the arrows.
// The arrows are kept in the order given, with their points and angles unchanged.
TEST_F(TowerViewTest, TheHoverTargetOfNoneTakesTheArrowsAway) {
  EXPECT_FALSE(view->SetHover(2, 5));
  EXPECT_EQ(view->GetHover(), (GamePlay::TCell{2, 5}));
  std::vector<GamePlay::TArrow> arrows = {{{100, 200}, 90.0f}, {{300, 50}, -45.0f}};
  view->ShowArrow(arrows);
  ASSERT_TRUE(Layer().AreArrowsShown());
  ASSERT_EQ(Layer().GetArrows().size(), 2u);
  EXPECT_EQ(Layer().GetArrows()[1].point, (GamePlay::TPoint{300, 50}));
  EXPECT_EQ(Layer().GetArrows()[1].angle, -45.0f);
  EXPECT_FALSE(view->SetHover(-1, -1));
  EXPECT_TRUE(Layer().AreArrowsShown()) << "only the target (0, 0) takes the arrows away";
  EXPECT_TRUE(view->SetHover(0, 0));
  EXPECT_FALSE(Layer().AreArrowsShown());
  EXPECT_EQ(view->GetHover(), (GamePlay::TCell{0, 0}));
}

TEST_F(TowerViewTest, JugFillIsScaledTo70AndNothingPastTheJugs) {
  jugs.fills[0] = 0.5f;
  jugs.fills[11] = 1.0f;
  jugs.fills[3] = 1.4f;  // overfilled while it empties
  struct Case {
    int32_t jug;
    float fill;
  };
  for (Case c : {Case{0, 35}, Case{11, 70}, Case{3, 98}, Case{1, 0}, Case{12, 0}, Case{-1, 0}}) {
    EXPECT_FLOAT_EQ(view->GetJugFill(c.jug), c.fill) << c.jug;
  }
  // A new jug model counts only after RereadJugModel: 0.25 × 70 = 17.5. With null jugs the fill
  // reads 0.
  FakePieceJugs newJugs{GamePlay::TJugSetup{}};
  newJugs.fills[0] = 0.25f;
  scoring.jugs = &newJugs;
  view->RereadJugModel();
  EXPECT_FLOAT_EQ(view->GetJugFill(0), 17.5f);
  scoring.jugs = nullptr;
  view->RereadJugModel();
  EXPECT_FLOAT_EQ(view->GetJugFill(0), 0) << "a level without jugs";
}

// Only a cell inside the tower that holds a power-up piece shows an area. Cell (0, 4) holds a
// plain piece and (-1, 4) and (1, 12) lie outside, so the preview stays empty.
TEST_F(TowerViewTest, APressedPowerUpShowsTheCellsItWouldReach) {
  auto powerUp = std::make_shared<AreaPowerUp>();
  powerUp->area = {{1, 3}, {1, 4}, {2, 4}};
  tower->SetPiece(1, 4, pieces.CreatePowerUpPiece(GamePlay::IPiece::kNoColour, powerUp));
  view->ShowPowerUpArea(0, 4);  // a plain piece
  view->ShowPowerUpArea(-1, 4);
  view->ShowPowerUpArea(1, 12);
  EXPECT_TRUE(Layer().GetPreviewSet().empty());
  view->ShowPowerUpArea(1, 4);
  EXPECT_EQ(Layer().GetPreviewSet(), (std::set<GamePlay::TCell>{{1, 3}, {1, 4}, {2, 4}}));
  EXPECT_EQ(Layer().GetPreviewPiece(), tower->GetPiece(1, 4));
  // GetArea now returns nothing, yet the three cells already shown stay.
  powerUp->area.clear();
  view->ShowPowerUpArea(1, 4);
  EXPECT_EQ(Layer().GetPreviewSet().size(), 3u) << "an empty area leaves the shown one";
}

// The area a pressed power-up shows follows its piece each frame, hides while
// it cannot go off, and ends three seconds after the press.
TEST_F(TowerViewTest, ThePowerUpAreaFollowsItsPieceAndEndsAfterThreeSeconds) {
  // Each DrawFirstPass asks the pressed piece for its area again at the cell it now holds. Here
  // the piece moves from (2, 4) to (0, 4) and the area is swapped to match.
  auto powerUp = std::make_shared<AreaPowerUp>();
  powerUp->area = {{2, 3}, {2, 4}, {2, 5}};
  tower->SetPiece(2, 4, pieces.CreatePowerUpPiece(GamePlay::IPiece::kNoColour, powerUp));
  GamePlay::TPiecePtr piece = tower->GetPiece(2, 4);
  view->ShowPowerUpArea(2, 4);
  view->DrawFirstPass();
  EXPECT_TRUE(Layer().IsPreviewShown());

  powerUp->area = {{0, 3}, {0, 4}, {0, 5}};  // the area from the cell it falls to
  tower->SetPiece(0, 4, piece);
  tower->SetPiece(2, 4, pieces.CreateStandard(2, nullptr));
  // 1000 ms is still within the preview time.
  clock.Advance(1000);
  view->DrawFirstPass();
  EXPECT_TRUE(Layer().IsPreviewShown());
  EXPECT_EQ(Layer().GetPreviewSet(), (std::set<GamePlay::TCell>{{0, 3}, {0, 4}, {0, 5}}));

  // The preview hides on a frame when its ring (ring 0) has a nonzero angle, when the piece has
  // lost its power-up, or when the cell holds a different piece.
  view->SetRingAngle(0, 0.2f);
  view->DrawFirstPass();
  EXPECT_FALSE(Layer().IsPreviewShown()) << "its ring is turning";
  view->SetRingAngle(0, 0.0f);
  piece->ClearPowerUp(nullptr);
  view->DrawFirstPass();
  EXPECT_FALSE(Layer().IsPreviewShown()) << "it carries its power-up no more";
  tower->SetPiece(0, 4, pieces.CreatePowerUpPiece(GamePlay::IPiece::kNoColour, powerUp));
  view->DrawFirstPass();
  EXPECT_FALSE(Layer().IsPreviewShown()) << "its piece is gone";

  // A new press restarts the time. At exactly kPreviewMs the area still shows; 10 ms later it is
  // gone, and both the set and the piece are cleared.
  view->ShowPowerUpArea(0, 4);
  clock.Advance(TTowerLayer::kPreviewMs);
  view->DrawFirstPass();
  EXPECT_TRUE(Layer().IsPreviewShown()) << "still at 3,000 ms";
  clock.Advance(10);
  view->DrawFirstPass();
  EXPECT_FALSE(Layer().IsPreviewShown());
  EXPECT_TRUE(Layer().GetPreviewSet().empty());
  EXPECT_EQ(Layer().GetPreviewPiece(), nullptr);
}

// The rules never place a piece's view: the first pass tells each its cell.
TEST_F(TowerViewTest, TheFirstPassTellsEveryPieceViewItsCell) {
  // Each piece view is first moved to (-1, -1), so a correct ring afterwards can only come from
  // the pass.
  const std::vector<GamePlay::TCell> cells = {{0, 0}, {1, 7}, {2, 11}};
  for (const GamePlay::TCell& cell : cells) tower->GetPiece(cell.ring, cell.slot)->GetView()->SetCell(-1, -1, true);
  view->DrawFirstPass();
  for (const GamePlay::TCell& cell : cells) {
    EXPECT_EQ(tower->GetPiece(cell.ring, cell.slot)->GetView()->GetRing(), cell.ring) << cell.slot;
  }
}

// The end messages and the level's end reach the model's sound and scoring
// once, however often they come.
TEST_F(TowerViewTest, EndsStopTheWarningLoopAndTheLevelEndExplodesWhatIsLeft) {
  // Counts exact matches of a call name in the list of calls a fake recorded.
  auto count = [](const std::vector<std::string>& calls, const char* name) {
    return std::count(calls.begin(), calls.end(), name);
  };
  view->ShowTimeUpMessage();
  view->ShowNoMoveMessage();
  // The second end message adds no stop. The level end adds one more stop and the only ExplodeAll.
  EXPECT_EQ(count(sound.played, "StopAlmostTimeOut"), 1);
  EXPECT_EQ(count(scoring.events, "ExplodeAll"), 0);
  view->OnLevelEnd();
  EXPECT_EQ(count(sound.played, "StopAlmostTimeOut"), 2);
  EXPECT_EQ(count(scoring.events, "ExplodeAll"), 1);
  EXPECT_TRUE(view->IsShowingMessage());
}

}  // namespace
}  // namespace GUI
