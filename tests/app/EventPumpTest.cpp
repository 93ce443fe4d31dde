// The event pump and the main window's procedure, over a scripted desktop.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/TAppPlatform.h"
#include "app/TEventPump.h"
#include "online/THostBridge.h"
#include "platform/time/TTask.h"
#include "system/window/VirtualKeys.h"
#include "system/window/Window.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDisplayHandler.h"
#include "tests/support/FakeHostBridge.h"
#include "tests/support/FakeHostWindow.h"
#include "tests/support/FakeNativeWindow.h"
#include "tests/support/FakeSoundManager.h"
#include "tests/support/PlatformRun.h"
#include "windows/core/TWindowManager.h"

namespace {

using sys::InputKind;
using sys::MouseButton;

// type starts at -1, so an event that GetEvent leaves unfilled shows as -1 rather than whatever
// the struct held.
TEvent Next(TAppPlatform& platform) {
  TEvent event;
  event.type = -1;
  platform.GetEvent(&event);
  return event;
}

// Makes one GetEvent call per entry, in order; a count of 0 gives an empty vector.
std::vector<int> Types(TAppPlatform& platform, int count) {
  std::vector<int> types;
  while (count-- > 0) types.push_back(Next(platform).type);
  return types;
}

// The types of the events up to and including the first idle one.
std::vector<int> TypesUntilIdle(TAppPlatform& platform) {
  std::vector<int> types;
  // Bounded at 50 calls, so a pump that never goes idle fails the expectation instead of hanging
  // the test.
  for (int count = 0; count < 50; ++count) {
    types.push_back(Next(platform).type);
    if (types.back() == kEventIdle) break;
  }
  return types;
}

// Every field is checked, so the defaults assert a zero value, a zero position and no modifiers.
void ExpectEvent(const TEvent& event, int type, int value = 0, int x = 0, int y = 0, uint32_t modifiers = 0) {
  EXPECT_EQ(event.type, type);
  EXPECT_EQ(event.value, value);
  EXPECT_EQ(event.x, x);
  EXPECT_EQ(event.y, y);
  EXPECT_EQ(event.modifiers, modifiers);
}

// The window has focus, and the focus is old enough that a press is no
// longer taken for the press that gave it.
void Focus(TAppPlatform& platform, FakeNativeWindow& desktop, FakeClock& clock) {
  desktop.Report(InputKind::FocusGained);
  TypesUntilIdle(platform);
  // Drains what the focus produced up to the idle pass, then ages the focus by 1000 ms, well past
  // the time in which a press is still taken for the focusing one.
  clock.Advance(1000);
}

std::string HostLine(const FakeHostWindow& host, const char* more = "") {
  char line[96];
  // The host's handle is written in hex after -wnd=, followed by the other arguments; 96 bytes
  // hold both for the arguments used in these tests.
  std::snprintf(line, sizeof line, "-wnd=%x %s", host.Handle(), more);
  return line;
}

TEST(EventPump, PendingPaintActivationAndCloseComeOnceEachInFixedOrder) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    // Reported in the reverse of the order they come out: the pump keeps them as flags and reports
    // paint, then activation, then close, one per call.
    desktop.Report(InputKind::CloseRequested);
    desktop.Report(InputKind::FocusLost);
    desktop.Report(InputKind::Exposed);
    ExpectEvent(Next(platform), kEventPaint);
    ExpectEvent(Next(platform), kEventActivation, 0);
    ExpectEvent(Next(platform), kEventClose);
    EXPECT_EQ(Next(platform).type, kEventIdle);
    // The paint also left one repaint request, which only the first call consumes.
    EXPECT_TRUE(platform.ConsumeRepaintRequest()) << "the paint asked for a repaint";
    EXPECT_FALSE(platform.ConsumeRepaintRequest());
  }, &clock);
}

