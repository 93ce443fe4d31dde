// The scripted tutorials: what each attribute does when its event starts
// and ends, how the runner moves from event to event (delays on game time,
// clicks awaited, pieces vanishing, "StartNow"), and scripts naming places
// outside the tower.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/gui/scenes/TScriptTutorial.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "game/rules/pieces/PieceAs.h"
#include "game/rules/pieces/TDisappearingPiece.h"
#include "game/rules/pieces/TPowerUpPiece.h"
#include "platform/file/FileIndex.h"
#include "platform/text/Log.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFileLayer.h"
#include "tests/support/rules/KitPieceFactory.h"
#include "tests/support/rules/KitPowerUps.h"
#include "tests/support/rules/KitTower.h"
#include "tests/support/rules/NullPieceViews.h"
#include "tests/support/rules/RecordingScoringModel.h"
#include "tests/support/rules/RecordingSoundView.h"
#include "tests/support/rules/StubTowerControl.h"
#include "tests/support/rules/StubTowerView.h"

namespace GUI {
namespace {

// Joins with commas and no trailing one; no calls give "".
std::string JoinTutorialCalls(const std::vector<std::string>& calls) {
  std::string text;
  for (const std::string& call : calls) text += (text.empty() ? "" : ",") + call;
  return text;
}

// A message view that writes down what the tutorial asks of it
// ("ShowDialog 2 modal end", "ShowOverlay 400 300 hand").
class RecordingMsgView final : public GamePlay::ITutorialMsgView {
 public:
  // Calls are recorded in the order the tutorial made them; TakeCalls empties this list.
  std::vector<std::string> calls;
  // The tests set these two flags themselves, to show the tutorial a dialog that is showing or one
  // that is waiting for a click.
  bool showing = false;
  bool waitingForClick = false;

  // An example: two items, modal, not ending the level, are written as "ShowDialog 2 modal 1:2:A
  // 0:0:B".
  void ShowDialog(const std::vector<GamePlay::TDialogItem>& items, bool modal, bool endsLevel) override {
    std::ostringstream call;
    call << "ShowDialog " << items.size() << (modal ? " modal" : "") << (endsLevel ? " end" : "");
    for (const GamePlay::TDialogItem& item : items) {
      call << " " << item.position.x << ":" << item.position.y << ":" << item.text.CStr();
    }
    calls.push_back(call.str());
  }
  // This is called while the script is read, before Start, which is why the attribute test clears
  // the calls after loading.
  void AddOverlay(const TString& name) override { calls.push_back(std::string("AddOverlay ") + name.CStr()); }
  void ShowOverlay(const TVec2& position, const TString& name) override {
    std::ostringstream call;
    call << "ShowOverlay " << position.x << " " << position.y << " " << name.CStr();
    calls.push_back(call.str());
  }
  void HideOverlay() override { calls.push_back("HideOverlay"); }
  void HideDialog() override { calls.push_back("HideDialog"); }
  bool IsShowing() override { return showing; }
  bool IsWaitingForClick() override { return waitingForClick; }
  // Input, links and drawing are not needed by these tests, so they do nothing.
  void OnMouseDown(const TVec2&) override {}
  void OnMouseUp(const TVec2&) override {}
  void SetListener(GamePlay::IScriptTutorialView*) override {}
  void SetTowerView(GamePlay::ITowerView*) override {}
  void SetModel(GamePlay::ITowerModel*) override {}
  void Draw() override {}
};

class ScriptTutorialTest : public testing::Test {
 protected:
  // The kit tower has three rings of twelve slots; the piece at ring 1, slot 0 is the one the
  // power-up test treats as a TPowerUpPiece.
  ScriptTutorialTest() {
    SetLogFolder(mLogs.Path().c_str());
    setup.scoring = &scoring;
    setup.powerUpFactory = &powerUps;
    setup.sound = &sound;
    kit = std::make_unique<KitTower>(pieces, setup,
                                     std::vector<std::string>{"000000000000", "P00000000000", "000000000000"});
    // The control is built before the kit's tower exists, so its model can only be set here.
    control.model = kit->tower.get();
  }
  // The clock proxy registry is one shared instance, so a test that pauses or suspends it would
  // leave later tests with stopped game clocks unless it is resumed here.
  ~ScriptTutorialTest() override {
    GamePlay::TClockProxyRegistry::Instance().ResumeAll();
    GamePlay::TClockProxyRegistry::Instance().SetSuspended(false);
  }

