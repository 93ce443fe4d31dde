// The game's scripts that lead into a level and out of it, each case run as
// the screen coroutine over the real window library (ScreenScriptDriver),
// with "ArcadeWindow" and the game's Lua functions registered and the
// game's own data copied in. A case writes what the screens show at each
// step through three probes: Kind(name), the kind of the named window
// ("none" without one, " hidden" after a hidden one's kind);
// PlayedLevel(), the level of the play window's model ("none" without
// one); ClocksRun(), whether the game clocks run; Slide(), the number of
// the game-end slide "screen" shows ("none" without one).
#include <gtest/gtest.h>

#include <string>

#include "game/gui/play/TArcadeWindow.h"
#include "game/gui/play/TTowerViewImpl.h"
#include "game/gui/screens/TGameEndWindow.h"
#include "game/gui/screens/TPauseWindow.h"
#include "game/gui/screens/TStartScreenWindow.h"
#include "game/gui/screens/TZenMenuWindow.h"
#include "game/rules/scoring/IScoringModel.h"
#include "platform/TPlatform.h"
#include "tests/game/gui/scripts/GameScriptCases.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TButton.h"
#include "windows/kinds/TImage.h"
#include "windows/kinds/TText.h"
#include "windows/script/LuaBinding.h"
#include "windows/script/TWindowScript.h"

