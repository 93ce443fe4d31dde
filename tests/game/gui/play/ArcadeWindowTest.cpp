// The play window over a small level of its own data: the set-up of a
// level, the 10 ms step that runs only while the game clocks run, the
// pointer and keys, the Lua functions bound to the newest play window, the
// scripts that lead out of a level and the pauses of the game main.
#include "game/gui/play/TArcadeWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game/gui/effects/TLifeBar.h"
#include "game/gui/play/PlayInterruption.h"
#include "game/gui/play/TTowerViewImpl.h"
#include "game/gui/progress/TWorldData.h"
#include "game/rules/control/IRateController.h"
#include "game/rules/control/ITowerControl.h"
#include "game/rules/control/TInputLocks.h"
#include "game/rules/scoring/IScoringModel.h"
#include "game/rules/tower/ITowerModel.h"
#include "online/THostBridge.h"
#include "tests/game/gui/play/PlayLevelData.h"
#include "tests/game/gui/play/PlayWindowRig.h"
#include "tests/support/game/RingPoints.h"

namespace GUI {
namespace {

using GamePlay::TClockProxyRegistry;

// The sample level raises its next ring by this much per update.
constexpr float kDeliveryPerUpdate = 0.002f;
// Enough for the start-up delivery of the sample level to end.
constexpr int kStartUpUpdates = 300;
// The game's ring geometry, read from the sources (tests run in the
// source folder).
constexpr const char* kGameRingRecord = "assets/levels/rings.xml";

class PlayScreenTest : public testing::Test {
 protected:
  // cheat goes only to PlayStrings, so the cheat fixture below differs from this one by its string
  // table alone; the cheat tests confirm it through IsCheatMode.
  explicit PlayScreenTest(bool cheat = false) {
    WriteStringTable(rig.files, "strings.xml", PlayStrings(cheat));
    rig.LoadStrings();
    WriteLevel(rig.files, {1, 1}, "levels/world01.xml", false);
    WriteLevel(rig.files, {0, 1}, "levels/zen.xml", false);
    rig.Run("function DoModal(name) gRan = 'DoModal ' .. name end "
            "function SwapToModal(name) gRan = 'SwapToModal ' .. name end");
    rig.files.WriteAsset("scripts/quitfromgame.lua", "gRan = 'RunScript scripts/quitfromgame.lua'");
    // The path is relative to the working folder. If the file cannot be opened, the stream yields
    // nothing and an empty asset is written.
    std::ifstream rings(kGameRingRecord, std::ios::binary);
    rig.files.WriteAsset("levels/rings.xml", std::string(std::istreambuf_iterator<char>(rings), {}));
    WriteStringTable(rig.files, "levels/pregames.xml", {});  // indexes the files written before
    // The window is added last, after every asset it may read exists.
    window = rig.AddPlayWindow();
  }

  // The level, its start-up delivery over.
  void StartLevel(int32_t world = 1, int32_t level = 1) {
    // SetLevel alone leaves the start-up delivery running. The 300 updates let it end, so later
    // measurements see only the fixed growth per update.
    window->SetLevel(world, level);
    rig.Update(kStartUpUpdates);
  }

  // The sample level adds kDeliveryPerUpdate to this rate on each running update: 100 updates add
  // 100 × 0.002 = 0.2.
  float Delivered() { return window->GetDelivery()->GetRate(); }