  // Writes the events as the tutorial's script and loads it.
  std::unique_ptr<TScriptTutorial> Load(const std::string& events) {
    // Every test writes the same asset path. The file index is rebuilt so the newly written script
    // is the one that is found.
    files.WriteAsset("tutorials/tutorial9901.lua", "Tutorial = { " + events + " }");
    BuildFileIndex();
    return std::make_unique<TScriptTutorial>("tutorials/tutorial9901.lua", &towerView, &control, &messages);
  }
  // What the tutorial has done so far, then forgotten.
  std::string TakeCalls() {
    std::ostringstream text;
    text << "ctl[" << JoinTutorialCalls(control.events) << "] view[" << JoinTutorialCalls(towerView.events)
         << "] msg[" << JoinTutorialCalls(messages.calls) << "] hl[";
    // Each highlight is written with a trailing space, e.g. "hl[1:2 -1:-1 ]".
    for (const GamePlay::TCell& cell : towerView.highlights) text << cell.ring << ":" << cell.slot << " ";
    text << "] hover " << towerView.hover.ring << ":" << towerView.hover.slot << " bombs " << control.flag;
    // Only the event lists are cleared. Highlights, hover and the bomb flag are state rather than
    // events, so they carry over until a test resets them.
    control.events.clear();
    towerView.events.clear();
    messages.calls.clear();
    return text.str();
  }
  std::string LogText() const { return ReadWholeFile(GetLogPath().CStr()); }
  // "(none)" means no event is current, either before a start that took effect or when there is no
  // runner event.
  std::string CurrentName(const TScriptTutorial& tutorial) const {
    const ScriptTutorial::TTutorialEvent* event = tutorial.GetRunner()->GetCurrentEvent();
    return event ? event->GetName().CStr() : "(none)";
  }

  FakePlatform platform;
  FakeClock clock;
  TestFileLayer files;
  NullPieceViewFactory views;
  KitPieceFactory pieces{&views};
  RecordingScoringModel scoring;
  RecordingPowerUpFactory powerUps;
  RecordingSoundView sound;
  GamePlay::TTowerSetup setup;
  std::unique_ptr<KitTower> kit;
  StubTowerView towerView{3};
  // The model is still null at this point; the constructor body sets it once the kit exists.
  StubTowerControl control{nullptr, &towerView};
  RecordingMsgView messages;

