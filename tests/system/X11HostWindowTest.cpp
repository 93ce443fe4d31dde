// A host that is a window of the X display, and the game's window made its
// child, on a display of the test's own. The host window is an SDL window of
// this process; the host's side of the talk goes through a connection of its
// own, as another program's would. Xlib's header comes in here, so this file
// is compiled alone.
#include "system/window/X11HostWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "system/window/SdlWindow.h"
#include "system/window/XlibAccess.h"
#include "tests/support/LayerLogCapture.h"
#include "tests/support/XvfbDisplay.h"
// Last: its macros would take the names of the headers above.
#include <SDL_syswm.h>

namespace {

using sys::InputEvent;
using sys::InputKind;
using sys::X11HostWindow;

constexpr uint32_t kPatienceMs = 20000;  // for the server to hand over what it was asked

// A window of the display, made and destroyed by SDL.
class SdlHostWindow {
 public:
  SdlHostWindow(int width, int height) {
    sys::OpenSdlVideo();
    mWindow = SDL_CreateWindow("host", 0, 0, width, height, 0);
    sys::XHandlesOf(mWindow, mHandles);
  }
  ~SdlHostWindow() {
    Destroy();
    sys::CloseSdlVideo();
  }
  // Waits until the server has carried the destruction out: another
  // connection asking after the window must not overtake it.
  void Destroy() {
    static const auto sync = reinterpret_cast<decltype(&XSync)>(sys::XlibFunction("XSync"));
    if (!mWindow) return;
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    sync(static_cast<Display*>(mHandles.display), False);
  }
  uint32_t Xid() const { return static_cast<uint32_t>(mHandles.window); }