  PlayWindowRig rig;
  TArcadeWindow* window = nullptr;
};

class CheatPlayScreenTest : public PlayScreenTest {
 protected:
  // Reuses the whole set-up, flipping only the cheat entry of the string table.
  CheatPlayScreenTest() : PlayScreenTest(true) {}
};

// ---- Set-up.

TEST_F(PlayScreenTest, SetLevelBuildsTheModelAndItsViewsAndTakesTheFocus) {
  // Focus starts on the dialog, so the later focus check shows that SetLevel moved it to the play
  // window.
  rig.manager.SetFocus(rig.dialog);
  window->SetLevel(1, 1);
  ASSERT_NE(window->GetTowerControl(), nullptr);
  // The sample level written by WriteLevel has 5 rings.
  EXPECT_EQ(window->GetTowerModel()->GetRingCount(), 5u);
  EXPECT_EQ(window->GetTowerControl()->GetModel(), window->GetTowerModel());
  EXPECT_EQ(window->GetTowerControl()->GetView(), window->GetTowerView());
  EXPECT_EQ(window->GetTowerModel()->GetScoring(), window->GetScoring());
  EXPECT_NE(window->GetTowerView()->GetLayer(), nullptr) << "set up with the model";
  // The key is braced because the comma inside it would otherwise split the macro's arguments.
  EXPECT_EQ(window->GetScoring()->GetLevelKey(), (GamePlay::TLevelKey{1, 1}));
  EXPECT_NE(window->GetLevelTimer(), nullptr) << "a Journey level runs against time";
  EXPECT_EQ(rig.manager.GetFocus(), window);
  EXPECT_FALSE(window->IsGameEndScreen());
  EXPECT_FALSE(rig.dialog->FindChild("skipButton")->IsVisible()) << "1-1 is no tutorial";
}

TEST_F(PlayScreenTest, AZenLevelHasNoTimer) {
  // World 0 is the zen world; its level runs without time, so it has no timer and no life bar,
  // though it still has a banner.
  window->SetLevel(0, 1);
  ASSERT_NE(window->GetTowerControl(), nullptr);
  EXPECT_EQ(window->GetLevelTimer(), nullptr);
  EXPECT_EQ(window->GetLifeBar(), nullptr);
  EXPECT_NE(window->GetBanner(), nullptr);
}

TEST_F(PlayScreenTest, ALevelWithATimerHasALifeBarAndATutorialNoBanner) {
  window->SetLevel(1, 1);
  EXPECT_NE(window->GetLifeBar(), nullptr);
  EXPECT_NE(window->GetBanner(), nullptr);
  // The last argument marks the file as a tutorial. A tutorial level gets a timer and life bar but
  // no banner.
  WriteLevel(rig.files, {99, 1}, "tutorials/tutorial9901.xml", true);
  window->SetLevel(99, 1);
  ASSERT_NE(window->GetTowerControl(), nullptr);
  EXPECT_EQ(window->GetBanner(), nullptr);
}

TEST_F(PlayScreenTest, TheGameEndTutorialSetsTheGameEndFlagAndShowsSkip) {
  WriteLevel(rig.files, {99, 1}, "tutorials/tutorial9901.xml", true);
  window->SetLevel(99, 1);
  ASSERT_NE(window->GetTowerControl(), nullptr);
  EXPECT_TRUE(window->IsGameEndScreen());
  EXPECT_TRUE(rig.dialog->FindChild("skipButton")->IsVisible());
}

// A level that cannot be made leaves the window empty, and its way out
// still works.
TEST_F(PlayScreenTest, ALevelWithoutSettingsLeavesNoModelAndLeadsOut) {
  // No level file was written for worlds 11, -1 or 3, so SetLevel builds nothing. The window must
  // still survive five updates without a model, and Restart must queue the map script, which runs
  // on the next frame.
  for (int32_t world : {11, -1, 3}) {
    window->SetLevel(world, 1);
    EXPECT_EQ(window->GetTowerControl(), nullptr) << world;
    rig.Update(5);
    window->Restart();
    rig.Frame();
    EXPECT_EQ(rig.Global("gRan"), "DoModal scripts/backtometamap.lua") << world;
    // gRan is cleared so the next world's check cannot pass on a value left by this one.
    rig.Run("gRan = nil");
  }
}

TEST_F(PlayScreenTest, ThePregameTutorialComesFromPregamesXmlWhenItsNameIsSafe) {
  struct Case {
    const char* description;
    bool file;
    TableRows rows;
    const char* name;
  };
  // A name is taken only from the row keyed World01_01. A name holding a quote, a line end or a
  // backslash is refused, giving "" just as a missing file or another level's row does.
  const Case cases[] = {
      {"a row", true, {{"World01_01", "intro/first.lua"}}, "intro/first.lua"},
      {"no file", false, {}, ""},
      {"another level's row", true, {{"World01_02", "second.lua"}}, ""},
      {"a quote", true, {{"World01_01", "x') os.exit() ('"}}, ""},
      {"a line end", true, {{"World01_01", "a\nb"}}, ""},
      {"a backslash", true, {{"World01_01", "a\\b"}}, ""},
  };
  for (const Case& c : cases) {
    if (c.file) {
      WriteStringTable(rig.files, "levels/pregames.xml", c.rows);
    } else {
      // Deleting the index covers the case with no pregames.xml at all.
      std::remove(rig.files.AssetPath("levels/pregames.xml").c_str());
    }
    window->SetLevel(1, 1);
    EXPECT_EQ(std::string(window->GetPregameTutorial().CStr()), c.name) << c.description;
  }
}

TEST_F(PlayScreenTest, ThePregameTutorialOpensOnTheFirstFrameOnlyAndPausesTheClocks) {
  WriteStringTable(rig.files, "levels/pregames.xml", {{"World01_01", "intro.lua"}});
  window->SetLevel(1, 1);
  rig.Frame();
  // The name from the row is looked up under tutorials/, and opening it pauses the game clocks.
  EXPECT_EQ(rig.Global("gRan"), "DoModal tutorials/intro.lua");
  EXPECT_TRUE(TClockProxyRegistry::Instance().IsPaused());
  TClockProxyRegistry::Instance().ResumeAll();
  rig.Run("gRan = nil");
  // A second SetLevel on the same window must not open the tutorial again, and must leave the
  // clocks running.
  window->SetLevel(1, 1);
  rig.Frame();
  EXPECT_EQ(rig.Global("gRan"), "nil") << "once per window";
  EXPECT_FALSE(TClockProxyRegistry::Instance().IsPaused());
}

// ---- Updates.

TEST_F(PlayScreenTest, TheModelStepsOncePerUpdateOnlyWhileTheClocksRun) {
  StartLevel();
  const float start = Delivered();
  TClockProxyRegistry& clocks = TClockProxyRegistry::Instance();
  // Paused and suspended are separate states; each on its own must stop the model from stepping.
  clocks.PauseAll();
  rig.Update(50);
  EXPECT_FLOAT_EQ(Delivered(), start) << "paused";
  clocks.ResumeAll();
  clocks.SetSuspended(true);
  rig.Update(50);
  EXPECT_FLOAT_EQ(Delivered(), start) << "suspended";
  clocks.SetSuspended(false);

  // Frames come at updates 0, 40 and 80 only. The growth still equals 100 updates, so steps follow
  // updates, not frames; the next loop, with a frame per update, must add exactly the same.
  for (int update = 0; update < 100; ++update) {
    rig.Update();
    if (update % 40 == 0) rig.Frame();
  }
  EXPECT_NEAR(Delivered(), start + 100 * kDeliveryPerUpdate, 1e-4) << "3 frames";
  for (int update = 0; update < 100; ++update) {
    rig.Update();
    rig.Frame();
  }
  EXPECT_NEAR(Delivered(), start + 200 * kDeliveryPerUpdate, 1e-4) << "100 frames";
}

TEST_F(PlayScreenTest, EveryUpdateInvalidatesTheWindowPausedOrNot) {
  window->SetLevel(1, 1);
  TClockProxyRegistry::Instance().PauseAll();
  for (int update = 0; update < 3; ++update) {
    rig.Frame();
    // A frame clears the drawing flag, so a set flag afterwards can only come from the update,
    // even with the clocks paused.
    ASSERT_EQ(window->GetFlags() & kWindowNeedsDrawing, 0u);
    rig.Update();
    EXPECT_NE(window->GetFlags() & kWindowNeedsDrawing, 0u) << update;
  }
}

TEST_F(PlayScreenTest, ANewLevelReplacesTheOldOneWithItsOwnSteps) {
  StartLevel();
  GamePlay::ITowerModel* first = window->GetTowerModel();
  GamePlay::TLevelResult& result = GamePlay::TWorldData::Instance().GetLevelResult();
  EXPECT_EQ(result.tower, first) << "the level's tower is in its record";
  // The timer is placed in the record so the next StartLevel can be seen clearing it.
  result.timer = window->GetLevelTimer();
  StartLevel();
  EXPECT_EQ(result.tower, window->GetTowerModel()) << "the old tower went, the new one is in the record";
  EXPECT_EQ(result.timer, nullptr);
  const float start = Delivered();
  // Were the old level's update task still running beside the new one, these 100 updates would add
  // 0.4 instead of 0.2.
  rig.Update(100);
  EXPECT_NEAR(Delivered(), start + 100 * kDeliveryPerUpdate, 1e-4) << "one update task";
}

// ---- Input.

TEST_F(PlayScreenTest, ADragThroughTheHandlersTurnsTheRingOnlyWhileTheClocksRun) {
  StartLevel();
  ASSERT_FALSE(window->GetTowerControl()->GetInputLocks()->IsAnyLocked());
  // In the paused pass, only the handler calls see paused clocks. The clocks are resumed around
  // each update, so the level itself keeps stepping and any lack of turn comes from the handlers
  // alone.
  for (bool running : {false, true}) {
    if (!running) TClockProxyRegistry::Instance().PauseAll();
    const GamePlay::TPoint from = PointOnRing(*window, 1, 0);
    const GamePlay::TPoint to = PointOnRing(*window, 1, 1);
    EXPECT_TRUE(window->OnMouseDown(from.x, from.y));
    TClockProxyRegistry::Instance().ResumeAll();
    rig.Update();
    if (!running) TClockProxyRegistry::Instance().PauseAll();
    EXPECT_TRUE(window->OnMouseMove(to.x, to.y));
    TClockProxyRegistry::Instance().ResumeAll();
    rig.Update();
    // Read before the release, while the ring still follows the pointer; after the 60 updates it
    // may have settled.
    const float held = window->GetTowerView()->GetRingAngle(1);
    if (!running) TClockProxyRegistry::Instance().PauseAll();
    EXPECT_TRUE(window->OnMouseUp(to.x, to.y));
    TClockProxyRegistry::Instance().ResumeAll();
    rig.Update(60);
    EXPECT_EQ(held > 0.1f, running) << running;
    // The count is not reset between passes: 0 after the paused pass, then 1 after the running
    // one.
    EXPECT_EQ(TGameApp::Instance().GetMetrics()->GetRingTurns(), running ? 1u : 0u) << running;
  }
}

TEST_F(PlayScreenTest, OtherButtonsAnswerForTheirCodes) {
  StartLevel();
  // Codes 0, 1 and 3 are handled and answer true; 2 and 4 are not.
  EXPECT_TRUE(window->OnMouseButton(0, 400, 300));
  EXPECT_TRUE(window->OnMouseButton(1, 400, 300));
  EXPECT_FALSE(window->OnMouseButton(2, 400, 300));
  EXPECT_TRUE(window->OnMouseButton(3, 400, 300));
  EXPECT_FALSE(window->OnMouseButton(4, 400, 300));
  EXPECT_FALSE(window->IsStatisticsShown()) << "no cheat mode";
}

TEST_F(CheatPlayScreenTest, ARightPressCloserThanTenPixelsToTheCentreTogglesTheStatistics) {
  StartLevel();
  ASSERT_TRUE(window->IsCheatMode());
  struct Case {
    int32_t x, y;
    bool toggles;
  };
  // Going by these cases, the centre is (400, 300) and only distances strictly under 10 toggle.
  // For (406, 308) the distance is √(36 + 64) = 10, so it does not toggle; (400, 300) itself, at
  // 0, toggles back.
  for (const Case& c : {Case{409, 300, true}, Case{400, 291, true}, Case{410, 300, false},
                        Case{406, 308, false}, Case{400, 300, true}}) {
    const bool before = window->IsStatisticsShown();
    window->OnMouseButton(1, c.x, c.y);
    EXPECT_EQ(window->IsStatisticsShown() != before, c.toggles) << c.x << "," << c.y;
  }
}

TEST_F(CheatPlayScreenTest, AMiddlePressInCheatModeFinishesTheLevelEvenWhileSuspended) {
  StartLevel();
  TClockProxyRegistry::Instance().SetSuspended(true);
  // Code 3 is the middle press. In cheat mode it finishes the level, which also clears the
  // suspension; the tally is then seen through a non-zero score or time.
  EXPECT_TRUE(window->OnMouseButton(3, 0, 0));
  EXPECT_FALSE(TClockProxyRegistry::Instance().IsSuspended());
  EXPECT_GT(GamePlay::TWorldData::Instance().GetLevelResult().totalScore +
                GamePlay::TWorldData::Instance().GetLevelResult().levelTimeMs,
            0) << "tallied";
}

TEST_F(PlayScreenTest, AMiddlePressWithoutCheatModeDoesNothing) {
  StartLevel();
  TClockProxyRegistry::Instance().SetSuspended(true);
  EXPECT_TRUE(window->OnMouseButton(3, 0, 0));
  EXPECT_TRUE(TClockProxyRegistry::Instance().IsSuspended());
}

TEST_F(PlayScreenTest, EscapePressesPauseAndEveryCharacterAnswersFalse) {
  StartLevel();
  // Characters never count as handled; 27 (Escape) is passed on as a press of pauseButton.
  EXPECT_FALSE(window->OnChar('a'));
  EXPECT_TRUE(rig.presses.empty());
  EXPECT_FALSE(window->OnChar(27));
  EXPECT_EQ(rig.presses, std::vector<std::string>{"pauseButton"});
}

// ---- Lua.

TEST_F(PlayScreenTest, TheEightFunctionsWorkFromAScript) {
  rig.Run("SetLevel(0, 1)");
  ASSERT_NE(window->GetTowerControl(), nullptr);
  EXPECT_EQ(rig.Global("IsGameEndScreen()"), "false");
  rig.Run("PauseGame()");
  EXPECT_TRUE(TClockProxyRegistry::Instance().IsPaused());
  rig.Run("ResumeGame()");
  EXPECT_FALSE(TClockProxyRegistry::Instance().IsPaused());
  TClockProxyRegistry::Instance().SetSuspended(true);
  rig.Run("PauseGame()");
  TClockProxyRegistry::Instance().SetSuspended(false);
  // A PauseGame made while the clocks were suspended leaves them unpaused once the suspension
  // ends.
  EXPECT_TRUE(TArcadeWindow::AreGameClocksRunning()) << "PauseGame while suspended paused nothing";
  TClockProxyRegistry::Instance().SetSuspended(true);
  rig.Run("GameFinish()");
  EXPECT_FALSE(TClockProxyRegistry::Instance().IsSuspended());
  rig.Run("Restart()");
  rig.Frame();
  // Restart on zen level 0-1 leads back to the zen menu.
  EXPECT_EQ(rig.Global("gRan"), "DoModal scripts/backtozenmenu.lua");
  rig.Run("ResetGame()");
  rig.Frame();
  EXPECT_EQ(rig.Global("gRan"), "DoModal scripts/resetgame.lua");
  // After ResetGame, a later QuitFromGame does not replace the reset script.
  rig.Run("QuitFromGame()");
  rig.Frame();
  EXPECT_EQ(rig.Global("gRan"), "DoModal scripts/resetgame.lua") << "reset still wins";
}

// The lose dialog reads why the level ended; a fresh level has no reason.
TEST_F(PlayScreenTest, GetLevelEndReasonTellsWhichBannerEndedTheLevel) {
  struct Case {
    const char* description;
    // A member function pointer lets each case raise its own banner on the view.
    void (TTowerViewImpl::*show)();
    const char* reason;
  };
  const Case cases[] = {
      {"time up", &TTowerViewImpl::ShowTimeUpMessage, "time"},
      {"no move", &TTowerViewImpl::ShowNoMoveMessage, "nomove"},
  };
  for (const Case& c : cases) {
    rig.Run("SetLevel(1, 1)");
    ASSERT_NE(window->GetTowerView(), nullptr) << c.description;
    EXPECT_EQ(rig.Global("GetLevelEndReason()"), "") << c.description << ": still playing";
    (window->GetTowerView()->*c.show)();
    EXPECT_EQ(rig.Global("GetLevelEndReason()"), c.reason) << c.description;
  }
  // RemoveChild hands back ownership; the reset destroys the window while the Lua function is
  // still bound.
  rig.dialog->RemoveChild(window).reset();
  EXPECT_EQ(rig.Global("GetLevelEndReason()"), "false") << "a gone play window answers false";
}

TEST_F(PlayScreenTest, TheNewestPlayWindowTakesTheFunctionsAndAGoneOneIgnoresThem) {
  // The newer window takes the bound functions, so SetLevel reaches it and leaves the first window
  // empty.
  TArcadeWindow* second = rig.AddPlayWindow();
  rig.Run("SetLevel(1, 1)");
  EXPECT_EQ(window->GetTowerControl(), nullptr);
  EXPECT_NE(second->GetTowerControl(), nullptr);
  std::unique_ptr<TWindow> gone = rig.dialog->RemoveChild(second);
  gone.reset();
  // With the newest window gone, every call must be ignored: no pause, no level on the older
  // window, and no script queued.
  for (const char* call : {"Restart()", "ResetGame()", "SetLevel(1, 1)", "PauseGame()", "ResumeGame()",
                           "QuitFromGame()", "GameFinish()"}) {
    rig.Run(call);
  }
  EXPECT_EQ(rig.Global("IsGameEndScreen()"), "false");
  EXPECT_FALSE(TClockProxyRegistry::Instance().IsPaused());
  EXPECT_EQ(window->GetTowerControl(), nullptr);
  rig.Update(3);
  rig.Frame();
  EXPECT_EQ(rig.Global("gRan"), "nil");
}

// ---- Leaving.

TEST_F(PlayScreenTest, TheEndFlowRunsTheScriptOfTheWayOut) {
  struct Case {
    bool reset, quit;
    int32_t world, level;
    const char* ran;
  };
  // The way out depends on world and level even when no level file exists for them, as for 10-5,
  // 2-2 and 2-5. Reset wins over quit, and quit alone runs its script directly instead of through
  // DoModal.
  const Case cases[] = {
      {true, true, 1, 1, "DoModal scripts/resetgame.lua"},
      {false, true, 1, 1, "RunScript scripts/quitfromgame.lua"},
      {false, false, 10, 5, "DoModal scripts/endgame.lua"},
      {false, false, 0, 5, "SwapToModal scripts/zenendgame.lua"},
      {false, false, 2, 2, "SwapToModal scripts/zenendgame.lua"},
      {false, false, 0, 3, "DoModal scripts/backtozenmenu.lua"},
      {false, false, 1, 1, "DoModal scripts/backtometamap.lua"},
      {false, false, 10, 4, "DoModal scripts/backtometamap.lua"},
      {false, false, 2, 5, "DoModal scripts/backtometamap.lua"},
  };
  for (const Case& c : cases) {
    // A fresh window per case, so the once-only way out of an earlier case cannot carry over.
    TArcadeWindow* playWindow = rig.AddPlayWindow();
    playWindow->SetLevel(c.world, c.level);
    if (c.quit) playWindow->QuitFromGame();
    if (c.reset) playWindow->ResetGame();
    playWindow->Restart();
    // gRan is cleared after Restart and before the frame, so the value read can only come from
    // that frame.
    rig.Run("gRan = nil");
    rig.Frame();
    EXPECT_EQ(rig.Global("gRan"), c.ran) << c.world << "-" << c.level;
    rig.Run("gRan = nil");
    // A second frame must run nothing, so each way out runs once.
    rig.Frame();
    EXPECT_EQ(rig.Global("gRan"), "nil") << "once";
    rig.dialog->RemoveChild(playWindow).reset();
  }
  EXPECT_TRUE(TGameApp::Instance().IsCompletedJourneyMode()) << "10-5 completes the Journey";
}

// ---- The host of a portal.

// The bridge and the application object are the process's: the host's
// requests are played in a child process of their own, which ends without
// running the process's destructors under the test's feet.
TEST_F(PlayScreenTest, InThePortalTheHostsResumeRequestPlaysTheLevelAgainAndItsQuitLeavesIt) {
  // The host requests act only after the application is started again in the MSN portal. The
  // resume request must restart the clocks and queue the reset script; the quit request must press
  // quitGame exactly once over two updates.
  EXPECT_EXIT(
      {
        constexpr uint32_t kQuitRequest = 1;
        constexpr uint32_t kResumeRequest = 8;
        TGameApp::Instance().Shutdown();
        TGameApp::Instance().Init("-msn");
        THostBridge& bridge = THostBridge::Instance();
        bridge.EnableHostBridge();
        StartLevel();
        window->PauseGame();
        bridge.HandleHostCommand(kResumeRequest);
        rig.Update();
        const bool resumed = TArcadeWindow::AreGameClocksRunning();
        rig.Run("gRan = nil");
        rig.Frame();
        const bool playedAgain = rig.Global("gRan") == "DoModal scripts/resetgame.lua";
        bridge.HandleHostCommand(kQuitRequest);
        rig.Update();
        const bool left = rig.presses == std::vector<std::string>{"quitGame"};
        rig.Update();
        const bool once = rig.presses.size() == 1;
        std::_Exit(resumed && playedAgain && left && once ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(PlayScreenTest, OutsideThePortalTheHostsRequestsAreLeftAlone) {
  // Without the portal switch, the host's request 1 presses nothing.
  EXPECT_EXIT(
      {
        THostBridge& bridge = THostBridge::Instance();
        bridge.EnableHostBridge();
        StartLevel();
        bridge.HandleHostCommand(1);
        rig.Update();
        std::_Exit(rig.presses.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// ---- The game main's pauses.

TEST_F(PlayScreenTest, LeavingTheWindowPausesAndALostCaptureLetsGoOnlyWhilePlayHasTheFocus) {
  enum Focus { kPlay, kOther, kNone };
  struct Case {
    int32_t event;
    bool paused;
    Focus focus;
    bool pressed;
    bool letGo;
  };
  // Activation presses pause only when play has the focus and the clocks run. A lost mouse lets go
  // of the held drag only under the same two conditions; in every other case the drag keeps
  // turning the ring.
  const Case cases[] = {
      {kEventActivation, false, kPlay, true, false},  {kEventActivation, true, kPlay, false, false},
      {kEventActivation, false, kOther, false, false}, {kEventActivation, false, kNone, false, false},
      {kEventMouseLost, false, kPlay, false, true},    {kEventMouseLost, true, kPlay, false, false},
      {kEventMouseLost, false, kOther, false, false},   {kEventMouseLost, false, kNone, false, false},
  };
  StartLevel();
  for (const Case& c : cases) {
    rig.presses.clear();
    const GamePlay::TPoint from = PointOnRing(*window, 1, 0);
    const GamePlay::TPoint to = PointOnRing(*window, 1, 1);
    window->OnMouseDown(from.x, from.y);
    rig.Update();
    if (c.paused) TClockProxyRegistry::Instance().PauseAll();
    // kNone leaves no window with the focus.
    TWindow* focus = c.focus == kPlay ? static_cast<TWindow*>(window) : nullptr;
    if (c.focus == kOther) focus = rig.dialog;
    rig.manager.SetFocus(focus);
    TEvent event;
    event.type = c.event;
    InterruptPlay(event, rig.manager);
    // Clocks are resumed before the drag continues, so whether the ring still follows depends only
    // on what the event did.
    TClockProxyRegistry::Instance().ResumeAll();
    window->OnMouseMove(to.x, to.y);
    rig.Update();
    const bool held = window->GetTowerView()->GetRingAngle(1) > 0.1f;
    window->OnMouseUp(to.x, to.y);
    rig.Update(60);
    // pressed records whether InterruptPlay pressed pause in this case; letGo whether the drag was
    // dropped.
    EXPECT_EQ(!rig.presses.empty(), c.pressed) << c.event << " " << c.paused << " " << c.focus;
    EXPECT_EQ(!held, c.letGo) << c.event << " " << c.paused << " " << c.focus;
  }
}

// ---- Lifetime.

TEST_F(PlayScreenTest, TheWindowGoesWithItsLevelAndItsTasksEnd) {
  StartLevel();
  // Removing the window with its level open; the updates and frame after it must find the window's
  // tasks ended.
  rig.dialog->RemoveChild(window).reset();
  rig.Update(5);
  rig.Frame();
  SUCCEED() << "the tasks found their window gone";
}

// Cleared off its dialog for the level map to be built in its place, the
// window lets go of its level before the map loads its pictures.
TEST_F(PlayScreenTest, AWindowQueuedForDeletionLetsGoOfItsLevelAtOnce) {
  StartLevel();
  GamePlay::TLevelResult& result = GamePlay::TWorldData::Instance().GetLevelResult();
  ASSERT_EQ(result.tower, window->GetTowerModel());
  // DeleteChildren only queues the window for deletion. The level, its scoring and the record's
  // tower are let go at once; the window itself goes at DeletePending.
  rig.dialog->DeleteChildren();
  EXPECT_EQ(window->GetTowerModel(), nullptr);
  EXPECT_EQ(window->GetScoring(), nullptr);
  EXPECT_EQ(result.tower, nullptr) << "the record holds no tower that went";
  rig.Update(5);
  rig.Frame();
  rig.manager.DeletePending();
}

// The rig's own teardown must cope with a level still open.
TEST_F(PlayScreenTest, TheRigShutsDownWithTheLevelOpen) { StartLevel(); }

// The timer keeps a plain pointer to the life bar: a boost after the bar went
// would reach freed memory (the sanitizers of the test build see it).
TEST_F(PlayScreenTest, ABoostAfterANewLevelReachesOnlyTheNewLifeBar) {
  StartLevel();
  StartLevel();
  rig.Update(100);
  // A negative AddTime shows a boost on the life bar; after two StartLevel calls it must reach the
  // second level's bar.
  window->GetLevelTimer()->AddTime(-0.01f);
  ASSERT_NE(window->GetLifeBar(), nullptr);
  EXPECT_TRUE(window->GetLifeBar()->IsBoostShown());
  rig.Frame();
}

TEST_F(PlayScreenTest, TheWindowGoesMidLevelWithABoostShown) {
  StartLevel();
  rig.Update(100);
  window->GetLevelTimer()->AddTime(-0.01f);
  rig.Frame();
  ASSERT_TRUE(window->GetLifeBar()->IsBoostShown());
  // The window goes while the boost is shown; the updates and frame after it must still run.
  rig.dialog->RemoveChild(window).reset();
  rig.Update(5);
  rig.Frame();
}

}  // namespace
}  // namespace GUI