TEST(EventPump, RecordedFlagsAreReportedInTheirOrderBeforeAnyMessage) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    TEventPump& pump = platform.GetEventPump();
    // Set directly on the pump, so the test pins the order of flagged reports without going
    // through the window procedure.
    pump.mDisplayChanged = true;
    pump.mShownChangePending = true;
    pump.mShown = false;
    pump.mPaintPending = true;
    pump.mActivationChanged = true;
    pump.mCloseRequested = true;
    pump.mMouseLeft = true;
    // Queued before the first call, yet reported only after every flag.
    desktop.PressKey('K');
    ExpectEvent(Next(platform), kEventDisplayChanged);
    // The pending shown change, with mShown false, comes out as activation 0 and makes the display
    // restart its working count.
    ExpectEvent(Next(platform), kEventActivation, 0);
    EXPECT_TRUE(display->Journal().Contains("ResetWorkingCount")) << "a hidden display restarts its count";
    ExpectEvent(Next(platform), kEventPaint);
    // The activation change is reported after the paint and gives 1.
    ExpectEvent(Next(platform), kEventActivation, 1);
    ExpectEvent(Next(platform), kEventClose);
    // The mouse-lost event carries the display's pointer position, not a position from the
    // desktop.
    ExpectEvent(Next(platform), kEventMouseLost, 0, display->mouse.x, display->mouse.y);
    ExpectEvent(Next(platform), kEventKeyDown, 'K');
  }, &clock);
}

// What the window procedure records during one call's look at the queue is
// reported by the next call.
TEST(EventPump, MinimiseAndRestoreBetweenTwoCallsCancelOut) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* sound = InstallSound(platform);
    desktop.Report(InputKind::Minimised);
    desktop.Report(InputKind::Restored);
    // Minimise and restore fall in the same look at the queue, so the shown state ends where it
    // began and three calls give only idle events, yet the sound manager is told of each change.
    EXPECT_EQ(Types(platform, 3), (std::vector<int>{kEventIdle, kEventIdle, kEventIdle}));
    EXPECT_EQ(sound->Journal().Count("SetActive 0"), 1) << "sound hears both changes";
    EXPECT_EQ(sound->Journal().Count("SetActive 1"), 1);

    desktop.Report(InputKind::Minimised);
    // The minimise is recorded during this call, which is still idle, and the next call reports
    // it.
    EXPECT_EQ(Next(platform).type, kEventIdle);
    ExpectEvent(Next(platform), kEventActivation, 0);
    EXPECT_FALSE(platform.GetEventPump().mShown);
    desktop.Report(InputKind::Restored);
    EXPECT_EQ(Next(platform).type, kEventIdle);
    ExpectEvent(Next(platform), kEventActivation, 1);
  }, &clock);
}

TEST(EventPump, ActivationIsReportedOnlyWhenItChanges) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* sound = InstallSound(platform);
    desktop.Report(InputKind::FocusGained);
    EXPECT_EQ(Types(platform, 2), (std::vector<int>{kEventIdle, kEventIdle})) << "the program starts active";
    desktop.Report(InputKind::FocusLost);
    desktop.Report(InputKind::FocusGained);
    EXPECT_EQ(Types(platform, 3), (std::vector<int>{kEventIdle, kEventActivation, kEventIdle}));
    EXPECT_EQ(sound->Journal().Count("SetActive 0"), 1);
    EXPECT_EQ(sound->Journal().Count("SetActive 1"), 1);
  }, &clock);
}

// A delay after the MouseActivation message, and the event type that the following left press must
// give.
struct SwallowCase {
  uint32_t delay;  // ms from the activating press to the click
  int type;
};

class ClickSwallow : public testing::TestWithParam<SwallowCase> {};

TEST_P(ClickSwallow, TakesAClickWithinItsWindowAfterActivationForTheActivatingOne) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    Focus(platform, desktop, clock);
    // MouseActivation arms the swallow, so a press soon after it is taken for the activating click
    // and dropped.
    platform.GetMainWindow()->Deliver(sys::Message{.kind = sys::MessageKind::MouseActivation});
    clock.Advance(GetParam().delay);
    desktop.Press(MouseButton::Left, 3, 4);
    EXPECT_EQ(Next(platform).type, GetParam().type);
    desktop.Release(MouseButton::Left, 3, 4);
    // A swallowed press also swallows its release; a press that got through has its release
    // reported as kEventLeftUp.
    EXPECT_EQ(Next(platform).type, GetParam().type == kEventNothing ? kEventNothing : kEventLeftUp);
    desktop.Press(MouseButton::Left, 3, 4);
    EXPECT_EQ(Next(platform).type, kEventLeftDown) << "the release disarmed the swallow";
  }, &clock);
}

// 399 and 400 ms pin the edge: a press is swallowed only when it comes less than 400 ms after the
// activation.
INSTANTIATE_TEST_SUITE_P(Delays, ClickSwallow,
                         testing::Values(SwallowCase{0, kEventNothing}, SwallowCase{399, kEventNothing},
                                         SwallowCase{400, kEventLeftDown}, SwallowCase{5000, kEventLeftDown}));

