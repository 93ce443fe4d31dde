// The drawing forwarders, their render-state guards, the display set-up, the
// restore of assets and the cursor image.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "media/display/TDisplayHandler.h"
#include "platform/text/Log.h"
#include "platform/asset/TAssetManager.h"
#include "app/TAppPlatform.h"
#include "system/window/Window.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDisplayHandler.h"
#include "tests/support/FakeHostWindow.h"
#include "tests/support/FakeNativeWindow.h"
#include "tests/support/PlatformRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextureHandle.h"
#include "windows/kinds/TScreen.h"
#include "windows/core/TWindowManager.h"

namespace {

// Reads the whole log file again on every call, so the count includes lines from earlier tests in
// the same process. That is why callers compare against a count taken beforehand rather than an
// absolute number. Searching resumes one character past each hit, so overlapping matches are
// counted too.
int CountInLog(const std::string& text) {
  std::string log = ReadWholeFile(GetLogPath().CStr());
  int count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

// The render block a case opens before its call, and the one it expects open afterwards.
enum class State { None, In2d, In3d };

// One row of the guard table. It names the state to open first, the platform call to make, the
// value a Begin call must return, the log line a refusal must add, and the state left afterwards.
struct GuardCase {
  State before;
  const char* call;
  bool result;      // for the Begin calls
  const char* log;  // "" when the call goes through
  State after;
};

// A parameterized fixture with no members of its own; each row of the table below runs as its own
// test.
class RenderStateGuard : public testing::TestWithParam<GuardCase> {};

// Maps a row's call name onto the platform. Only the Begin calls hand back the platform's result.
// The End calls and DrawVertices fall through to false, which is why their rows carry false and
// why the test checks the result only for Begin rows. A name matching none of these makes no call.
bool Call(TAppPlatform& platform, const std::string& call) {
  if (call == "Begin2d") return platform.Begin2d();
  if (call == "Begin3d") return platform.Begin3d();
  if (call == "End2d") platform.End2d();
  if (call == "End3d") platform.End3d();
  // Asks for four vertices with no vertex data; the fake display records this as "DrawVertices 4".
  if (call == "DrawVertices") platform.DrawVertices(4, nullptr);
  return false;
}

TEST_P(RenderStateGuard, RefusesCallsInTheWrongStateWithItsLogLine) {
  const GuardCase& c = GetParam();
  // Runs a platform with an empty command line and hands the lambda the platform and its fake
  // native window.
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow&) {
    // Without an installed display, every drawing call would be refused for lack of a display
    // instead of being judged by the render state.
    auto* display = InstallDisplay(platform);
    if (c.before == State::In2d) {
      ASSERT_TRUE(platform.Begin2d());
    }
    if (c.before == State::In3d) {
      ASSERT_TRUE(platform.Begin3d());
    }
    // Forgets what the set-up Begin recorded, so the checks below see only the call under test.
    display->Journal().Clear();
    // The log outlives each case, so a refusal shows as one line more than this count. Rows that
    // expect no log line skip the count.
    int logged = *c.log ? CountInLog(c.log) : 0;

    bool result = Call(platform, c.call);

    // rfind with a start position of 0 is a starts-with test, so only Begin2d and Begin3d rows
    // check the returned value.
    if (std::string(c.call).rfind("Begin", 0) == 0) {
      EXPECT_EQ(result, c.result);
    }
    // The 2D flag is read from the platform, but the 3D flag from its draw guard; both must match
    // the expected state.
    EXPECT_EQ(platform.IsIn2d(), c.after == State::In2d);
    EXPECT_EQ(platform.GetDrawGuard().IsIn3d(), c.after == State::In3d);
    if (*c.log) {
      EXPECT_EQ(CountInLog(c.log), logged + 1);
      // Holds for refusals because the journal was cleared after the set-up; otherwise the
      // set-up's own Begin would show here.
      EXPECT_TRUE(display->Calls().empty()) << "a refused call never reaches the display";
    } else {
      EXPECT_FALSE(display->Calls().empty()) << "the call reaches the display";
    }
  });
}