namespace GUI {
namespace {

// Maps a window to the name the cases print. The first IsKindOf that matches wins, so the order
// decides the name for a window that is of more than one listed class. A window of none of them
// prints as "Window".
const char* KindName(TWindow& window) {
  if (window.IsKindOf(TArcadeWindow::ClassId())) return "ArcadeWindow";
  if (window.IsKindOf(TPauseWindow::ClassId())) return "PauseWindow";
  if (window.IsKindOf(TGameEndWindow::ClassId())) return "GameEndWindow";
  if (window.IsKindOf(TFadeInWindow::ClassId())) return "FadeInWindow";
  if (window.IsKindOf(TStartScreenWindow::ClassId())) return "StartScreenWindow";
  if (window.IsKindOf(TZenMenuWindow::ClassId())) return "ZenMenuWindow";
  if (window.IsKindOf(TButton::ClassId())) return "Button";
  if (window.IsKindOf(TText::ClassId())) return "Text";
  if (window.IsKindOf(TImage::ClassId())) return "Bitmap";
  return "Window";
}

// Returns "none" when FindOnScreen finds nothing. Otherwise it returns the kind name, with "
// hidden" appended when the window is not visible, so a hidden button prints "Button hidden".
TString ProbeKind(TString name) {
  TWindow* window = FindOnScreen(name);
  if (!window) return "none";
  return TString(KindName(*window)) + (window->IsVisible() ? "" : " hidden");
}

// Returns "none" in three cases: "playWindow" is missing, Cast yields null because the window is
// not an arcade window, or the window has no scoring model.
TString ProbePlayedLevel() {
  TArcadeWindow* window = TArcadeWindow::Cast(FindOnScreen("playWindow"));
  GamePlay::IScoringModel* scoring = window ? window->GetScoring() : nullptr;
  if (!scoring) return "none";
  const GamePlay::TLevelKey key = scoring->GetLevelKey();
  // Prints the world first, then the level, so the key {2, 3} prints "2-3". Zen levels have world
  // 0 and print as, for example, "0-3".
  return TString::Format("%u-%u", key.world, key.level);
}

// A static query, so it still answers when no play window is on screen.
bool ProbeClocksRun() { return TArcadeWindow::AreGameClocksRunning(); }

// Returns the 1-based position of the shown texture among the slides LoadSlides returns. It gives
// "none" when "screen" is missing, is not an image, holds no texture, or holds a texture that is
// not in that list.
TString ProbeSlide() {
  TWindow* screen = FindOnScreen("screen");
  if (!screen || !screen->IsKindOf(TImage::ClassId())) return "none";
  const std::shared_ptr<TTexture> shown = static_cast<TImage*>(screen)->GetTexture();
  const std::vector<std::shared_ptr<TTexture>> slides = TGameEmdTaskWindow::LoadSlides();
  // Slides are matched by pointer, so the image must hold the very texture object that LoadSlides
  // returned. A null texture skips the loop.
  for (size_t index = 0; shown && index < slides.size(); ++index) {
    // Index 0 prints "1", which is how the cases number the slides.
    if (slides[index] == shown) return TString::Format("%zu", index + 1);
  }
  return "none";
}

// The level's time runs out at once, as its timer would end it.
void ProbeRunOutOfTime() {
  TArcadeWindow* window = TArcadeWindow::Cast(FindOnScreen("playWindow"));
  // Does nothing when there is no play window or no tower view.
  if (window && window->GetTowerView()) window->GetTowerView()->ShowTimeUpMessage();
}

// The start screen's page and the number of its pages; "none" without one.
TString ProbeStartPage() {
  TStartScreenWindow* window = TStartScreenWindow::Cast(FindOnScreen("startScreen"));
  if (!window) return "none";
  // The current page comes first, counted from 0, then the number of pages. So "0/3" is the first
  // of three picture pages, and "0/0" is a text-only start screen.
  return TString::Format("%u/%zu", window->GetCurrentPage(), window->GetPageCount());
}

// Play windows anywhere on the screen.
int CountPlayWindowsIn(TWindow& window) {
  // Counts the window itself and then recurses into each child, so play windows nested at any
  // depth are counted.
  int count = TArcadeWindow::Cast(&window) ? 1 : 0;
  for (TWindow* child : window.GetChildren()) count += CountPlayWindowsIn(*child);
  return count;
}

int ProbeCountPlayWindows() {
  // Starts at the window manager's root, so every play window on screen is counted, whatever its
  // name.
  return CountPlayWindowsIn(*TPlatform::Instance()->GetWindowManager()->GetRootWindow());
}

class PlayScripts : public GameScriptCases {
 protected:
  // The probes are bound on the driver's own Lua state, under the names the case scripts call.
  // Renaming one here breaks every script that uses it.
  PlayScripts() : GameScriptCases(PLAY_SCRIPT_CASES_FOLDER) {
    lua_State* L = driver.Script().GetState();
    BindFunction(L, "Kind", &ProbeKind);
    BindFunction(L, "PlayedLevel", &ProbePlayedLevel);
    BindFunction(L, "ClocksRun", &ProbeClocksRun);
    BindFunction(L, "Slide", &ProbeSlide);
    BindFunction(L, "RunOutOfTime", &ProbeRunOutOfTime);
    BindFunction(L, "StartPage", &ProbeStartPage);
    BindFunction(L, "CountPlayWindows", &ProbeCountPlayWindows);
  }
};

// Each expected line is one tab-separated row the case script writes. In a play row, the level 1-1
// comes first, then three kinds with the middle button hidden, a window that is missing, and the
// game clocks running.
TEST_P(PlayScripts, TheChosenLevelOpensThePlayScreenWithItsButtons) {
  Expect("play_screen.lua",
         "play\t1-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "waits\n");
}

// Each pause row reads the clocks as false while the level stays 1-1, and each play row after it
// reads them as true again. The last pause leads to the map, and the clocks read true once more
// after that.
TEST_P(PlayScripts, PauseAndEscapeStopTheClocksUntilThePauseDialogCloses) {
  Expect("pause.lua",
         "pause\tPauseWindow\tButton\tButton\tLEVEL 1\tfalse\t1-1\n"
         "play\t1-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "pause\tPauseWindow\tButton\tButton\tLEVEL 1\tfalse\t1-1\n"
         "play\t1-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "pause\tPauseWindow\tButton\tButton\tLEVEL 1\tfalse\t1-1\n"
         "map\tText\tButton\tBitmap\tBitmap\tnone\tnone\n"
         "clocks run\ttrue\n"
         "waits\n");
}

TEST_P(PlayScripts, QuitGameEndsAtTheMap) {
  Expect("quit_game.lua",
         "map\tText\tButton\tBitmap\tBitmap\tnone\tnone\n"
         "waits\n");
}

// The play-window count is 1 before the reset and 1 after it, so resetting replaces the play
// window instead of adding a second one. The level comes back as 1-1.
TEST_P(PlayScripts, ResetGameReopensTheSameLevel) {
  Expect("reset_game.lua",
         "play windows before\t1\t1-1\n"
         "play\t1-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "play windows after\t1\n"
         "waits\n");
}

// Between the two map rows, a Bitmap in the fourth column turns into a Button, after the tip for
// 1-1. The script then plays 1-2.
TEST_P(PlayScripts, LeavingTheFirstLevelShowsATipThenOpensTheSecond) {
  Expect("restart_first_level.lua",
         "map\tText\tButton\tBitmap\tBitmap\tnone\tnone\n"
         "tip\tWindow\t01-01\tText\tButton\t1-1\n"
         "map\tText\tButton\tButton\tBitmap\tnone\tnone\n"
         "play\t1-2\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "waits\n");
}

TEST_P(PlayScripts, ResetOnTheTableBetweenLevelsStartsTheJourneyAfresh) {
  Expect("restart_reset.lua",
         "play\t2-3\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "tip\tWindow\t02-03\tText\tButton\t2-3\n"
         "map\tText\tButton\tBitmap\tBitmap\tnone\tnone\n"
         "waits\n");
}

// The Zen ending comes in between level 2-2 and the map. The map row that follows shows Buttons in
// every slot the other map rows show as Bitmaps.
TEST_P(PlayScripts, LeavingLevelTwoTwoOpensZenThenTheMap) {
  Expect("restart_zen_opening.lua",
         "play\t2-2\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "zen end\tFadeInWindow\tText\tZenEndOpen\tnone\n"
         "map\tText\tButton\tButton\tButton\tButton\tnone\n"
         "waits\n");
}

// The Zen level 0-3 returns to the Zen menu, while 0-5 leads on to the finished Zen ending.
TEST_P(PlayScripts, ZenLevelsLeadBackToTheZenMenuAndTheFifthFinishesZen) {
  Expect("restart_zen_last.lua",
         "play\t0-3\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "zen menu\tZenMenuWindow\tButton\tnone\tButton\tnone\tnone\n"
         "play\t0-5\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "zen end\tZenEndFinished\ttrue\ttrue\n"
         "waits\n");
}

TEST_P(PlayScripts, TheMapLeadsToTheZenMenuItsBadgesToTheZenLevelsAndItsBackToTheTitleMenu) {
  Expect("zen_menu.lua",
         "zen menu\tZenMenuWindow\tButton\tnone\tButton\tnone\tnone\n"
         "play\t0-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "zen menu\tZenMenuWindow\tButton\tnone\tButton\tnone\tnone\n"
         "left with\tback\n");
}

TEST_P(PlayScripts, AZenLevelLeftOrLostLeadsBackToTheZenMenu) {
  Expect("leave_zen.lua",
         "play\t0-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "leave\tLeaveToZenMenu\n"
         "zen menu\tZenMenuWindow\tButton\tnone\tButton\tnone\tnone\n"
         "play\t0-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "leave\tLeaveToZenMenu\n"
         "zen menu\tZenMenuWindow\tButton\tnone\tButton\tnone\tnone\n"
         "waits\n");
}

// The page advances 0/3, 1/3, 2/3 with each click, and the click on the last picture starts level
// 1-3.
TEST_P(PlayScripts, ThreePicturesTurnOnTwoClicksAndTheThirdStartsTheLevel) {
  Expect("start_screen_pictures.lua",
         "start\tStartScreenWindow\ttrue\t#\t0/3\n"
         "start\tStartScreenWindow\ttrue\t#\t1/3\n"
         "start\tStartScreenWindow\ttrue\t#\t2/3\n"
         "play\t1-3\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "waits\n");
}

// Only two of the pages are counted, so the missing picture takes no page and the second click
// already starts the level.
TEST_P(PlayScripts, APictureThatCannotBeLoadedIsLeftOut) {
  Expect("start_screen_missing.lua",
         "start\tStartScreenWindow\ttrue\t#\t0/2\n"
         "start\tStartScreenWindow\ttrue\t#\t1/2\n"
         "play\t1-3\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "waits\n");
}

// Both rows are identical: the page stays 0/0 and the text does not change, so the first click did
// nothing.
TEST_P(PlayScripts, ATextStartScreenIgnoresClicksUntilNextButton) {
  Expect("start_screen_text.lua",
         "start\tStartScreenWindow\tfalse\tBlockers sit in the tower and never match. Clear the pieces around "
         "them to bring them down.\t0/0\n"
         "start\tStartScreenWindow\tfalse\tBlockers sit in the tower and never match. Clear the pieces around "
         "them to bring them down.\t0/0\n"
         "play\t1-4\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "waits\n");
}

// The slide column reads "none" and then "1", so the first game-end slide appears only at the
// second step.
TEST_P(PlayScripts, TheLastJourneyLevelLeadsThroughTheGameEndScreenToTheTitleMenu) {
  Expect("journey_end.lua",
         "play\t10-5\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "game end\t99-1\tGameEndWindow\tButton\tnone\ttrue\ttrue\tnone\n"
         "game end\t99-1\tGameEndWindow\tButton\tnone\ttrue\ttrue\t1\n"
         "map closed with\tnil\n"
         "tutorial mode\tfalse\n"
         "Screen \"\" 0,0 800x600\n");
  // The journey flag is read from the app itself, after the script has finished.
  EXPECT_TRUE(TGameApp::Instance().IsCompletedJourneyMode());
}

// A lost 1-1 is shown twice: trying again returns to a running 1-1, and leaving goes to the map.
TEST_P(PlayScripts, ALostLevelOffersToTryAgainOrToLeaveForTheMap) {
  Expect("lose.lua",
         "lose\tnone\tnone\tButton\t1-1\tloseReason_is_not_found\n"
         "lose\tText\tButton\tButton hidden\t1-1\tLoseReasonTime\n"
         "play\t1-1\tButton\tButton hidden\tButton\tnone\ttrue\n"
         "lose\tText\tButton\tButton hidden\t1-1\tLoseReasonTime\n"
         "map\tText\tButton\tBitmap\tBitmap\tnone\tnone\n"
         "waits\n");
}

// In the result row both buttons are still hidden.
TEST_P(PlayScripts, AWonLevelShowsItsResultThenATipThenTheMapWithTheNextLevelOpen) {
  Expect("result.lua",
         "result\tBitmap\tButton hidden\tButton hidden\t1-1\n"
         "tip\tWindow\t01-01\tText\tButton\t1-1\n"
         "map\tText\tButton\tButton\tBitmap\tnone\tnone\n"
         "waits\n");
}

// Tutorials 2-1 and 3-1 are each played from the help screen, which comes back after each one and
// finally closes with "back".
TEST_P(PlayScripts, TheHelpScreenPlaysEachTutorialInTutorialModeAndIsBackAfterIt) {
  Expect("help_tutorials.lua",
         "help\tButton\tButton\tButton\tnone\tfalse\ttrue\ttrue\n"
         "tutorial\t2-1\tButton\tButton\ttrue\n"
         "help\tButton\tButton\tButton\tnone\tfalse\ttrue\ttrue\n"
         "tutorial\t3-1\tButton\tButton\ttrue\n"
         "help\tButton\tButton\tButton\tnone\tfalse\ttrue\ttrue\n"
         "help closed with\tback\n");
}

// Each case runs twice: with the parameter false, named AsItIs, and with it true, named
// UnderCollectorStress. The GameScriptCases fixture is what reads the parameter.
INSTANTIATE_TEST_SUITE_P(Collector, PlayScripts, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "UnderCollectorStress" : "AsItIs");
                         });

}  // namespace
}  // namespace GUI