TEST(EventPump, TheClickThatFocusesTheWindowDoesNotReachTheGame) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    // Pressed before the focus arrives, so this is the press that focuses the window, and it
    // reports nothing.
    desktop.Press(MouseButton::Right, 1, 1);
    desktop.Report(InputKind::FocusGained);
    EXPECT_EQ(Next(platform).type, kEventNothing);
    // 500 ms later a press is no longer taken for the focusing one, and a right press comes as
    // kEventOtherButton.
    clock.Advance(500);
    desktop.Press(MouseButton::Right, 1, 1);
    EXPECT_EQ(Next(platform).type, kEventOtherButton);
  }, &clock);
}

TEST(EventPump, NoClickIsSwallowedInsideAHostWindowOrWhileTheWindowManagerIsSuspended) {
  FakeClock clock;
  FakeHostWindow host;
  // Inside a host window the press gets through, and it takes the keyboard focus for the child
  // instead.
  RunPlatform(HostLine(host), [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    Focus(platform, desktop, clock);
    platform.GetMainWindow()->Deliver(sys::Message{.kind = sys::MessageKind::MouseActivation});
    desktop.Press(MouseButton::Left, 3, 4);
    EXPECT_EQ(Next(platform).type, kEventLeftDown);
    EXPECT_EQ(desktop.focusTaken, 1) << "a press inside a host window takes the keyboard focus";
  }, &clock);
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    Focus(platform, desktop, clock);
    // With the window manager suspended the press also gets through, but no focus is taken, unlike
    // inside a host window.
    platform.GetWindowManager()->SetSuspended(true);
    platform.GetMainWindow()->Deliver(sys::Message{.kind = sys::MessageKind::MouseActivation});
    desktop.Press(MouseButton::Left, 3, 4);
    EXPECT_EQ(Next(platform).type, kEventLeftDown);
    EXPECT_EQ(desktop.focusTaken, 0);
  }, &clock);
}

struct ButtonCase {
  MouseButton button;
  bool press;
  int type;
  int value;
};

TEST(EventPump, ButtonsMapToTheirEventsAndHoldTheCaptureWhileDown) {
  // Left press and release have their own types. The other buttons come as kEventOtherButton with
  // the button and direction in value, and the releases of the two extra buttons give nothing.
  const ButtonCase cases[] = {
      {MouseButton::Left, true, kEventLeftDown, 0},
      {MouseButton::Left, false, kEventLeftUp, 0},
      {MouseButton::Right, true, kEventOtherButton, kButtonRightDown},
      {MouseButton::Right, false, kEventOtherButton, kButtonRightUp},
      {MouseButton::Middle, true, kEventOtherButton, kButtonMiddleDown},
      {MouseButton::Middle, false, kEventOtherButton, kButtonMiddleUp},
      {MouseButton::Extra1, true, kEventOtherButton, kButtonExtra1Down},
      {MouseButton::Extra1, false, kEventNothing, 0},
      {MouseButton::Extra2, true, kEventOtherButton, kButtonExtra2Down},
      {MouseButton::Extra2, false, kEventNothing, 0},
  };
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    Focus(platform, desktop, clock);
    for (const ButtonCase& c : cases) {
      if (c.press) {
        // A position outside the window (-7) is passed through unchanged while no display is
        // installed.
        desktop.Press(c.button, -7, 300);
      } else {
        desktop.Release(c.button, -7, 300);
      }
      TEvent event = Next(platform);
      // The case's index, printed with any failure.
      int line = static_cast<int>(&c - cases);
      EXPECT_EQ(event.type, c.type) << line;
      EXPECT_EQ(event.value, c.value) << line;
      if (c.type != kEventNothing) {
        EXPECT_EQ(event.x, -7) << "without a display, the message's own position";
        EXPECT_EQ(event.y, 300);
        // After each reported event, the capture is held exactly while the button is down.
        EXPECT_EQ(desktop.captured, c.press) << line;
      }
    }
    InstallDisplay(platform);
    desktop.Press(MouseButton::Left, -7, 300);
    // With a display installed, the position is the display's pointer position (11, 22), not the
    // message's.
    ExpectEvent(Next(platform), kEventLeftDown, 0, 11, 22);
  }, &clock);
}

