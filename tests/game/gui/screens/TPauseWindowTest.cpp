// The pause dialog's window: the caption of the paused level, Escape as a
// press of "returnGame", the focus it takes, its update task and its Lua
// function once the window is gone.
#include "game/gui/screens/TPauseWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/gui/effects/TFadeInTask.h"
#include "platform/file/FileIndex.h"
#include "platform/types/TEvent.h"
#include "tests/game/gui/screens/ButtonPresses.h"
#include "tests/game/gui/screens/ScreenDialogRig.h"
#include "tests/support/TestFileLayer.h"
#include "tests/support/game/FakeGameServices.h"
#include "windows/kinds/TText.h"

namespace GUI {
namespace {

// The pause dialog as our script builds it: "LevelText", "returnGame" and
// the pause window.
class PauseWindowTest : public ScreenDialogRig {
 protected:
  // Caption and button are added before the pause window. The button covers x 10 to 110 and y 10
  // to 50 and counts its presses, and the window gets the fake play modes.
  PauseWindowTest() {
    caption = AddText("LevelText");
    returnGame = Add(std::make_unique<TButton>(TButton::kPush), "returnGame");
    returnGame->SetPosition(10, 10);
    returnGame->SetSize(100, 40);
    returnGame->SetAction(std::make_unique<ButtonPresses>(presses));
    pause = Add(std::make_unique<TPauseWindow>(modes), "pauseWindow");
  }

  std::string Caption() const { return caption->GetLabel().CStr(); }

  FakePlayModes modes;
  TText* caption = nullptr;
  TButton* returnGame = nullptr;
  TPauseWindow* pause = nullptr;
  int presses = 0;
};

TEST_F(PauseWindowTest, TheCaptionNumbersJourneyLevelsOnFromWorldToWorldAndZenLevelsAsTheyAre) {
  struct Case {
    const char* call;
    bool tutorialMode;
    const char* caption;
  };
  // The data shows three rules. A second argument of 0 shows the first number as it is (7, 0 gives
  // LEVEL 7). Fractions are dropped, so 3.9, 4.2 reads as 3, 4. Tutorial mode blanks the caption
  // whatever the level.
  for (const Case c : {Case{"SetCurrentLevelForPause(3, 4)", false, "LEVEL 18"},
                       Case{"SetCurrentLevelForPause(1, 1)", false, "LEVEL 1"},
                       Case{"SetCurrentLevelForPause(5, 10)", false, "LEVEL 50"},
                       Case{"SetCurrentLevelForPause(7, 0)", false, "LEVEL 7"},
                       Case{"SetCurrentLevelForPause(3.9, 4.2)", false, "LEVEL 18"},
                       Case{"SetCurrentLevelForPause(3, 4)", true, ""}}) {
    modes.tutorialMode = c.tutorialMode;
    RunLua(c.call);
    EXPECT_EQ(Caption(), c.caption) << c.call << " tutorial " << c.tutorialMode;
  }
}

// The index is built after the write, so the lookup sees the new file. Only that level loses its
// caption: (2, 1) shows nothing, while (3, 1), which has no such file, still shows LEVEL 3.
TEST_F(PauseWindowTest, ALevelWithATutorialFileShowsNoCaption) {
  TestFileLayer files;
  files.WriteAsset("tutorials/tutorial0102.xml", "<Workbook/>");
  BuildFileIndex();
  RunLua("SetCurrentLevelForPause(2, 1)");
  EXPECT_EQ(Caption(), "");
  RunLua("SetCurrentLevelForPause(3, 1)");
  EXPECT_EQ(Caption(), "LEVEL 3");
}

// PostCreate replaces the stale label with the caption of the stored level (2, 3), which is LEVEL
// 12, and puts the focus on the pause window.
TEST_F(PauseWindowTest, PostCreateShowsTheCaptionAndTakesTheFocus) {
  pause->SetCurrentLevel(2, 3);
  caption->SetLabel("stale");
  pause->PostCreate();
  EXPECT_EQ(Caption(), "LEVEL 12");
  EXPECT_EQ(manager.GetFocus(), pause);
}

// The point 700, 500 lies outside the button's rectangle. The click presses nothing and the focus
// stays on the pause window, where Escape is handled.
TEST_F(PauseWindowTest, AClickOnTheDialogAwayFromItsButtonsLeavesTheFocusForEscape) {
  pause->PostCreate();
  manager.HandleEvent(TEvent{.type = kEventLeftDown, .x = 700, .y = 500});
  manager.HandleEvent(TEvent{.type = kEventLeftUp, .x = 700, .y = 500});
  EXPECT_EQ(manager.GetFocus(), pause);
  EXPECT_EQ(presses, 0);
}

// Twelve 10 ms steps (120 ms) leave the fade short of 1; one more step (130 ms) completes it. So
// the fade ends between 120 and 130 ms.
TEST_F(PauseWindowTest, TheDialogFadesInWithin125Ms) {
  pause->PostCreate();
  ASSERT_NE(pause->GetFadeIn(), nullptr);
  for (int step = 0; step < 12; ++step) {
    clock.Advance(10);
    dialog->RunTasks(TTaskPass::Timed);
  }
  EXPECT_LT(pause->GetFadeIn()->GetProgress(), 1.0f) << "120 ms";
  clock.Advance(10);
  dialog->RunTasks(TTaskPass::Timed);
  EXPECT_FLOAT_EQ(pause->GetFadeIn()->GetProgress(), 1.0f) << "130 ms";
}

// Escape (27) is handled and adds exactly as many presses as one real click. 'a' and Enter (13)
// return false and press nothing, so the total stays at 2.
TEST_F(PauseWindowTest, EscapePressesReturnGameOnceAsAClickWould) {
  returnGame->OnMouseDown(20, 20);
  returnGame->OnMouseUp(20, 20);
  const int byClick = presses;
  ASSERT_EQ(byClick, 1);
  EXPECT_TRUE(pause->OnChar(27));
  EXPECT_EQ(presses - byClick, byClick);
  EXPECT_FALSE(pause->OnChar('a'));
  EXPECT_FALSE(pause->OnChar(13));
  EXPECT_EQ(presses, 2);
}

// Once the window is closed, the Lua function leaves the caption as it is.
TEST_F(PauseWindowTest, TheLuaFunctionDoesNothingOnceItsWindowIsGone) {
  Close(pause);
  caption->SetLabel("kept");
  RunLua("gAnswer = SetCurrentLevelForPause(3, 4)");
  EXPECT_EQ(Caption(), "kept");
}

// The task reports true while its window lives and false after the window closes. A timed pass
// then runs with the window already gone.
TEST_F(PauseWindowTest, TheUpdateTaskEndsWithItsWindow) {
  pause->OnCreated();
  auto gone = std::make_unique<TGameUpdatePauseWindow>(*pause);
  EXPECT_TRUE(gone->Step());
  Close(pause);
  EXPECT_FALSE(gone->Step());
  clock.Advance(10);
  dialog->RunTasks(TTaskPass::Timed);
}

}  // namespace
}  // namespace GUI