 private:
  TempFolder mLogs;
};

struct AttributeCase {
  std::string attribute;
  std::string atStart;
  std::string atEnd;
};

// The attribute's event is followed by an empty one and a last one, so
// that "Next" ends it and starts the empty one.
TEST_F(ScriptTutorialTest, EachAttributeActsWhenItsEventStartsAndEnds) {
  // This is the state when an attribute does nothing: no calls, no highlights, hover at 0:0, and
  // bomb activity at 1.
  const std::string none = "ctl[] view[] msg[] hl[] hover 0:0 bombs 1";
  // Traced cases: script ring numbers count from 1, so LockRings {1, 3} refuses rings 0 and 2, and
  // MoveRing {2, -3} moves ring 1. Arrow and Highlights pass their numbers through unchanged. The
  // absolute highlight {3, 4} names a fourth ring of a three-ring tower and is dropped. An Overlay
  // given only a name is placed at 400, 300. A dialog part that is no table is skipped, and an
  // empty position reads as 0:0.
  const std::vector<AttributeCase> cases = {
      {"Highlights = { {1, 2}, {3, 4, absolute = true}, {-1, -1} }",
       "ctl[] view[] msg[] hl[1:2 -1:-1 ] hover 0:0 bombs 1", none},
      {"Arrow = {3, 7}", "ctl[] view[] msg[] hl[] hover 3:7 bombs 1", none},
      {"Arrow = {-1, -1}", "ctl[] view[] msg[] hl[] hover -1:-1 bombs 1", none},
      {"FixArrow = {100, 200, r = 90}", "ctl[] view[ShowArrow 1] msg[] hl[] hover 0:0 bombs 1", none},
      {"FixArrows = { {1, 2}, {3, 4, r = 5} }", "ctl[] view[ShowArrow 2] msg[] hl[] hover 0:0 bombs 1", none},
      {"Dialog = { { {100, 120}, 'Hello' }, 'not a part' }",
       "ctl[] view[] msg[ShowDialog 1 100:120:Hello] hl[] hover 0:0 bombs 1",
       "ctl[] view[] msg[HideDialog] hl[] hover 0:0 bombs 1"},
      {"ModalDialog = { { {1, 2}, 'A' }, { {}, 'B' } }",
       "ctl[] view[] msg[ShowDialog 2 modal 1:2:A 0:0:B] hl[] hover 0:0 bombs 1",
       "ctl[] view[] msg[HideDialog] hl[] hover 0:0 bombs 1"},
      {"ModalDialogEndGame = { { {5, 6}, 'Bye' } }",
       "ctl[] view[] msg[ShowDialog 1 modal end 5:6:Bye] hl[] hover 0:0 bombs 1",
       "ctl[] view[] msg[HideDialog] hl[] hover 0:0 bombs 1"},
      {"LockRings = {1, 3}", "ctl[ClearRefusedRings,AddRefusedRing 0,AddRefusedRing 2] view[] msg[] hl[] hover 0:0 bombs 1",
       "ctl[ClearRefusedRings] view[] msg[] hl[] hover 0:0 bombs 1"},
      {"Overlay = 'hand'", "ctl[] view[] msg[ShowOverlay 400 300 hand] hl[] hover 0:0 bombs 1",
       "ctl[] view[] msg[HideOverlay] hl[] hover 0:0 bombs 1"},
      {"Overlay = { {10, 20}, 'hand' }", "ctl[] view[] msg[ShowOverlay 10 20 hand] hl[] hover 0:0 bombs 1",
       "ctl[] view[] msg[HideOverlay] hl[] hover 0:0 bombs 1"},
      {"MoveRing = {2, -3}", "ctl[QueueMove 1 -3] view[] msg[] hl[] hover 0:0 bombs 1", none},
      {"BombActivity = false", "ctl[] view[] msg[] hl[] hover 0:0 bombs 0", none},
      {"Unknown = 5, __eventname__ = 'x'", none, none},
  };
  for (const AttributeCase& c : cases) {
    SCOPED_TRACE(c.attribute);
    // A fresh tutorial is loaded for each case. The third event is there so that the step under
    // test still has an event after it to move to.
    std::unique_ptr<TScriptTutorial> tutorial =
        Load("{ __type__ = 'Event', " + c.attribute + " }, { __type__ = 'Event' }, { __type__ = 'Event' }");
    messages.calls.clear();  // an overlay's picture is asked for as the script is read
    // TakeCalls leaves hover and highlights as they are, so an earlier case's Arrow or Highlights
    // must not leak into this one.
    towerView.hover = {};
    towerView.highlights.clear();
    tutorial->Start();
    EXPECT_EQ(TakeCalls(), c.atStart);
    tutorial->RequestNextStep();
    tutorial->Update();
    EXPECT_EQ(TakeCalls(), c.atEnd);
  }
}

TEST_F(ScriptTutorialTest, AnOverlayHasItsPictureLoadedAsTheScriptIsRead) {
  std::unique_ptr<TScriptTutorial> tutorial = Load("{ __type__ = 'Event', Overlay = 'hand' }");
  EXPECT_EQ(messages.calls, (std::vector<std::string>{"AddOverlay hand"}));
}

// Ring 0 gets three pieces of the same kind in slots 0 to 2. With the first event's value the
// tower finds no match; after the step to the second event's value it does.
TEST_F(ScriptTutorialTest, EliminationSwitchesTheTowersMatchCheck) {
  std::unique_ptr<TScriptTutorial> tutorial =
      Load("{ __type__ = 'Event', Elimination = 0 }, { __type__ = 'Event', Elimination = 2 }, { __type__ = 'Event' }");
  kit->tower->SetPiece(0, 0, MakeKitPiece(pieces, '1'));
  kit->tower->SetPiece(0, 1, MakeKitPiece(pieces, '1'));
  kit->tower->SetPiece(0, 2, MakeKitPiece(pieces, '1'));
  tutorial->Start();
  EXPECT_FALSE(kit->tower->CheckMatches());
  tutorial->RequestNextStep();
  tutorial->Update();
  EXPECT_TRUE(kit->tower->CheckMatches());
}

TEST_F(ScriptTutorialTest, EntriesThatAreNoEventsAreSkipped) {
  // Only "first" and "last" are queued. The field named TargetPieces, the string, the number, the
  // Loop and the entry with no type are all left out, and the Loop is the case checked in the log.
  std::unique_ptr<TScriptTutorial> tutorial =
      Load("TargetPieces = { __type__ = 'Event', __eventname__ = 'target' }, 'text', 5, "
           "{ __type__ = 'Loop', __eventname__ = 'loop' }, { __eventname__ = 'untyped' }, "
           "{ __type__ = 'Event', __eventname__ = 'first' }, { __type__ = 'Event', __eventname__ = 'last' }");
  EXPECT_EQ(tutorial->GetRunner()->GetQueuedCount(), 2u);
  EXPECT_NE(LogText().find("an entry of type 'Loop' is no event"), std::string::npos);
  tutorial->Start();
  EXPECT_EQ(CurrentName(*tutorial), "first");
}

// A missing file and an empty name both leave the tutorial without a runner, and every call then
// does nothing.
TEST_F(ScriptTutorialTest, WithoutAScriptThereIsNoRunnerAndNothingHappens) {
  TScriptTutorial missing("tutorials/tutorial9999.lua", &towerView, &control, &messages);
  TScriptTutorial none("", &towerView, &control, &messages);
  for (TScriptTutorial* tutorial : {&missing, &none}) {
    EXPECT_EQ(tutorial->GetRunner(), nullptr);
    tutorial->Start();
    tutorial->RequestNextStep();
    tutorial->Update();
  }
  EXPECT_EQ(TakeCalls(), "ctl[] view[] msg[] hl[] hover 0:0 bombs 1");
}

TEST_F(ScriptTutorialTest, ADelayRunsOnGameTimeAndEndsOnTheNextStepAfterIt) {
  std::unique_ptr<TScriptTutorial> tutorial = Load(
      "{ __type__ = 'Event', __eventname__ = 'slow', __delay__ = 2000.7 }, "
      "{ __type__ = 'Event', __eventname__ = 'then', Dialog = { { {1, 1}, 'x' } } }, { __type__ = 'Event' }");
  tutorial->Start();
  tutorial->RequestNextStep();
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "slow") << "the delay starts";
  clock.Advance(1500);
  GamePlay::TClockProxyRegistry::Instance().PauseAll();
  clock.Advance(5000);
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "slow") << "a pause stops the delay";
  GamePlay::TClockProxyRegistry::Instance().ResumeAll();
  clock.Advance(500);
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "slow") << "exactly 2000 ms is not past the delay";
  clock.Advance(1);
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "then");
}