TEST(EventPump, MovesArmHoverAndLeaveWhichComeBackAsHoverAndMouseLost) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    desktop.MoveTo(30, 40);
    // The move arms the hover, and the next call is idle.
    ExpectEvent(Next(platform), kEventMouseMove, 0, 30, 40);
    EXPECT_EQ(Next(platform).type, kEventIdle);
    // After 400 ms without movement, the armed hover comes out as kEventHover at the last
    // position.
    clock.Advance(400);
    ExpectEvent(Next(platform), kEventHover, 0, 30, 40);
    desktop.Report(InputKind::PointerLeft);
    EXPECT_EQ(Next(platform).type, kEventNothing) << "the leave message itself reports nothing";
    // The leave is reported on the next call as kEventMouseLost, at the last known position.
    ExpectEvent(Next(platform), kEventMouseLost, 0, 30, 40);
    EXPECT_EQ(Next(platform).type, kEventIdle);
  }, &clock);
}

TEST(EventPump, TheDisplayHearsThePointerEnterAndLeave) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    desktop.MoveTo(30, 40);
    desktop.MoveTo(31, 40);
    // The first move enters the window and tells the display once, and the event carries the
    // display's pointer position; later moves before a leave do not tell it again.
    ExpectEvent(Next(platform), kEventMouseMove, 0, 11, 22);
    desktop.MoveTo(32, 40);
    Next(platform);
    EXPECT_EQ(display->Journal().Count("OnWindowMoved"), 1) << "entering counts until the pointer leaves";
    desktop.Report(InputKind::PointerLeft);
    // The leave makes the display update its cursor bounds once, and the next move enters again.
    TypesUntilIdle(platform);
    EXPECT_EQ(display->Journal().Count("UpdateCursorBounds"), 1);
    desktop.MoveTo(33, 40);
    Next(platform);
    EXPECT_EQ(display->Journal().Count("OnWindowMoved"), 2);
  }, &clock);
}

TEST(EventPump, TheDisplayDecidesWhetherTheSystemCursorShows) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    // Set on each move: the system cursor is hidden while the display draws its own cursor, and
    // shown otherwise.
    display->drawsCursor = true;
    desktop.cursorVisible = false;
    desktop.MoveTo(1, 1);
    Next(platform);
    EXPECT_FALSE(desktop.cursorVisible);
    display->drawsCursor = false;
    desktop.MoveTo(2, 2);
    Next(platform);
    EXPECT_TRUE(desktop.cursorVisible);
  }, &clock);
}

// One key message as the window layer gives it, and what the pump must make of it.
struct KeyCase {
  bool press;
  uint32_t key;
  uint32_t modifiers;  // as the window layer reports them
  int type;
  uint32_t eventModifiers;
};

TEST(EventPump, KeysMapWithTheirModifiers) {
  using sys::kModifierAlt;
  using sys::kModifierControl;
  using sys::kModifierExtended;
  using sys::kModifierShift;
  namespace vk = sys::vk;
  // Insert alone, extended or with Control is dropped and needs Shift or Alt to come through. Alt
  // passes on as kEventAlt, except Alt+F1, which the pump keeps for itself. A release drops its
  // modifiers, and a release with Alt gives nothing.
  const KeyCase cases[] = {
      {true, 'A', 0, kEventKeyDown, 0},
      {true, vk::kLeft, kModifierExtended, kEventKeyDown, kEventExtendedKey},
      {true, 'B', kModifierShift | kModifierControl, kEventKeyDown, kEventShift | kEventControl},
      {true, vk::kInsert, 0, kEventNothing, 0},
      {true, vk::kInsert, kModifierExtended, kEventNothing, 0},
      {true, vk::kInsert, kModifierControl, kEventNothing, 0},
      {true, vk::kInsert, kModifierShift, kEventKeyDown, kEventShift},
      {true, vk::kInsert, kModifierShift | kModifierExtended, kEventKeyDown, kEventShift | kEventExtendedKey},
      {true, 'X', kModifierAlt, kEventKeyDown, kEventAlt},
      {true, vk::kLeft, kModifierAlt | kModifierExtended, kEventKeyDown, kEventAlt | kEventExtendedKey},
      {true, vk::kInsert, kModifierAlt, kEventKeyDown, kEventAlt},
      {true, vk::kF1, kModifierAlt, kEventNothing, 0},
      {false, 'A', 0, kEventKeyUp, 0},
      {false, 'A', kModifierShift, kEventKeyUp, 0},
      {false, 'A', kModifierAlt, kEventNothing, 0},
  };
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    for (const KeyCase& c : cases) {
      int line = static_cast<int>(&c - cases);
      if (c.press) {
        desktop.PressKey(c.key, c.modifiers);
      } else {
        desktop.ReleaseKey(c.key, c.modifiers);
      }
      TEvent event = Next(platform);
      EXPECT_EQ(event.type, c.type) << line;
      if (c.type != kEventNothing) {
        EXPECT_EQ(event.value, static_cast<int>(c.key)) << line;
      }
      EXPECT_EQ(event.modifiers, c.eventModifiers) << line;
      // Drains to idle, so what one case leaves behind cannot reach the next.
      TypesUntilIdle(platform);
    }
  }, &clock);
}