// The first nine rows are refused and logged, and each leaves the prior state as it was: End2d
// inside a 3D block leaves 3D open. The last six rows go through and reach the display.
INSTANTIATE_TEST_SUITE_P(
    Calls, RenderStateGuard,
    testing::Values(
        GuardCase{State::In2d, "Begin2d", false, "Begin2d called when already in Begin2d state", State::In2d},
        GuardCase{State::In3d, "Begin2d", false, "Begin2d called when already in Begin3d state", State::In3d},
        GuardCase{State::None, "End2d", false, "End2d called when not in Begin2d state", State::None},
        GuardCase{State::In3d, "End2d", false, "End2d called when not in Begin2d state", State::In3d},
        GuardCase{State::In2d, "Begin3d", false, "Begin3d called when already in Begin2d state", State::In2d},
        GuardCase{State::In3d, "Begin3d", false, "Begin3d called when already in Begin3d state", State::In3d},
        GuardCase{State::None, "End3d", false, "End3d called when not in Begin3d state", State::None},
        GuardCase{State::In2d, "End3d", false, "End3d called when not in Begin3d state", State::In2d},
        GuardCase{State::None, "DrawVertices", false, "DrawVertices called when not in Begin2d or Begin3d state",
                  State::None},
        GuardCase{State::None, "Begin2d", true, "", State::In2d},
        GuardCase{State::None, "Begin3d", true, "", State::In3d},
        GuardCase{State::In2d, "End2d", false, "", State::None},
        GuardCase{State::In3d, "End3d", false, "", State::None},
        GuardCase{State::In2d, "DrawVertices", false, "", State::In2d},
        GuardCase{State::In3d, "DrawVertices", false, "", State::In3d}));

// The fake display refuses both Begins when its begin2d and begin3d flags are false. The platform
// must then report failure and record no open block, or every later End would reach a display that
// never began.
TEST(PlatformDrawing, ABeginTheDisplayRefusesLeavesTheStateClear) {
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    auto* display = InstallDisplay(platform);
    display->begin2d = false;
    display->begin3d = false;
    EXPECT_FALSE(platform.Begin2d());
    EXPECT_FALSE(platform.IsIn2d());
    EXPECT_FALSE(platform.Begin3d());
    EXPECT_FALSE(platform.GetDrawGuard().IsIn3d());
  });
}

// Replacing the display inside a 2D block closes the block: nothing reaches a
// display that is gone, and the next one starts with no state open.
TEST(PlatformDrawing, ReplacingTheDisplayInsideA2dBlockClosesTheBlock) {
  // Runs twice: once removing the display with a null handler, once replacing it with a fresh
  // fake. Either way the open 2D block must end.
  for (bool replaced : {false, true}) {
    RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow&) {
      InstallDisplay(platform);
      ASSERT_TRUE(platform.Begin2d());
      FakeDisplayHandler* next = nullptr;
      if (replaced) {
        next = InstallDisplay(platform);
      } else {
        platform.SetDisplayHandler(nullptr);
      }
      EXPECT_FALSE(platform.IsIn2d()) << replaced;
      // Counts are taken before the calls because the log keeps lines from earlier runs.
      int draws = CountInLog("DrawVertices called when not in Begin2d or Begin3d state");
      int ends = CountInLog("End2d called when not in Begin2d state");
      // With no block open, both calls must be refused and logged once each rather than forwarded.
      platform.DrawVertices(4, nullptr);
      platform.End2d();
      EXPECT_EQ(CountInLog("DrawVertices called when not in Begin2d or Begin3d state"), draws + 1) << replaced;
      EXPECT_EQ(CountInLog("End2d called when not in Begin2d state"), ends + 1) << replaced;
      // With the display removed there is nothing left to check except that a new Begin fails.
      if (!next) {
        EXPECT_FALSE(platform.Begin2d()) << "no display to draw on";
        return;
      }
      // The refused DrawVertices and End2d above must not have leaked into the replacement
      // display.
      EXPECT_TRUE(next->Calls().empty()) << "the new display hears nothing of the old block";
      ASSERT_TRUE(platform.Begin2d());
      platform.DrawVertices(4, nullptr);
      platform.End2d();
      // A full block on the new display arrives in order, with the vertex count passed through.
      EXPECT_EQ(next->Calls(), (std::vector<std::string>{"Begin2d", "DrawVertices 4", "End2d"}));
    });
  }
}