 private:
  SDL_Window* mWindow = nullptr;
  sys::XHandles mHandles;
};

// Reads the window's input until one of that kind comes; the events read.
std::vector<InputEvent> ReadUntil(sys::NativeWindow& window, InputKind kind) {
  std::vector<InputEvent> read;
  const uint32_t start = SDL_GetTicks();
  while (SDL_GetTicks() - start < kPatienceMs) {
    window.ReadInput(read);
    for (const InputEvent& input : read) {
      if (input.kind == kind) return read;
    }
    SDL_Delay(5);
  }
  return read;
}

// The parent of an X window, and the window's place in it.
struct Placement {
  unsigned long parent = 0;
  int x = -1;
  int y = -1;
  unsigned width = 0;
  unsigned height = 0;
};

Placement PlacementOf(SDL_Window* window) {
  static const auto queryTree = reinterpret_cast<decltype(&XQueryTree)>(sys::XlibFunction("XQueryTree"));
  static const auto getGeometry = reinterpret_cast<decltype(&XGetGeometry)>(sys::XlibFunction("XGetGeometry"));
  static const auto freeData = reinterpret_cast<decltype(&XFree)>(sys::XlibFunction("XFree"));
  sys::XHandles handles;
  Placement placement;
  if (!sys::XHandlesOf(window, handles)) return placement;
  auto* display = static_cast<Display*>(handles.display);
  Window root = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (queryTree(display, handles.window, &root, &placement.parent, &children, &count) && children) freeData(children);
  unsigned border = 0;
  unsigned depth = 0;
  getGeometry(display, handles.window, &root, &placement.x, &placement.y, &placement.width, &placement.height,
              &border, &depth);
  return placement;
}

TEST(X11HostWindow, AWindowOfTheDisplayIsFoundAndKnownGone) {
  XvfbDisplay display(1280, 1024);
  ASSERT_NE(display.Name(), "") << "Xvfb starts";
  SdlHostWindow window(640, 480);
  X11HostWindow::Outcome outcome = X11HostWindow::Outcome::NotX11;
  std::unique_ptr<X11HostWindow> host = X11HostWindow::Open(window.Xid(), outcome);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(outcome, X11HostWindow::Outcome::Found);
  EXPECT_EQ(host->XWindow(), window.Xid());
  EXPECT_EQ(host->ClientWidth(), 640);
  EXPECT_TRUE(host->Exists());

  LayerLogCapture log;
  window.Destroy();
  EXPECT_FALSE(host->Exists()) << "the server no longer knows it";
  EXPECT_EQ(host->ClientWidth(), 0);
  EXPECT_TRUE(log.Contains("BadWindow")) << "the error is logged, and the program carries on";
  host->Post(1024, 1, 2);
  EXPECT_EQ(host->Send(1024, 1, 2), 0);
  EXPECT_EQ(X11HostWindow::Open(window.Xid(), outcome), nullptr);
  EXPECT_EQ(outcome, X11HostWindow::Outcome::NoWindow);
}

// SDL's dummy driver, or Wayland, has no X window to put the game in.
TEST(X11HostWindow, NoneIsLookedForWhereSdlDrawsElsewhere) {
  XvfbDisplay display(640, 480);
  ASSERT_NE(display.Name(), "") << "Xvfb starts";
  SdlHostWindow window(320, 240);
  const char* const oldDriver = "x11";
  for (const char* driver : {"dummy", "wayland"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    X11HostWindow::Outcome outcome = X11HostWindow::Outcome::Found;
    EXPECT_EQ(X11HostWindow::Open(window.Xid(), outcome), nullptr) << driver;
    EXPECT_EQ(outcome, X11HostWindow::Outcome::NotX11) << driver;
  }
  setenv("SDL_VIDEODRIVER", oldDriver, 1);
}

// The main window goes inside the host's, at its corner and of its size;
// what the host sends it arrives as host messages, and the host's end takes
// it along: the window reports that it is gone and draws no more.
void LiveInsideTheHostWindowUntilItGoes() {
  XvfbDisplay display(1280, 1024);
  ASSERT_NE(display.Name(), "") << "Xvfb starts";
  SdlHostWindow hostWindow(800, 600);
  X11HostWindow::Outcome outcome = X11HostWindow::Outcome::NotX11;
  std::unique_ptr<X11HostWindow> host = X11HostWindow::Open(hostWindow.Xid(), outcome);
  ASSERT_NE(host, nullptr);
  std::unique_ptr<sys::Window> window = sys::CreateMainWindow(host.get());
  ASSERT_NE(window, nullptr);
  auto& native = static_cast<sys::SdlWindow&>(window->Native());
  native.SetPosition(0, 0);
  window->Show();
  const Placement placement = PlacementOf(native.Handle());
  EXPECT_EQ(placement.parent, hostWindow.Xid());
  EXPECT_EQ(std::make_pair(placement.x, placement.y), std::make_pair(0, 0));
  EXPECT_EQ(std::make_pair(placement.width, placement.height), std::make_pair(800u, 600u));

  sys::XHandles handles;
  ASSERT_TRUE(sys::XHandlesOf(native.Handle(), handles));
  std::unique_ptr<X11HostWindow> toGame = X11HostWindow::Open(static_cast<uint32_t>(handles.window), outcome);
  ASSERT_NE(toGame, nullptr) << "the host reaches the game's window";
  toGame->Post(1024, 7, -1);
  const std::vector<InputEvent> read = ReadUntil(native, InputKind::HostMessage);
  ASSERT_FALSE(read.empty());
  const InputEvent& message = read.back();
  EXPECT_EQ(message.kind, InputKind::HostMessage);
  EXPECT_EQ(message.hostCode, 1024u);
  EXPECT_EQ(message.hostFirst, 7u);
  EXPECT_EQ(message.hostSecond, -1);

  LayerLogCapture log;
  hostWindow.Destroy();
  EXPECT_EQ(ReadUntil(native, InputKind::Destroyed).back().kind, InputKind::Destroyed);
  EXPECT_TRUE(log.Contains("The host window has taken the game's window down with it"));
  std::vector<uint32_t> frame(800 * 600, 0x00336699);
  native.ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 800, 600, 800 * 4});
  sys::Picture picture;
  EXPECT_FALSE(native.ReadShownPicture(picture)) << "nothing is drawn into a window that is gone";
  window.reset();
}

// A window its host took down leaves SDL's video open to the end of the
// process, as the program ends with its host; letting it go would wait for
// ever for the window to be hidden. The test runs in a process of its own,
// so that the tests after it open their displays afresh.
TEST(X11HostWindow, TheMainWindowLivesInsideTheHostWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LiveInsideTheHostWindowUntilItGoes();
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