TEST(EventPump, AltF1TogglesTheOverlay) {
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    desktop.PressKey(sys::vk::kF1, sys::kModifierAlt);
    // Each Alt+F1 flips the overlay flag and reports no key.
    Next(platform);
    EXPECT_TRUE(platform.GetEventPump().mOverlayOn);
    desktop.PressKey(sys::vk::kF1, sys::kModifierAlt);
    Next(platform);
    EXPECT_FALSE(platform.GetEventPump().mOverlayOn);
  });
}

TEST(EventPump, CharactersComeAsWindows1252Codes) {
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    // Three code points of UTF-8 input give three character events, each holding the code point's
    // single-byte code.
    desktop.Type("a\xc3\xa9\xe2\x82\xac");  // a, e acute, euro sign
    ExpectEvent(Next(platform), kEventCharacter, 'a');
    ExpectEvent(Next(platform), kEventCharacter, 0xE9);
    ExpectEvent(Next(platform), kEventCharacter, 0x80);
  });
}

TEST(EventPump, AltEnterSwitchesTheDisplayAndReportsTheOutcome) {
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    desktop.PressKey(sys::vk::kReturn, sys::kModifierAlt);
    // value is the state the display is in after the switch, and modifiers the state asked for: on
    // at first, then off the second time.
    ExpectEvent(Next(platform), kEventFullScreen, 1, 0, 0, 1);
    desktop.PressKey(sys::vk::kReturn, sys::kModifierAlt);
    ExpectEvent(Next(platform), kEventFullScreen, 0, 0, 0, 0);
    // The display now refuses, so the third press asks for full screen again (modifiers 1) while
    // value stays 0.
    display->fullScreenChanges = false;
    desktop.PressKey(sys::vk::kReturn, sys::kModifierAlt);
    // A refused switch reports the state kept.
    ExpectEvent(Next(platform), kEventFullScreen, 0, 0, 0, 1);
  });
}

TEST(EventPump, InsideAHostWindowAltEnterIsTheHostsUnlessItRunsThePqMode) {
  FakeHostWindow host;
  RunPlatform(HostLine(host), [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    desktop.PressKey(sys::vk::kReturn, sys::kModifierAlt);
    // Inside a host window without -pq, Alt+Enter is left to the host: there is no event, no
    // switch, and nothing is posted to it.
    EXPECT_EQ(Next(platform).type, kEventNothing);
    EXPECT_FALSE(display->Journal().Contains("SetFullScreen 1"));
    EXPECT_TRUE(host.received.empty());
  });
  // With -pq=1 the host carries out full screen: the game reports it on, posts 1024 with 1 to the
  // host, and keeps its own display a window.
  RunPlatform(HostLine(host, "-pq=1"), [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    desktop.PressKey(sys::vk::kReturn, sys::kModifierAlt);
    ExpectEvent(Next(platform), kEventFullScreen, 1, 0, 0, 1);
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].code, 1024u);
    EXPECT_EQ(host.received[0].first, 1u);
    EXPECT_TRUE(display->Journal().Contains("SetFullScreen 0")) << "the display itself stays a window";
    EXPECT_FALSE(display->fullScreen);
  });
}