TEST_F(ScriptTutorialTest, NothingMovesWhileAClickIsAwaitedAndAStepAskedForThenIsLost) {
  std::unique_ptr<TScriptTutorial> tutorial =
      Load("{ __type__ = 'Event', __eventname__ = 'a' }, { __type__ = 'Event', __eventname__ = 'b' }, "
           "{ __type__ = 'Event', __eventname__ = 'c' }");
  // The first Start, made while a click is awaited, starts nothing; the second one, made once the
  // click is no longer awaited, starts "a".
  messages.waitingForClick = true;
  tutorial->Start();
  EXPECT_EQ(CurrentName(*tutorial), "(none)");
  messages.waitingForClick = false;
  tutorial->Start();
  messages.waitingForClick = true;
  // A request made while a click is awaited is dropped rather than kept for later, so freeing the
  // click afterwards does not move on.
  tutorial->RequestNextStep();
  tutorial->Update();
  EXPECT_FALSE(tutorial->IsStepRequested());
  messages.waitingForClick = false;
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "a") << "the request was lost";
  tutorial->RequestNextStep();
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "b");
}

// The play window starts a tutorial before anything else; a step asked for
// before that finds no event to end and starts none.
TEST_F(ScriptTutorialTest, AStepAskedForBeforeTheStartDoesNothing) {
  std::unique_ptr<TScriptTutorial> tutorial =
      Load("{ __type__ = 'Event', __eventname__ = 'a', Dialog = { { {1, 1}, 'x' } } }, "
           "{ __type__ = 'Event', __eventname__ = 'b' }");
  // The request finds no current event: nothing leaves the queue, and the view and control get no
  // calls.
  tutorial->RequestNextStep();
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "(none)");
  EXPECT_EQ(tutorial->GetRunner()->GetQueuedCount(), 2u);
  EXPECT_EQ(TakeCalls(), "ctl[] view[] msg[] hl[] hover 0:0 bombs 1");
  tutorial->Start();
  EXPECT_EQ(CurrentName(*tutorial), "a");
}