// Each case makes one forwarder call and expects the fake display's journal to contain its trace.
// The fake writes booleans as 0 or 1 and alpha with six decimals. It adds " target" when DrawRect
// is given a texture handle instead of null. The width of -1 checks that the rectangle reaches the
// display unchanged.
TEST(PlatformDrawing, ForwardersHandTheirArgumentsToTheDisplay) {
  struct Case {
    std::function<void(TAppPlatform&)> call;
    const char* reached;
  };
  const Case cases[] = {
      {[](TAppPlatform& p) { p.SetBlendMode(3); }, "SetBlendMode 3"},
      {[](TAppPlatform& p) { p.SetTextureFilter(0); }, "SetTextureFilter 0"},
      {[](TAppPlatform& p) { p.SetZWrite(true); }, "SetZWrite 1"},
      {[](TAppPlatform& p) { p.SetCullMode(2); }, "SetCullMode 2"},
      {[](TAppPlatform& p) { p.PushViewport(1, 2, 3, 4); }, "PushViewport 1 2 3 4"},
      {[](TAppPlatform& p) { p.PopViewport(); }, "PopViewport"},
      {[](TAppPlatform& p) { p.DrawRect(5, 6, 7, 8, TColor(1.0f, 1.0f, 1.0f, 0.5f), nullptr); }, "DrawRect 5 6 7 8 alpha 0.500000"},
      {[](TAppPlatform& p) { p.DrawRect(0, 0, -1, 9, TColor(), TextureHandle()); }, "DrawRect 0 0 -1 9 alpha 0.000000 target"},
      {[](TAppPlatform& p) { p.SetTexture(nullptr); }, "SetTexture"},
      {[](TAppPlatform& p) { p.PushRenderTarget(TextureHandle()); }, "PushRenderTarget"},
      {[](TAppPlatform& p) { p.PopRenderTarget(); }, "PopRenderTarget"},
      {[](TAppPlatform& p) { p.SetWorldTransform(TMatrix4()); }, "SetWorldTransform"},
      {[](TAppPlatform& p) { p.SetViewTransform(TMatrix4()); }, "SetViewTransform"},
      {[](TAppPlatform& p) { p.SetProjectionTransform(TMatrix4()); }, "SetProjectionTransform"},
      {[](TAppPlatform& p) { TMatrix4 m; p.GetWorldTransform(m); }, "GetWorldTransform"},
      {[](TAppPlatform& p) { TMatrix4 m; p.GetViewTransform(m); }, "GetViewTransform"},
      {[](TAppPlatform& p) { TMatrix4 m; p.GetProjectionTransform(m); }, "GetProjectionTransform"},
      {[](TAppPlatform& p) { p.ReportOutOfVideoMemory(); }, "ReportOutOfVideoMemory"},
      {[](TAppPlatform& p) { p.Restore(); }, "Restore"},
      {[](TAppPlatform& p) { p.EndDraw(false); }, "EndDraw 0"},
  };
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow&) {
    auto* display = InstallDisplay(platform);
    for (const Case& c : cases) {
      // Clearing before each case keeps one forwarder's trace from satisfying the next case's
      // check.
      display->Journal().Clear();
      c.call(platform);
      EXPECT_TRUE(display->Journal().Contains(c.reached)) << c.reached;
    }
    // GetViewport is answered from the display's own viewport field, which the final comparison
    // checks.
    TRect viewport;
    platform.GetViewport(viewport);
    EXPECT_EQ(viewport, display->viewport);
  });
}

