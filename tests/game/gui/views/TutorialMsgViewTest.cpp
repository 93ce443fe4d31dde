// The tutorials' message box: dialogs fading in over the field, the
// continue button of a modal dialog and its clicks, the game clocks held
// while a modal dialog shows, the end of the level after an ending dialog,
// and the overlay.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/views/TTutorialMsgViewImpl.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "media/text/TTextLayout.h"
#include "tests/game/gui/views/ViewTestKit.h"
#include "tests/support/FakeClock.h"
#include "tests/support/rules/CountingTutorialView.h"
#include "tests/support/rules/KitPieceFactory.h"
#include "tests/support/rules/KitTower.h"
#include "tests/support/rules/NullPieceViews.h"
#include "tests/support/rules/RecordingScoringModel.h"
#include "tests/support/rules/RecordingSoundView.h"
#include "tests/support/rules/StubTowerView.h"

namespace GUI {
namespace {

// The continue button's picture size, which fixes the hit rectangle at 100 by 40.
constexpr int32_t kButtonWidth = 100;
constexpr int32_t kButtonHeight = 40;
const TVec2 kFirstItem(300, 200);
// The continue button's centre under the first item.
const TVec2 kOnButton(300, 284);
// Well below the button's rectangle.
const TVec2 kOffButton(300, 400);

// Compares both coordinates exactly, as the positions are passed through unchanged.
bool SamePlace(const TVec2& a, const TVec2& b) { return a.x == b.x && a.y == b.y; }

// Clocks count as held while the clock proxy registry singleton is suspended. That state is shared
// across tests, hence the reset in the destructor.
bool ClocksHeld() { return GamePlay::TClockProxyRegistry::Instance().IsSuspended(); }

class TutorialMsgViewTest : public testing::Test {
 protected:
  TutorialMsgViewTest() {
    // The dialog background is 400 by 200, which sizes the text box as 340 by 140 after its
    // margin.
    registry.Register("backgrounds/longdialog",
                      std::make_shared<RecordingGraphic>("dialog", &journal, 1, 400, 200));
    registry.Register("sprites/tutorials/cont-btn-up", std::make_shared<RecordingGraphic>(
                                                           "up", &journal, 1, kButtonWidth, kButtonHeight));
    registry.Register("sprites/tutorials/cont-btn-down", std::make_shared<RecordingGraphic>(
                                                             "down", &journal, 1, kButtonWidth, kButtonHeight));
    registry.Register("overlays/hand", std::make_shared<RecordingGraphic>("hand", &journal, 1));
    view = std::make_unique<TTutorialMsgViewImpl>(&registry);
    view->SetListener(&listener);
  }
  // Resets suspension so a test that ends with a modal dialog open does not leave the clocks held
  // for later tests.
  ~TutorialMsgViewTest() override { GamePlay::TClockProxyRegistry::Instance().SetSuspended(false); }

  void Show(const std::string& text, bool modal, bool endsLevel = false) {
    // One text item at kFirstItem. The continue button is placed relative to it.
    view->ShowDialog({{kFirstItem, text.c_str()}}, modal, endsLevel);
  }
  // Draws after the given time and answers the names drawn.
  std::vector<std::string> DrawAfter(uint32_t milliseconds) {
    // The clock advances before the draw, and the journal is cleared so only this draw's names are
    // returned.
    clock.Advance(milliseconds);
    journal.clear();
    view->Draw();
    return DrawnNames(journal);
  }
  // Brings the front dialog to full fade.
  void FadeIn() {
    // The fade is timed from the first draw, so this draw starts it and the next, 10 ms past the
    // fade's length, completes it.
    DrawAfter(0);
    DrawAfter(TTutorialMsgViewImpl::kFadeMilliseconds + 10);
  }
  void Click(const TVec2& down, const TVec2& up) {
    view->OnMouseDown(down);
    view->OnMouseUp(up);
  }

