// The window manager's frames and event routing, and the root screen, on a
// fake platform face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/texture/TTexture.h"
#include "tests/support/CallJournal.h"
#include "tests/support/FakePlatform.h"
#include "windows/kinds/TModalWindow.h"
#include "windows/kinds/TScreen.h"
#include "windows/core/TWindowManager.h"
#include "windows/script/TWindowScript.h"

namespace {

// Builds an event of the given type, with every other field left at its default.
TEvent EventOf(int type) { return TEvent{.type = type}; }

// A window manager on a platform whose display is 800 x 600, with a root
// screen installed the way the platform's first display set-up installs it.
class WindowManagerTest : public testing::Test {
 protected:
  WindowManagerTest() {
    platform.windowManager = &manager;
    auto screen = std::make_unique<TScreen>();
    root = screen.get();
    // The manager takes ownership of the screen; root stays a non-owning pointer for the tests.
    manager.SetRootWindow(std::move(screen));
    // Sizing the root to the display invalidates all of it, so a test's first Frame is a full
    // redraw.
    root->SetSize(800, 600);
    // Cleared so each test sees only the calls it causes itself.
    platform.journal.Clear();
  }

  // The manager outlives the face, so its windows go with no platform to tell.
  TWindowManager manager;
  FakePlatform platform;
  TScreen* root = nullptr;
};

TEST_F(WindowManagerTest, AFrameDrawsOnlyWhenSomethingWasInvalidated) {
  manager.Frame();
  // The full redraw pushes a viewport of the whole 800 x 600 root and pops it, between BeginDraw
  // and EndDraw.
  EXPECT_EQ(platform.Calls(), (std::vector<std::string>{"BeginDraw 0", "PushViewport 0 0 800 600", "PopViewport",
                                                        "EndDraw 1"}))
      << "the display set-up invalidated the whole root: a full redraw";
  platform.journal.Clear();
  manager.Frame();
  EXPECT_TRUE(platform.Calls().empty()) << "nothing invalidated, nothing drawn, no flip";
}

TEST_F(WindowManagerTest, NoFrameRunsWhileSuspendedOrWhileAWindowedFlipIsUnderWay) {
  manager.SetSuspended(true);
  manager.Frame();
  // With the flip not done, a windowed frame waits even though suspension has just ended.
  platform.flipDone = false;
  manager.SetSuspended(false);
  manager.Frame();
  EXPECT_TRUE(platform.Calls().empty());
  // In full screen the unfinished flip is not waited for, and the set-up's invalidation is drawn.
  platform.fullScreen = true;
  manager.Frame();
  EXPECT_TRUE(platform.journal.Contains("EndDraw 1")) << "full screen does not wait for the flip";
  platform.journal.Clear();
  root->Invalidate();
  // A failed BeginDraw ends the frame at once: no viewport and no EndDraw follow. The 0 marks the
  // full redraw the root's invalidation asked for.
  platform.beginDraw = false;
  manager.Frame();
  EXPECT_EQ(platform.Calls(), std::vector<std::string>{"BeginDraw 0"});
}

TEST_F(WindowManagerTest, AWholeRootInvalidationRedrawsFullyOnlyWhenTheOptionAllowsIt) {
  // Draws the set-up's invalidation first, so each later frame shows only the option's effect.
  manager.Frame();
  manager.SetOption(true);
  root->Invalidate();
  platform.journal.Clear();
  manager.Frame();
  // With the option on, the whole-root invalidation gives a full redraw, BeginDraw 0. With it off,
  // the same invalidation below is drawn as a partial frame, BeginDraw 1.
  EXPECT_TRUE(platform.journal.Contains("BeginDraw 0"));
  manager.SetOption(false);
  root->Invalidate();
  platform.journal.Clear();
  manager.Frame();
  EXPECT_TRUE(platform.journal.Contains("BeginDraw 1"));
}

// Counts its steps in the timed pass.
struct TimedTask : TTask {
  explicit TimedTask(int& steps) : steps(steps) {}
  // Ready only in the timed pass, so the task steps only when the manager runs that pass.
  bool IsReady(TTaskPass pass) override { return pass == TTaskPass::Timed; }
  // Counts each step. The result is true once the count is positive, which holds after any step
  // starting from zero.
  bool Step() override { return ++steps > 0; }
  int& steps;
};

TEST_F(WindowManagerTest, IdleRunsTheTopLayersTasksAndAFramePaintRedrawsTheTopLayer) {
  int steps = 0;
  // The task goes to the root, which here is the only layer and so the top one.
  root->AddTask(std::make_unique<TimedTask>(steps));
  manager.HandleEvent(EventOf(kEventIdle));
  // One idle event gives one step, and that pass also draws the set-up's invalidation.
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(platform.journal.Contains("EndDraw 1"));
  platform.journal.Clear();
  manager.HandleEvent(EventOf(kEventIdle));
  // A second idle pass steps the task again but has nothing to draw.
  EXPECT_FALSE(platform.journal.Contains("EndDraw 1"));
  // A paint event draws a frame even though the test invalidated nothing.
  manager.HandleEvent(EventOf(kEventPaint));
  EXPECT_TRUE(platform.journal.Contains("EndDraw 1"));
}

// Between two refreshes of the display the timed tasks still run on every
// idle pass; what they invalidate is drawn once the display's next frame is
// due, windowed or full screen.
TEST_F(WindowManagerTest, IdlePassesBeforeTheNextFrameIsDueRunTheTasksAndDrawNothing) {
  int steps = 0;
  root->AddTask(std::make_unique<TimedTask>(steps));
  // Runs windowed, then full screen, with the same task, so steps adds up over both rounds.
  for (bool fullScreen : {false, true}) {
    platform.fullScreen = fullScreen;
    root->Invalidate();
    // With no frame due, idle passes run the task but do not draw.
    platform.frameDue = false;
    platform.journal.Clear();
    manager.HandleEvent(EventOf(kEventIdle));
    manager.HandleEvent(EventOf(kEventIdle));
    EXPECT_TRUE(platform.Calls().empty()) << "full screen " << fullScreen;
    platform.frameDue = true;
    manager.HandleEvent(EventOf(kEventIdle));
    EXPECT_TRUE(platform.journal.Contains("EndDraw 1")) << "full screen " << fullScreen;
  }
  // Three idle events in each of two rounds: 3 x 2 = 6 steps, one per idle pass whether or not it
  // drew.
  EXPECT_EQ(steps, 6);
}

TEST_F(WindowManagerTest, ARepaintRequestInvalidatesTheRootUnlessTheEventIsNothing) {
  // Draws the set-up's invalidation first, so only the repaint request can cause the later frame.
  manager.Frame();
  platform.repaintRequested = true;
  manager.HandleEvent(EventOf(kEventNothing));
  EXPECT_TRUE(platform.repaintRequested) << "event 2 is dropped at once";
  platform.journal.Clear();
  manager.HandleEvent(EventOf(kEventIdle));
  // The idle event consumes the request, clearing the flag, and the invalidated root is drawn.
  EXPECT_FALSE(platform.repaintRequested);
  EXPECT_TRUE(platform.journal.Contains("EndDraw 1"));
}

TEST(WindowManager, TranslationOfLabelsGoesToTheScript) {
  TWindowManager manager;
  EXPECT_FALSE(manager.SetTranslateLabels(true)) << "without a script nothing is translated";
  manager.SetScript(std::make_unique<TWindowScript>());
  EXPECT_FALSE(manager.SetTranslateLabels(true));
  EXPECT_TRUE(manager.SetTranslateLabels(false));
}

TEST(RootScreen, IsAModalWindowThatSnapshotsAndKeepsItsInvalidations) {
  TScreen screen;
  TModalWindow modal;
  // IsKindOf follows the class chain: the screen is a TScreen, a TModalWindow and a TWindow, while
  // a plain modal window is no TScreen.
  EXPECT_TRUE(screen.IsKindOf(TScreen::ClassId()));
  EXPECT_TRUE(screen.IsKindOf(TModalWindow::ClassId()));
  EXPECT_TRUE(screen.IsKindOf(TWindow::ClassId()));
  EXPECT_FALSE(modal.IsKindOf(TScreen::ClassId()));
  EXPECT_TRUE(modal.IsKindOf(TWindow::ClassId()));
  // Flags are compared as whole values, so any change to either class's default flags breaks these
  // two lines.
  EXPECT_EQ(screen.GetFlags(), 0x10Fu);
  EXPECT_EQ(modal.GetFlags(), 0x103u);
}

TEST_F(WindowManagerTest, TheRootDrawsNothingWithoutClearingAndOtherwiseFillsItsDirtyAreaInsideItself) {
  manager.Frame();
  platform.journal.Clear();
  // Left -5 and right 900 reach past the 800-wide root. The fill is clipped to 0 and 800 and keeps
  // top 10 and bottom 50.
  TRect dirty(-5, 10, 900, 50);
  root->Invalidate(&dirty);
  root->Draw();
  // Without background clearing, Draw journals nothing at all.
  EXPECT_TRUE(platform.Calls().empty());
  root->SetClearBackground(true);
  root->SetBackgroundColor(TColor(0.0f, 0.0f, 1.0f, 0.25f));
  root->Draw();
  EXPECT_EQ(platform.Calls(), std::vector<std::string>{"DrawRect 0 10 800 50 alpha 0.250000"});
}

TEST_F(WindowManagerTest, WithoutADirtyAreaTheRootFillsTheWholeViewport) {
  manager.Frame();
  // The frame drew and emptied the dirty area, which is the case this test needs.
  ASSERT_TRUE(root->GetDirtyRects().empty());
  root->SetClearBackground(true);
  // The viewport 100 100 400 300 is 300 wide and 200 high. The fill is journaled as 0 0 300 200,
  // in viewport coordinates; with no colour set, its alpha is 0.
  platform.viewport = TRect(100, 100, 400, 300);
  platform.journal.Clear();
  root->Draw();
  EXPECT_EQ(platform.Calls(), std::vector<std::string>{"DrawRect 0 0 300 200 alpha 0.000000"});
}

// A backdrop that tells where it was asked to copy which part of itself.
class BlitRecorder : public TTexture {
 public:
  BlitRecorder() : TTexture(nullptr) {}
  // Source is dereferenced, so every blit this test causes must pass a source rectangle.
  void Blit(int32_t x, int32_t y, const TRect* source, const std::shared_ptr<TTexture>& destination) override {
    blits.push_back(JournalNumbers({x, y, source->left, source->top, source->right, source->bottom}) +
                    (destination ? " into a texture" : ""));
  }
  std::vector<std::string> blits;
};

TEST_F(WindowManagerTest, TheRootShowsTheSnapshotsOwnPixelsOfItsDirtyAreaInPlace) {
  manager.Frame();
  auto backdrop = std::make_shared<BlitRecorder>();
  manager.SetSnapshot(backdrop);
  TRect dirty(100, 100, 200, 200);
  root->Invalidate(&dirty);
  platform.journal.Clear();
  root->Draw();
  // The dirty area 100 100 200 200 is copied from the same rectangle of the snapshot to its own
  // top-left, 100 100, with no destination texture.
  EXPECT_EQ(backdrop->blits, std::vector<std::string>{" 100 100 100 100 200 200"});
  EXPECT_EQ(platform.Calls(), (std::vector<std::string>{"Begin2d", "End2d"})) << "the copy needs 2D drawing";
  // With Begin2d failing, Draw journals the attempt and no End2d.
  platform.begin2d = false;
  platform.journal.Clear();
  root->Draw();
  EXPECT_EQ(platform.Calls(), std::vector<std::string>{"Begin2d"}) << "a 2D state it did not open stays open";
  manager.HandleEvent(EventOf(kEventDisplayChanged));
  backdrop->blits.clear();
  root->Draw();
  EXPECT_TRUE(backdrop->blits.empty()) << "a new display dropped the backdrop";
}

TEST(WindowInvalidation, KeepsOneDirtyRectangleGrowingByUnion) {
  TModalWindow window;
  // SetSize alone marks the whole new area dirty.
  window.SetSize(100, 100);
  ASSERT_EQ(window.GetDirtyRects(), std::vector<TRect>{TRect(0, 0, 100, 100)});
  window.SetSize(50, 40);
  EXPECT_EQ(window.GetDirtyRects(), std::vector<TRect>{TRect(0, 0, 50, 40)}) << "a new size drops the old area";

  TModalWindow other;
  TRect a(10, 10, 20, 20);
  TRect b(15, 5, 30, 12);
  other.Invalidate(&a);
  // Invalidating the same rectangle twice leaves one entry, not two.
  other.Invalidate(&a);
  EXPECT_EQ(other.GetDirtyRects(), std::vector<TRect>{a});
  other.Invalidate(&b);
  // The union of 10 10 20 20 and 15 5 30 12 takes the least left and top, 10 and 5, and the
  // greatest right and bottom, 30 and 20.
  EXPECT_EQ(other.GetDirtyRects(), std::vector<TRect>{TRect(10, 5, 30, 20)});
  TRect noRight(1, 1, 0, 5);
  TRect noBottom(1, 1, 5, 0);
  other.Invalidate(&noRight);
  other.Invalidate(&noBottom);
  EXPECT_EQ(other.GetDirtyRects(), std::vector<TRect>{TRect(10, 5, 30, 20)}) << "edges at 0 are ignored";
  // Any invalidation also sets the needs-drawing flag.
  EXPECT_TRUE(other.GetFlags() & kWindowNeedsDrawing);
}

}  // namespace