// With no display installed, each refused call kind logs its refusal only once, however often it
// is repeated: BeginDraw and SetBlendMode are each called twice here. The End2d line is the
// render-state message, since no 2D block was ever opened.
TEST(PlatformDrawing, WithoutADisplayDrawingIsRefusedAndEachKindLoggedOnce) {
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_FALSE(platform.BeginDraw(true));
    EXPECT_FALSE(platform.BeginDraw(true));
    platform.DrawRect(0, 0, 1, 1, TColor(), nullptr);
    platform.SetBlendMode(1);
    platform.SetBlendMode(2);
    EXPECT_FALSE(platform.Begin2d());
    platform.End2d();
    EXPECT_EQ(CountInLog("BeginDraw refused: there is no display"), 1);
    EXPECT_EQ(CountInLog("DrawRect refused: there is no display"), 1);
    EXPECT_EQ(CountInLog("SetBlendMode refused: there is no display"), 1);
    EXPECT_EQ(CountInLog("Begin2d refused: there is no display"), 1);
    EXPECT_EQ(CountInLog("End2d called when not in Begin2d state"), 1);
    // Starts from a non-empty rectangle to show GetViewport overwrites it with an empty one when
    // there is no display.
    TRect viewport(1, 2, 3, 4);
    platform.GetViewport(viewport);
    EXPECT_EQ(viewport, TRect());
    EXPECT_TRUE(platform.IsFlipDone()) << "no flip is under way";
    EXPECT_FALSE(platform.IsFullScreen());
    EXPECT_FALSE(platform.SetFullScreen(true));
  });
}

// Without a display handler, SetDisplay shows the native window itself and still sizes the root
// window to the request.
TEST(PlatformDrawing, WithoutADisplayTheWindowShowsBare) {
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow& desktop) {
    EXPECT_FALSE(desktop.shown);
    platform.SetDisplay(800, 600, false);
    EXPECT_TRUE(desktop.shown);
    TWindow* root = platform.GetWindowManager()->GetRootWindow();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetRect(), TRect(0, 0, 800, 600));
  });
}

// The first SetDisplay creates the root window as a TScreen and makes it the top modal window. The
// display receives SetDisplay followed by TestRenderTarget. A second SetDisplay reuses the same
// root. With no scale ever set, GetDisplayScale returns false yet overwrites the zero it was given
// with 1.
TEST(PlatformDrawing, TheFirstDisplaySetUpMakesTheRootScreen) {
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    platform.SetDisplay(800, 600, true);
    TWindow* root = platform.GetWindowManager()->GetRootWindow();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsKindOf(TScreen::ClassId()));
    EXPECT_EQ(platform.GetWindowManager()->GetTopModal(), root);
    EXPECT_EQ(root->GetRect(), TRect(0, 0, 800, 600));
    EXPECT_EQ(display->Calls(), (std::vector<std::string>{"SetDisplay 800 600 1 0 0 0", "TestRenderTarget"}));
    EXPECT_FALSE(desktop.shown) << "the display shows the window";
    platform.SetDisplay(640, 480, false);
    EXPECT_EQ(platform.GetWindowManager()->GetRootWindow(), root);
    float scale = 0;
    EXPECT_FALSE(platform.GetData().GetDisplayScale(scale));
    EXPECT_EQ(scale, 1.0f);
  });
}