TEST(EventPump, TheIdlePassRunsTasksAndSoundThenWaitsOneMillisecond) {
  struct CountingTask : TTask {
    explicit CountingTask(int& steps) : steps(steps) {}
    // Returning true keeps the task queued; it returns false on its second step, which ends it.
    bool Step() override { return ++steps < 2; }
    int& steps;
  };
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* sound = InstallSound(platform);
    int steps = 0;
    platform.AddTask(std::make_unique<CountingTask>(steps));
    // Taken before the calls, so the difference counts only their waits.
    uint32_t waited = desktop.waitedMilliseconds;
    ExpectEvent(Next(platform), kEventIdle);
    ExpectEvent(Next(platform), kEventIdle);
    ExpectEvent(Next(platform), kEventIdle);
    EXPECT_EQ(steps, 2) << "the task ended after its second step";
    EXPECT_EQ(sound->Journal().Count("DispatchNotifications"), 3);
    // Each idle pass steps the tasks, lets the sound manager dispatch its notifications and waits
    // 1 ms; the task was stepped twice and was gone by the third pass.
    EXPECT_EQ(desktop.waitedMilliseconds - waited, 3u);
  }, &clock);
}

TEST(EventPump, ALostDisplayOnlyLetsQuitThroughAndWaitsWhileItIsRestored) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    // With ready false the display counts as lost: each call tries Restore once and waits 1 ms
    // instead of reporting the queued close and key.
    display->ready = false;
    desktop.Report(InputKind::CloseRequested);
    desktop.PressKey('A');
    uint32_t waited = desktop.waitedMilliseconds;
    EXPECT_EQ(Next(platform).type, kEventNothing);
    EXPECT_EQ(Next(platform).type, kEventNothing);
    EXPECT_EQ(display->Journal().Count("Restore"), 2);
    EXPECT_EQ(desktop.waitedMilliseconds - waited, 2u) << "no busy spin while the display is lost";
    // A quit still comes through while the display is lost.
    platform.GetMainWindow()->PostQuit();
    EXPECT_EQ(Next(platform).type, kEventQuit);

    platform.GetEventPump().mShown = false;
    Next(platform);
    EXPECT_EQ(display->Journal().Count("Restore"), 2) << "a hidden window restores nothing";
    platform.GetEventPump().mShown = true;

    display->ready = true;
    EXPECT_EQ(Next(platform).type, kEventClose) << "what came meanwhile still arrives";
    ExpectEvent(Next(platform), kEventKeyDown, 'A');
  }, &clock);
}

TEST(EventPump, ScreensaverModeEndsAtInput) {
  FakeClock clock;
  RunPlatform("screensaver", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    Focus(platform, desktop, clock);
    desktop.MoveTo(100, 100);
    EXPECT_EQ(Next(platform).type, kEventNothing) << "the first move only records the place";
    desktop.MoveTo(150, 100);
    EXPECT_EQ(Next(platform).type, kEventNothing) << "one coordinate alone does not end it";
    desktop.MoveTo(150, 130);
    // A move on both axes away from the recorded place ends screensaver mode with kEventQuit.
    EXPECT_EQ(Next(platform).type, kEventQuit);
    desktop.Press(MouseButton::Right, 1, 1);
    // A right press is reported as usual, while a left press, a key press or a key release each
    // give kEventQuit.
    EXPECT_EQ(Next(platform).type, kEventOtherButton);
    desktop.Press(MouseButton::Left, 1, 1);
    EXPECT_EQ(Next(platform).type, kEventQuit);
    desktop.PressKey('A');
    EXPECT_EQ(Next(platform).type, kEventQuit);
    desktop.ReleaseKey('A');
    EXPECT_EQ(Next(platform).type, kEventQuit);
  }, &clock);
  FakeHostWindow host;
  // The same moves and key inside a host window: none of them quits.
  RunPlatform(HostLine(host, "screensaver"), [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    Focus(platform, desktop, clock);
    desktop.MoveTo(100, 100);
    desktop.MoveTo(150, 130);
    desktop.PressKey('A');
    EXPECT_EQ(TypesUntilIdle(platform), (std::vector<int>{kEventNothing, kEventNothing, kEventIdle}))
        << "inside a host window the host ends it";
  }, &clock);
}