TEST_F(ScriptTutorialTest, ARequestedStepWaitsForLocksAndVanishingPieces) {
  std::unique_ptr<TScriptTutorial> tutorial =
      Load("{ __type__ = 'Event', __eventname__ = 'a' }, { __type__ = 'Event', __eventname__ = 'b' }, "
           "{ __type__ = 'Event' }");
  tutorial->Start();
  tutorial->RequestNextStep();
  // The ring-animation lock holds the request back. Then a vanishing piece at ring 0, slot 3 holds
  // it back too, while the request itself stays pending. Putting the plain piece back frees it.
  control.locks.Lock(GamePlay::TInputLock::RingAnimation);
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "a");
  control.locks.Unlock(GamePlay::TInputLock::RingAnimation);
  GamePlay::TPiecePtr plain = kit->tower->GetPiece(0, 3);
  kit->tower->SetPiece(0, 3, pieces.CreateDisappearing(plain, nullptr, kit->tower.get()));
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "a");
  EXPECT_TRUE(tutorial->IsStepRequested());
  kit->tower->SetPiece(0, 3, plain);
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "b");
}

// A step is passed only by what was done while it was current. Here the
// tower goes on by itself while the first event lingers (a match of falling
// pieces asks for a step) and is busy when that event's delay runs out: the
// request, taken once the tower is at rest, does not pass the next event,
// which waits for what it asks for.
TEST_F(ScriptTutorialTest, AStepAskedForDuringAnEarlierEventPassesNoLaterOne) {
  std::unique_ptr<TScriptTutorial> tutorial =
      Load("{ __type__ = 'Event', __eventname__ = 'watch', __delay__ = 1500 }, "
           "{ __type__ = 'Event', __eventname__ = 'yours', Dialog = { { {1, 1}, 'x' } } }, "
           "{ __type__ = 'Event', __eventname__ = 'done' }, { __type__ = 'Event' }");
  messages.showing = true;
  tutorial->Start();
  tutorial->RequestNextStep();
  tutorial->Update();
  clock.Advance(1000);
  tutorial->RequestNextStep();
  control.locks.Lock(GamePlay::TInputLock::RingAnimation);
  // 1000 + 501 = 1501 ms is past the 1500 ms delay, so this Update moves to "yours" even though
  // the ring lock is still held.
  clock.Advance(501);
  tutorial->Update();
  ASSERT_EQ(CurrentName(*tutorial), "yours") << "the delay ran out";
  control.locks.Unlock(GamePlay::TInputLock::RingAnimation);
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "yours");
  EXPECT_FALSE(tutorial->IsStepRequested()) << "the old request is gone";
  tutorial->RequestNextStep();
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "done") << "what the event asks for passes it";
}

TEST_F(ScriptTutorialTest, StartNowMovesOnAtTheFirstFreeFrame) {
  std::unique_ptr<TScriptTutorial> tutorial =
      Load("{ __type__ = 'Event', __eventname__ = 'StartNow' }, { __type__ = 'Event', __eventname__ = 'b' }, "
           "{ __type__ = 'Event' }");
  // "StartNow" moves on without any request: it only waits until the start-up delivery lock is
  // released.
  control.locks.Lock(GamePlay::TInputLock::StartUpDelivery);
  tutorial->Start();
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "StartNow");
  control.locks.Unlock(GamePlay::TInputLock::StartUpDelivery);
  tutorial->Update();
  EXPECT_EQ(CurrentName(*tutorial), "b");
}

TEST_F(ScriptTutorialTest, ExplodePowerUpSetsOffOnlyAPowerUpPiece) {
  auto powerUp = std::make_shared<RecordingPowerUp>();
  GamePlay::TPiecePtr carrier = kit->tower->GetPiece(1, 0);
  // The recording power-up is given to the carrier at ring 1, slot 0, which is the piece the
  // second event names as {2, 1}.
  GamePlay::PieceAs<GamePlay::TPowerUpPiece>(carrier.get())->ClearPowerUp(powerUp);
  std::unique_ptr<TScriptTutorial> tutorial = Load(
      "{ __type__ = 'Event', ExplodePowerUp = {1, 1} }, { __type__ = 'Event', ExplodePowerUp = {2, 1} }, "
      "{ __type__ = 'Event' }, { __type__ = 'Event' }");
  // The first event's {1, 1} names ring 0, slot 0, a plain piece, so no step is asked for. Its
  // successor sets off the carrier, which is triggered and replaced by a disappearing piece.
  tutorial->Start();
  EXPECT_FALSE(tutorial->IsStepRequested()) << "a plain piece";
  tutorial->RequestNextStep();
  tutorial->Update();
  EXPECT_TRUE(tutorial->IsStepRequested());
  EXPECT_TRUE(carrier->IsTriggered());
  EXPECT_NE(GamePlay::PieceAs<GamePlay::TDisappearingPiece>(kit->tower->GetPiece(1, 0).get()), nullptr);
}