// The command line decides what reaches the display, whatever the caller asked for. Screensaver
// mode passes 1 in the flag after the size even when false was requested. A hosted line and
// --axtest pass 0 even when true was requested. Only hosted lines set a display scale of 1.25 and
// a 1 in the last field.
TEST(PlatformDrawing, TheModeDecidesScaleAndFullScreen) {
  FakeHostWindow host(1000);
  char hosted[96];
  // A hosted line names the host window by its handle in hexadecimal.
  std::snprintf(hosted, sizeof hosted, "-wnd=%x", host.Handle());
  struct Case {
    std::string line;
    bool requested;
    const char* reached;
    float scale;
  };
  const Case cases[] = {
      {"", true, "SetDisplay 800 600 1 0 0 0", 1.0f},
      {"screensaver", false, "SetDisplay 800 600 1 0 0 0", 1.0f},
      {hosted, true, "SetDisplay 800 600 0 0 0 1", 1.25f},
      {"--axtest", true, "SetDisplay 800 600 0 0 0 0", 1.0f},
      {std::string(hosted) + " -pq=1", true, "SetDisplay 800 600 0 0 0 1", 1.25f},
  };
  for (const Case& c : cases) {
    // Cleared before each case, so after the loop it holds only what the last case, the -pq=1 run,
    // sent to the host.
    host.received.clear();
    RunPlatform(c.line, [&](TAppPlatform& platform, FakeNativeWindow&) {
      auto* display = InstallDisplay(platform);
      platform.SetDisplay(800, 600, c.requested);
      EXPECT_TRUE(display->Journal().Contains(c.reached)) << c.line;
      float scale = 0;
      platform.GetData().GetDisplayScale(scale);
      EXPECT_EQ(scale, c.scale) << c.line;
    });
  }
  ASSERT_EQ(host.received.size(), 1u) << "-pq= tells the host the wish";
  EXPECT_EQ(host.received[0].code, 1024u);
  EXPECT_EQ(host.received[0].first, 1u);
}

// Counts Restore calls, so tests can tell whether the asset manager restored it.
class CountingAsset : public TAsset {
 public:
  void Restore() override { ++restores; }
  int restores = 0;
};

// The task counts each Step and returns true every time. The test expects it to run exactly once,
// on the first frame that actually begins after RestoreAssets.
TEST(PlatformDrawing, RestoredAssetsRunTheRestoreTasksAtTheNextFrameOnly) {
  struct CountingTask : TTask {
    explicit CountingTask(int& steps) : steps(steps) {}
    bool Step() override { return ++steps > 0; }
    int& steps;
  };
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    auto* display = InstallDisplay(platform);
    platform.SetDisplay(800, 600, false);
    auto asset = std::make_shared<CountingAsset>();
    platform.GetAssetManager()->Register("asset", asset);
    int steps = 0;
    platform.AddRestoreTask(std::make_unique<CountingTask>(steps));
    // Consumes any repaint request pending from start-up, so the check after RestoreAssets sees
    // only the one that RestoreAssets itself raises.
    platform.ConsumeRepaintRequest();

    platform.RestoreAssets();
    EXPECT_EQ(asset->restores, 1);
    EXPECT_TRUE(platform.ConsumeRepaintRequest());
    // The fake refuses the next BeginDraw, and a refused frame must leave the restore task
    // waiting.
    display->beginDraw = false;
    EXPECT_FALSE(platform.BeginDraw(true));
    EXPECT_EQ(steps, 0) << "a frame that does not begin runs nothing";
    display->beginDraw = true;
    EXPECT_TRUE(platform.BeginDraw(true));
    EXPECT_EQ(steps, 1);
    // A later frame runs nothing more: the task stays at one step.
    EXPECT_TRUE(platform.BeginDraw(false));
    EXPECT_EQ(steps, 1);

    // With the fake display not ready, RestoreAssets restores nothing and logs its line once.
    display->ready = false;
    platform.RestoreAssets();
    EXPECT_EQ(asset->restores, 1);
    EXPECT_EQ(CountInLog("RestoreAssets: DX broken"), 1);
  });
}