TEST(EventPump, WhileTheHostPausesTheGameOnlyMessagesArePumped) {
  FakeHostBridge bridge;
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    int readyBefore = bridge.sessionReadyCalls;
    // The bridge answers paused to the next three checks; during them only messages are pumped,
    // and the queued key is dropped.
    bridge.pausedChecks = 3;
    uint32_t waited = desktop.waitedMilliseconds;
    desktop.PressKey('A');
    desktop.Report(InputKind::CloseRequested);
    EXPECT_EQ(Next(platform).type, kEventClose) << "the key went by unreported during the pause";
    EXPECT_EQ(desktop.waitedMilliseconds - waited, 2u) << "three waits, the first ended at once by the waiting input";
    // The session-ready call is made once across the pause.
    EXPECT_EQ(bridge.sessionReadyCalls - readyBefore, 1);

    // A quit gets through even while the host keeps the game paused.
    bridge.pausedChecks = 100;
    platform.GetMainWindow()->PostQuit();
    EXPECT_EQ(Next(platform).type, kEventQuit);
    bridge.pausedChecks = 0;
  }, &clock);
}

// Started for a host that is not there, the game has no one to end the pause
// its first event fetch would begin: a close request (SIGTERM) comes through.
TEST(EventPump, WithoutAHostWindowTheHostSwitchLeavesTheGameClosable) {
  // A real bridge, installed for this run and removed after it.
  THostBridge bridge;
  SetHostBridge(&bridge);
  RunPlatform("-msn", [&](TAppPlatform& platform, FakeNativeWindow&) {
    bridge.SendSessionReady();
    ASSERT_FALSE(bridge.IsHostPaused()) << "the bridge is off: no host pauses the game";
    // Raised in the test's own process; the pump must turn it into kEventClose.
    std::raise(SIGTERM);
    EXPECT_EQ(Types(platform, 2), (std::vector<int>{kEventIdle, kEventClose})) << "heard by the first look at the queue";
  });
  SetHostBridge(nullptr);
}

TEST(EventPump, HostMessagesGoToTheBridgeOrOnToTheHost) {
  FakeHostBridge bridge;
  FakeHostWindow host;
  RunPlatform(HostLine(host), [&](TAppPlatform& platform, FakeNativeWindow&) {
    sys::Window& window = *platform.GetMainWindow();
    // 1024 goes to the bridge as command 7, 1026 is passed on to the host with its parameters, and
    // 1025 reaches neither; each call reports kEventNothing.
    window.PostHostMessage(1024, 7, 0);
    window.PostHostMessage(1026, 3, -4);
    window.PostHostMessage(1025, 1, 1);
    EXPECT_EQ(TypesUntilIdle(platform), (std::vector<int>{kEventNothing, kEventNothing, kEventNothing, kEventIdle}));
    EXPECT_EQ(bridge.commands, std::vector<uint32_t>{7});
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].code, 1026u);
    EXPECT_EQ(host.received[0].first, 3u);
    EXPECT_EQ(host.received[0].second, -4);
    // Passed on with Send rather than Post.
    EXPECT_TRUE(host.received[0].sent);
  });
}

TEST(EventPump, CaptureTakenFromOutsideIsMouseLost) {
  FakeClock clock;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    Focus(platform, desktop, clock);
    desktop.Press(MouseButton::Left, 5, 5);
    EXPECT_EQ(Next(platform).type, kEventLeftDown);
    // Losing the focus while a button is down takes the capture away: kEventMouseLost is reported
    // before the activation change.
    desktop.Report(InputKind::FocusLost);
    ExpectEvent(Next(platform), kEventMouseLost);
    ExpectEvent(Next(platform), kEventActivation, 0);
    desktop.Press(MouseButton::Left, 5, 5);
    desktop.Release(MouseButton::Left, 5, 5);
    // A later press and release leave no capture behind.
    TypesUntilIdle(platform);
    EXPECT_FALSE(desktop.captured);
  }, &clock);
}

TEST(EventPump, ADisplayChangeWhileMinimisedRereadsTheDesktop) {
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    auto* display = InstallDisplay(platform);
    // A display change while the window is shown does not reread the desktop mode; the same change
    // while it is minimised does.
    desktop.Report(InputKind::DisplayChanged);
    TypesUntilIdle(platform);
    EXPECT_FALSE(display->Journal().Contains("GetDesktopMode"));
    desktop.Report(InputKind::Minimised);
    TypesUntilIdle(platform);
    desktop.Report(InputKind::DisplayChanged);
    TypesUntilIdle(platform);
    EXPECT_TRUE(display->Journal().Contains("GetDesktopMode"));
  });
}

TEST(EventPump, QuitEndsTheLoop) {
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow&) {
    platform.GetMainWindow()->PostQuit();
    EXPECT_EQ(Next(platform).type, kEventQuit);
  });
}