TEST_F(ScriptTutorialTest, PlacesOutsideTheTowerAreSkippedWithALogLine) {
  std::unique_ptr<TScriptTutorial> tutorial = Load(
      "{ __type__ = 'Event', LockRings = {0, 2, 4}, MoveRing = {4, 1}, Highlights = { {3, 0}, {0, 12}, {2, 11} }, "
      "ExplodePowerUp = {2, 13}, Arrow = {2, 13} }, { __type__ = 'Event' }");
  // Traced on 3 rings of 12 slots: LockRings {0, 2, 4} maps to rings -1, 1 and 3, and only 1 is
  // kept. MoveRing's 4 maps to ring 3. Highlight slot 12 and ExplodePowerUp's 13, which maps to
  // slot 12, are past slot 11. Arrow's raw 13 is too.
  tutorial->Start();
  EXPECT_EQ(TakeCalls(), "ctl[ClearRefusedRings,AddRefusedRing 1] view[] msg[] hl[2:11 ] hover 0:0 bombs 1");
  EXPECT_FALSE(tutorial->IsStepRequested());
  const std::string log = LogText();
  EXPECT_NE(log.find("LockRings: ring -1 is outside the tower"), std::string::npos);
  EXPECT_NE(log.find("MoveRing: ring 3 is outside the tower"), std::string::npos);
  EXPECT_NE(log.find("Highlights: slot 12 is outside the tower"), std::string::npos);
  EXPECT_NE(log.find("ExplodePowerUp: slot 12 is outside the tower"), std::string::npos);
  EXPECT_NE(log.find("Arrow: piece 2, 13 is outside the tower"), std::string::npos);
}

TEST_F(ScriptTutorialTest, PlacesBeyondTheScreenAreLeftOutWithALogLine) {
  std::unique_ptr<TScriptTutorial> tutorial = Load(
      "{ __type__ = 'Event', ModalDialog = { { {0/0, 10}, 'Lost' }, { {1e300, 5}, 'Far' }, { {100, 120}, 'Kept' } },"
      " Overlay = { {1/0, 0}, 'hand' } }, { __type__ = 'Event' }");
  tutorial->Start();
  EXPECT_EQ(TakeCalls(), "ctl[] view[] msg[ShowDialog 1 modal 100:120:Kept] hl[] hover 0:0 bombs 1");
  const std::string log = LogText();
  // Only the start of the 'Lost' line is checked, because the way NaN is printed varies from
  // platform to platform.
  EXPECT_NE(log.find("Tutorial dialog text 'Lost' placed at ("), std::string::npos) << log;
  // 1e300 is beyond the range of float, so it is logged as inf, just as 1/0 is for the overlay.
  EXPECT_NE(log.find("Tutorial dialog text 'Far' placed at (inf, 5) lies beyond the screen; it is left out"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Tutorial overlay 'hand' placed at (inf, 0) lies beyond the screen"), std::string::npos) << log;
}

// A script that fails leaves a table that must not be used: the level goes
// on without its tutorial.
TEST_F(ScriptTutorialTest, AScriptThatFailsOrRunsWithoutEndGivesNoEvents) {
  const struct {
    const char* script;
    const char* logged;
  } cases[] = {
      {"Tutorial = { { __type__ = 'Event' } } while true do end", "instruction budget of 10000000 used up"},
      {"Tutorial = { { __type__ = 'Event' } } error('late')", "late"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    files.WriteAsset("tutorials/tutorial9901.lua", c.script);
    BuildFileIndex();
    TScriptTutorial tutorial("tutorials/tutorial9901.lua", &towerView, &control, &messages);
    // Unlike a missing file, a script that fails still gets a runner; its queue is empty even
    // though the Tutorial table was set before the failure.
    ASSERT_NE(tutorial.GetRunner(), nullptr);
    EXPECT_EQ(tutorial.GetRunner()->GetQueuedCount(), 0u);
    const std::string log = LogText();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(log.find("Data script tutorials/tutorial9901.lua failed; it is left out"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace GUI