// An asset handed to KeepForAFewFrames is released once kKeptFrames frames have been shown. Frames
// that end without being shown do not count. Here kKeptFrames minus one shown frames and one
// unshown frame leave it alive, and one more shown frame releases it.
TEST(PlatformDrawing, AssetsKeptForAFewFramesGoOnceAsManyFramesAreShown) {
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    InstallDisplay(platform);
    auto asset = std::make_shared<CountingAsset>();
    // The weak pointer watches the asset without owning it, so once the manager drops its
    // reference the asset expires.
    std::weak_ptr<CountingAsset> kept = asset;
    platform.GetAssetManager()->KeepForAFewFrames(std::move(asset));
    for (int frame = 1; frame < TAssetManager::kKeptFrames; ++frame) platform.EndDraw(true);
    platform.EndDraw(false);
    EXPECT_FALSE(kept.expired()) << "a frame drawn but not shown";
    platform.EndDraw(true);
    EXPECT_TRUE(kept.expired());
  });
}

// With the clock advanced 20 ms before each of 15 EndDraw calls, 14 gaps of 20 ms separate the
// first frame and the last. Fifteen frames over those 280 ms gives 15000 / 280, about 53.6 frames
// per second.
TEST(PlatformDrawing, EndDrawMeasuresTheRateAndDrawsTheOverlayFirst) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow&) {
    auto* display = InstallDisplay(platform);
    for (int frame = 0; frame < 15; ++frame) {
      clock.Advance(20);
      platform.EndDraw(true);
    }
    EXPECT_FLOAT_EQ(platform.GetData().mFrameRate.GetFramesPerSecond(), 15000.0f / 280.0f);
    display->Journal().Clear();
    // With the overlay on, EndDraw first draws a 300 by 40 box inside its own 2D block, and only
    // then ends the frame.
    platform.GetEventPump().mOverlayOn = true;
    platform.EndDraw(true);
    EXPECT_EQ(display->Calls(),
              (std::vector<std::string>{"Begin2d", "DrawRect 0 0 300 40 alpha 1.000000", "End2d", "EndDraw 1"}));
  }, &clock);
}

TEST(PlatformDrawing, TheCursorImageReplacesTheSystemCursorWhileShown) {
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    // Moves the native pointer, pumps one event so the platform reacts to the move, and reports
    // whether the system cursor is visible.
    auto moveAndSeeCursor = [&] {
      desktop.MoveTo(1, 1);
      TEvent event;
      platform.GetEvent(&event);
      return desktop.cursorVisible;
    };
    // Sets a drawn cursor image with 1 and 2 as its extra arguments; these show up in every
    // SetMouseImage trace below.
    platform.SetCursor(TextureHandle(), 1, 2);
    EXPECT_FALSE(moveAndSeeCursor()) << "a drawn cursor hides the system one";
    // Hiding twice in a row sends only one "none" image to the display, as the count below shows.
    platform.UpdateCursor(TAppPlatform::kCursorHide);
    platform.UpdateCursor(TAppPlatform::kCursorHide);
    EXPECT_TRUE(moveAndSeeCursor());
    platform.UpdateCursor(TAppPlatform::kCursorRefresh);
    platform.UpdateCursor(TAppPlatform::kCursorShow);
    platform.UpdateCursor(TAppPlatform::kCursorShow);
    // Across SetCursor, the refresh and the two shows, the image is sent exactly twice, so
    // repeated calls do not all reach the display.
    EXPECT_EQ(display->Journal().Count("SetMouseImage image 1 2"), 2);
    EXPECT_EQ(display->Journal().Count("SetMouseImage none 1 2"), 1);
    // With the cursor disabled in the platform data, hiding sends nothing: the "none" count stays
    // at one.
    platform.GetData().mCursorEnabled = false;
    platform.UpdateCursor(TAppPlatform::kCursorHide);
    EXPECT_EQ(display->Journal().Count("SetMouseImage none 1 2"), 1);
  });
}

}  // namespace