  FakeClock clock;
  TGraphicRegistry registry;
  std::vector<RecordedDraw> journal;
  CountingTutorialView listener;
  std::unique_ptr<TTutorialMsgViewImpl> view;
};

struct FadeCase {
  bool modal;
  uint32_t since;
  float backgroundAlpha;
  std::vector<std::string> drawn;
};

// The fade takes 400 ms from the first draw; the button comes only once it
// is done, and only for a modal dialog.
TEST_F(TutorialMsgViewTest, DialogsFadeInAndOnlyAModalOneShowsItsButtonOnceFaded) {
  // The background's alpha rises in a straight line to 0.7 over 400 ms, so 200 ms gives 0.35. The
  // button appears from 400 ms, and only for a modal dialog.
  const std::vector<FadeCase> cases = {
      {true, 200, 0.35f, {"dialog"}},
      {true, 400, 0.7f, {"dialog", "up"}},
      {true, 1000, 0.7f, {"dialog", "up"}},
      {false, 200, 0.35f, {"dialog"}},
      {false, 1000, 0.7f, {"dialog"}},
  };
  for (const FadeCase& c : cases) {
    // A fresh view for each case keeps earlier dialogs from queuing in front.
    view = std::make_unique<TTutorialMsgViewImpl>(&registry);
    Show("Turn a ring", c.modal);
    // This first draw starts the fade. c.since is counted from it.
    DrawAfter(0);
    EXPECT_EQ(DrawAfter(c.since), c.drawn) << c.modal << " " << c.since;
    EXPECT_FLOAT_EQ(journal.front().alpha, c.backgroundAlpha) << c.modal << " " << c.since;
    EXPECT_TRUE(SamePlace(journal.front().pos, kFirstItem));
    EXPECT_EQ(std::string(view->GetTextBox().GetText().CStr()), "Turn a ring");
    EXPECT_EQ(ClocksHeld(), c.modal) << "only a modal dialog holds the game clocks";
    // Hiding releases a held clock, so the next case starts with the clocks running.
    view->HideDialog();
  }
}

// The text fills the dialog less a 30-pixel margin all round, its lines
// centred in a centred block and large enough to read over the tower.
TEST_F(TutorialMsgViewTest, TheTextIsCentredInsideTheDialogAtAReadableSize) {
  const TTextLayout& box = view->GetTextBox();
  EXPECT_EQ(box.GetWidth(), 400 - 60);
  EXPECT_EQ(box.GetHeight(), 200 - 60);
  EXPECT_EQ(box.GetFlags(), TTextLayout::kCentreLines | TTextLayout::kCentreBlock);
  EXPECT_EQ(box.GetFontSize(), 20);
  EXPECT_EQ(std::string(box.GetFontName().CStr()), "fonts/palabi.mvec");
}

struct ClickCase {
  TVec2 down;
  TVec2 up;
  bool closes;
};

TEST_F(TutorialMsgViewTest, OnlyAPressAndReleaseOnTheButtonCloseTheDialog) {
  // Both the press and the release must fall inside the rectangle. The corners (250, 264) and
  // (350, 304) count as inside, while x = 249 is just outside.
  const std::vector<ClickCase> cases = {
      {kOnButton, kOnButton, true},
      {kOnButton, kOffButton, false},
      {kOffButton, kOnButton, false},
      {TVec2(250, 264), TVec2(350, 304), true},  // the corners of the hit rectangle
      {TVec2(249, 284), TVec2(249, 284), false},
  };
  for (const ClickCase& c : cases) {
    view = std::make_unique<TTutorialMsgViewImpl>(&registry);
    view->SetListener(&listener);
    // The listener is shared across cases, so its count is reset for each one.
    listener.steps = 0;
    Show("Click on", true);
    FadeIn();
    EXPECT_EQ(view->GetContinueButtonRect(), TRect(250, 264, 350, 304));
    Click(c.down, c.up);
    EXPECT_EQ(view->IsShowing(), !c.closes) << c.down.x << "," << c.down.y;
    EXPECT_EQ(listener.steps, c.closes ? 1 : 0);
    // The pressed state is cleared on release whether or not the dialog closed.
    EXPECT_FALSE(view->IsPressed());
  }
}

TEST_F(TutorialMsgViewTest, TheButtonIsDrawnDownWhilePressedAndClicksBeforeTheFadeDoNothing) {
  Show("Wait", true);
  DrawAfter(0);
  DrawAfter(100);
  // At 100 ms the fade is not yet done, so this click is ignored.
  Click(kOnButton, kOnButton);
  EXPECT_TRUE(view->IsShowing()) << "a click before the fade is done";
  // 500 ms have now passed since the first draw, past the 400 ms fade.
  DrawAfter(400);
  view->OnMouseDown(kOnButton);
  // While the button is held down, the "down" picture replaces "up".
  EXPECT_EQ(DrawAfter(10), (std::vector<std::string>{"dialog", "down"}));
}

TEST_F(TutorialMsgViewTest, ClosingOneOfTwoShowsTheNextAtOnceAndClosingTheLastLetsTheClocksRun) {
  Show("First", true);
  Show("Second", true);
  FadeIn();
  // Closing the first dialog brings the second to the front at full fade, with no fade-in and its
  // button already shown.
  Click(kOnButton, kOnButton);
  DrawAfter(0);
  EXPECT_FLOAT_EQ(view->GetFade(), 1.0f);
  EXPECT_EQ(DrawnNames(journal), (std::vector<std::string>{"dialog", "up"}));
  EXPECT_EQ(std::string(view->GetTextBox().GetText().CStr()), "Second");
  EXPECT_TRUE(ClocksHeld());
  Click(kOnButton, kOnButton);
  // Only closing the last modal dialog lets the clocks run again. After that nothing is drawn, and
  // the listener has counted both closes.
  EXPECT_FALSE(ClocksHeld());
  EXPECT_FLOAT_EQ(view->GetFade(), 0.0f);
  EXPECT_TRUE(DrawAfter(10).empty());
  EXPECT_EQ(listener.steps, 2);
}

TEST_F(TutorialMsgViewTest, OnlyAnEndingDialogTellsTheTowerViewTheLevelIsOver) {
  StubTowerView tower;
  view->SetTowerView(&tower);
  // A dialog that does not end the level sends no event to the tower view.
  Show("Well done", true, false);
  FadeIn();
  Click(kOnButton, kOnButton);
  EXPECT_TRUE(tower.events.empty());
  Show("The end", true, true);
  FadeIn();
  Click(kOnButton, kOnButton);
  EXPECT_EQ(tower.events, (std::vector<std::string>{"OnLevelEnd"}));
}

TEST_F(TutorialMsgViewTest, AModalDialogReachingTheFrontHoldsTheClocks) {
  Show("Look", false);
  Show("Now click", true);
  // The non-modal dialog is in front, so the modal one behind it does not yet hold the clocks.
  FadeIn();
  EXPECT_FALSE(ClocksHeld());
  // Hiding the front dialog brings the modal one forward. It then holds the clocks and waits for a
  // click.
  view->HideDialog();
  EXPECT_TRUE(ClocksHeld());
  EXPECT_TRUE(view->IsWaitingForClick());
}

// A model past its first fill starts each dialog as it is queued.
TEST_F(TutorialMsgViewTest, ANonModalDialogQueuedBehindAWaitingModalOneKeepsTheClocksHeld) {
  NullPieceViewFactory views;
  KitPieceFactory pieces(&views);
  RecordingScoringModel scoring;
  RecordingSoundView sound;
  GamePlay::TTowerSetup setup;
  setup.scoring = &scoring;
  setup.sound = &sound;
  KitTower kit(pieces, setup, {"000000000000"});
  // Two steps bring the kit tower past its first fill, as the assert checks.
  kit.tower->StepAllColumns(0);
  kit.tower->StepAllColumns(0);
  ASSERT_FALSE(kit.tower->IsFilling());
  view->SetModel(kit.tower.get());
  Show("Wait for me", true);
  EXPECT_TRUE(ClocksHeld());
  Show("Meanwhile", false);
  // Queuing a non-modal dialog behind the waiting modal one does not release the clocks.
  EXPECT_TRUE(ClocksHeld());
}

TEST_F(TutorialMsgViewTest, ABoxDeletedWhileAModalDialogHoldsTheClocksLetsThemGo) {
  Show("Left behind", true);
  DrawAfter(0);
  ASSERT_TRUE(ClocksHeld());
  // Destroying the box while its modal dialog holds the clocks is expected to release them.
  view.reset();
  EXPECT_FALSE(ClocksHeld());
}

TEST_F(TutorialMsgViewTest, TheOverlayIsDrawnOnlyWhileADialogShows) {
  // An overlay must be added before ShowOverlay will show it.
  view->AddOverlay("overlays/hand");
  view->ShowOverlay(TVec2(400, 300), "overlays/hand");
  // An overlay is not drawn while no dialog shows.
  EXPECT_TRUE(DrawAfter(10).empty());
  Show("See the hand", false);
  // The overlay is drawn last, after the dialog, at the place given to ShowOverlay.
  EXPECT_EQ(DrawAfter(10).back(), "hand");
  EXPECT_TRUE(SamePlace(journal.back().pos, TVec2(400, 300)));
  view->HideOverlay();
  EXPECT_EQ(DrawAfter(10), (std::vector<std::string>{"dialog"}));
}

TEST_F(TutorialMsgViewTest, AnOverlayNeverAddedIsNotShown) {
  view->ShowOverlay(TVec2(10, 10), "overlays/hand");
  Show("No hand", false);
  EXPECT_EQ(DrawAfter(10), (std::vector<std::string>{"dialog"}));
}

// Without items the button stands under the tower's centre, or under
// (400, 300) before the view knows a tower.
TEST_F(TutorialMsgViewTest, AModalDialogWithoutItemsPlacesItsButtonUnderTheCentre) {
  // With no items, the button is centred at (400, 384), 84 below (400, 300), just as it sits 84
  // below the item when there is one.
  view->ShowDialog({}, true, false);
  FadeIn();
  EXPECT_EQ(view->GetContinueButtonRect(), TRect(350, 364, 450, 404));
  Click(TVec2(400, 384), TVec2(400, 384));
  EXPECT_FALSE(view->IsShowing());
}

TEST_F(TutorialMsgViewTest, AModalDialogWithoutItemsPlacesItsButtonUnderTheTowersCentre) {
  StubTowerView tower;
  tower.centre = {250, 200};
  view->SetTowerView(&tower);
  view->ShowDialog({}, true, false);
  FadeIn();
  // Tower centre (250, 200) gives a button centred at (250, 284), the same 84 below the anchor.
  EXPECT_EQ(view->GetContinueButtonRect(), TRect(200, 264, 300, 304));
  Click(TVec2(250, 284), TVec2(250, 284));
  EXPECT_FALSE(view->IsShowing());
}

// Texts placed where no whole pixel can name, or far off the screen, are
// left out; the dialog still shows and its button still closes it.
TEST_F(TutorialMsgViewTest, TextsBeyondTheScreenAreLeftOutAndTheDialogStillCloses) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // NaN, infinity, a huge negative x and a y of five billion each leave the text unplaced.
  for (const TVec2& far : {TVec2(nan, 100), TVec2(100, inf), TVec2(-3e38f, 0), TVec2(0, 5e9f)}) {
    SCOPED_TRACE(std::to_string(far.x) + ", " + std::to_string(far.y));
    view = std::make_unique<TTutorialMsgViewImpl>(&registry);
    view->ShowDialog({{far, "Far away"}}, true, false);
    FadeIn();
    // Not even the dialog background is drawn for a text left out.
    EXPECT_EQ(DrawAfter(10), (std::vector<std::string>{})) << "no text, no button beside it";
    // The button falls back to the default centre of (400, 300), as for a dialog without items.
    EXPECT_EQ(view->GetContinueButtonRect(), TRect(350, 364, 450, 404)) << "the button stands under the centre";
    Click(TVec2(400, 384), TVec2(400, 384));
    EXPECT_FALSE(view->IsShowing());
  }
}

TEST_F(TutorialMsgViewTest, AnOverlayBeyondTheScreenIsNotShown) {
  view->AddOverlay("overlays/hand");
  // An overlay at infinity is not drawn, even with a dialog showing.
  view->ShowOverlay(TVec2(std::numeric_limits<float>::infinity(), 0), "overlays/hand");
  Show("No hand", false);
  EXPECT_EQ(DrawAfter(10), (std::vector<std::string>{"dialog"}));
}

}  // namespace
}  // namespace GUI