// The pump alone: its owner here is a window over a scripted desktop, with no
// display and no sound, and full screen as a flag.
class PumpOwner final : public IEventPumpOwner {
 public:
  // The window's procedure forwards every message to the pump. The desktop pointer stays valid
  // because the window owns the native window it points to.
  PumpOwner() {
    auto native = std::make_unique<FakeNativeWindow>(&clock);
    desktop = native.get();
    window = std::make_unique<sys::Window>(std::move(native));
    window->SetProcedure([this](const sys::Message& message) { return pump.HandleWindowMessage(message); });
  }

  sys::Window* GetMainWindow() const override { return window.get(); }
  // No display and no sound manager: the pump must work with both null.
  TDisplayHandler* GetDisplayHandler() const override { return nullptr; }
  TSoundManager* GetSoundManager() const override { return nullptr; }
  bool IsWindowManagerSuspended() const override { return false; }
  bool IsEmbedded() const override { return false; }
  bool IsScreensaver() const override { return false; }
  bool HasHostWindow() const override { return false; }
  bool HostDecidesFullScreen() const override { return false; }
  bool IsFullScreen() override { return fullScreen; }
  // Every switch succeeds, so the flag always takes the state asked for.
  bool SetFullScreen(bool on) override {
    fullScreen = on;
    return true;
  }
  void Restore() override {}
  void RunIdleTasks() override { ++idlePasses; }
  // Weighed by the idle pass against the time to the next frame; kNeverDue unless a test sets it.
  uint32_t TimeUntilTaskDue() override { return untilTask; }
  int64_t SendToHost(uint32_t, uint64_t, int64_t) override { return 0; }

  FakeClock clock;
  // Declared before the window, so it is destroyed after the window whose procedure calls it; the
  // constructor's body sets that procedure only once every member is built.
  TEventPump pump{*this};
  FakeNativeWindow* desktop = nullptr;
  std::unique_ptr<sys::Window> window;
  bool fullScreen = false;
  int idlePasses = 0;
  uint32_t untilTask = TTask::kNeverDue;
};

TEST(EventPumpAlone, RecordsThroughItsProcedureAndActsThroughItsOwner) {
  PumpOwner owner;
  owner.desktop->Report(InputKind::CloseRequested);
  owner.desktop->PressKey(sys::vk::kReturn, sys::kModifierAlt);
  TEvent event;
  owner.pump.GetEvent(&event);
  // The close is recorded during the same look at the queue that handles Alt+Enter, so it comes
  // out on the next call.
  ExpectEvent(event, kEventFullScreen, 1, 0, 0, 1);
  EXPECT_TRUE(owner.fullScreen);
  owner.pump.GetEvent(&event);
  ExpectEvent(event, kEventClose);
  owner.pump.GetEvent(&event);
  ExpectEvent(event, kEventIdle);
  EXPECT_EQ(owner.idlePasses, 1);
  // With no frame spacing and no task due, the idle pass took the short 1 ms wait.
  EXPECT_EQ(owner.desktop->waitedMilliseconds, 1u);
}

// Between two frames of a window that spaces them, the pump sleeps until
// the next frame or the next due task, whichever is first; input still
// wakes it at once (the desktop's wait returns on pending input).
TEST(EventPumpAlone, AnIdlePassSleepsUntilTheNextFrameOrTheNextDueTask) {
  // A time to the next frame, a time to the next due task, and the wait the idle pass must take.
  struct Case {
    uint32_t untilFrame;
    uint32_t untilTask;
    uint32_t waited;
  };
  const Case cases[] = {
      {0, TTask::kNeverDue, 1},   // a frame may be drawn now: the short wait
      {16, TTask::kNeverDue, 16}, // nothing else to do: until the frame
      {16, 10, 10},               // the rules' step comes first
      {16, 0, 1},                 // a task due now is never put off
      {1, 5, 1},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh owner, so waitedMilliseconds holds only this one pass's wait; {1, 5,
    // 1} shows the frame winning when it comes first.
    PumpOwner owner;
    owner.desktop->untilFrame = c.untilFrame;
    owner.untilTask = c.untilTask;
    TEvent event;
    owner.pump.GetEvent(&event);
    ExpectEvent(event, kEventIdle);
    EXPECT_EQ(owner.desktop->waitedMilliseconds, c.waited) << c.untilFrame << " " << c.untilTask;
  }
}

}  // namespace
