/*
 * Tests the SDL main window: how SDL events become InputEvents and Messages, display loss, the
 * clipboard, message boxes, geometry, shown and lent frames, frame pacing and desktop full screen.
 * Most tests run the SdlWindowTest fixture under SDL's dummy video driver. The SdlWindowOnX tests
 * start an Xvfb display and need the x11 driver. The fixture builds the window through
 * CreateMainWindow and reaches the SDL-specific methods through its native part. The tests that
 * lend pixels pass the fixture's writeGuard mutex as the lock a borrower holds while it writes.
 */
#include "system/window/SdlWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/window/DisplayLoss.h"
#include "system/window/MessageBox.h"
#include "system/window/VirtualKeys.h"
#include "system/window/XlibAccess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeNativeWindow.h"
#include "tests/support/LayerLogCapture.h"
#include "tests/support/OtherXProgram.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using sys::InputEvent;
using sys::InputKind;
using sys::MessageKind;

// The real main window under SDL's dummy video driver.
class SdlWindowTest : public testing::Test {
 protected:
  // The ASSERT ends the test before native is used if creation fails; the cast relies on
  // CreateMainWindow building its native part as an SdlWindow.
  void SetUp() override {
    window = sys::CreateMainWindow();
    ASSERT_NE(window, nullptr);
    native = static_cast<sys::SdlWindow*>(&window->Native());
  }

  // Addressed to this window's SDL id, because Translate ignores events for any other id.
  SDL_Event WindowEvent(SDL_WindowEventID id) const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(native->Handle());
    event.window.event = static_cast<Uint8>(id);
    return event;
  }

  // Collects only this event's inputs into a fresh vector, so each check sees exactly what one
  // event produced.
  std::vector<InputEvent> Translate(const SDL_Event& event) const {
    std::vector<InputEvent> out;
    native->Translate(event, out);
    return out;
  }

  std::unique_ptr<sys::Window> window;
  sys::SdlWindow* native = nullptr;
  std::mutex writeGuard;  // what a borrower of the lent pixels holds while it writes
};

TEST_F(SdlWindowTest, TheMainWindowIsAHiddenFixedVelmartisWindow) {
  SDL_Window* handle = native->Handle();
  EXPECT_STREQ(SDL_GetWindowTitle(handle), "Velmartis");
  int width = 0, height = 0;
  // 480 by 360 is the fixed start size that the frames in later tests are built to match.
  SDL_GetWindowSize(handle, &width, &height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 360);
  Uint32 flags = SDL_GetWindowFlags(handle);
  EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
  window->Show();
  EXPECT_FALSE(SDL_GetWindowFlags(handle) & SDL_WINDOW_HIDDEN);
}

TEST_F(SdlWindowTest, WindowEventsBecomeInput) {
  struct Case {
    SDL_WindowEventID id;
    std::vector<InputKind> expected;
  } cases[] = {
      {SDL_WINDOWEVENT_ENTER, {InputKind::PointerEntered}},
      {SDL_WINDOWEVENT_LEAVE, {InputKind::PointerLeft}},
      {SDL_WINDOWEVENT_FOCUS_GAINED, {InputKind::FocusGained}},
      {SDL_WINDOWEVENT_FOCUS_LOST, {InputKind::FocusLost}},
      {SDL_WINDOWEVENT_MINIMIZED, {InputKind::Minimised}},
      {SDL_WINDOWEVENT_RESTORED, {InputKind::Restored}},
      {SDL_WINDOWEVENT_EXPOSED, {InputKind::Exposed}},
      {SDL_WINDOWEVENT_CLOSE, {InputKind::CloseRequested}},
      {SDL_WINDOWEVENT_MOVED, {}},
  };
  // Each window event must give exactly the listed kinds, in order; a move gives none.
  for (const Case& c : cases) {
    std::vector<InputKind> kinds;
    for (const InputEvent& input : Translate(WindowEvent(c.id))) kinds.push_back(input.kind);
    EXPECT_EQ(kinds, c.expected) << "window event " << c.id;
  }
  SDL_Event other = WindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Shifting the id by 100 makes the event name a window other than this one.
  other.window.windowID += 100;
  EXPECT_TRUE(Translate(other).empty()) << "another window's events are not ours";
}

TEST_F(SdlWindowTest, MouseEventsKeepButtonAndPosition) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // A negative x and a y past the 360-pixel height pass through as they are: positions are not
  // clamped to the window.
  motion.motion.x = -3;
  motion.motion.y = 400;
  std::vector<InputEvent> moved = Translate(motion);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].kind, InputKind::PointerMoved);
  EXPECT_EQ(moved[0].x, -3);
  EXPECT_EQ(moved[0].y, 400);

  struct Case {
    Uint8 sdlButton;
    sys::MouseButton button;
  } cases[] = {{SDL_BUTTON_LEFT, sys::MouseButton::Left},   {SDL_BUTTON_RIGHT, sys::MouseButton::Right},
               {SDL_BUTTON_MIDDLE, sys::MouseButton::Middle}, {SDL_BUTTON_X1, sys::MouseButton::Extra1},
               {SDL_BUTTON_X2, sys::MouseButton::Extra2}};
  for (const Case& c : cases) {
    // Every button is checked both pressed and released, with its position kept.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event press{};
      press.type = type;
      press.button.button = c.sdlButton;
      press.button.x = 7;
      press.button.y = 9;
      std::vector<InputEvent> out = Translate(press);
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0].kind, type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonPressed : InputKind::ButtonReleased);
      EXPECT_EQ(out[0].button, c.button);
      EXPECT_EQ(out[0].x, 7);
      EXPECT_EQ(out[0].y, 9);
    }
  }
}

TEST_F(SdlWindowTest, QuitAndDisplayEventsAreRequestsToTheWindow) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(Translate(quit).size(), 1u);
  // Translate is called afresh for each check and gives the same single input for the same event.
  EXPECT_EQ(Translate(quit)[0].kind, InputKind::CloseRequested);
  SDL_Event display{};
  display.type = SDL_DISPLAYEVENT;
  ASSERT_EQ(Translate(display).size(), 1u);
  EXPECT_EQ(Translate(display)[0].kind, InputKind::DisplayChanged);
}

// The close is handed to the procedure, while the key and the text stay queued for TakeMessage.
TEST_F(SdlWindowTest, PushedEventsReachTheProcedureAndThePump) {
  std::vector<MessageKind> delivered;
  window->SetProcedure([&](const sys::Message& message) {
    delivered.push_back(message.kind);
    return true;
  });
  SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_PushEvent(&close);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The UTF-8 bytes of U+00E9, which must come out as the one-byte character code 0xE9.
  std::strcpy(text.text.text, "\xC3\xA9");
  SDL_PushEvent(&text);

  // Events are already pushed, so the wait must return long before its 1000 ms limit.
  window->WaitForInput(1000);  // returns at once: input is waiting
  std::vector<sys::Message> taken;
  sys::Message message;
  while (window->TakeMessage(message)) taken.push_back(message);
  // Only the close request reached the procedure; it answered true.
  EXPECT_EQ(delivered, std::vector<MessageKind>{MessageKind::CloseRequest});
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].kind, MessageKind::KeyDown);
  EXPECT_EQ(taken[0].code, sys::vk::kEscape);
  EXPECT_EQ(taken[1].kind, MessageKind::Character);
  // The escape key gives a KeyDown with the virtual key and also a Character with code 27.
  EXPECT_EQ(taken[1].code, 27u);
  EXPECT_EQ(taken[2].code, 0xE9u);
}

// Xlib may report a broken display more than once; the game is asked to
// close once, and only when the window next reads its input.
TEST_F(SdlWindowTest, ALostDisplayIsReadOnceAsACloseRequest) {
  std::vector<MessageKind> delivered;
  window->SetProcedure([&](const sys::Message& message) {
    delivered.push_back(message.kind);
    return true;
  });
  LayerLogCapture log;
  // Noted twice, like a display that is reported broken more than once.
  sys::NoteDisplayLost();
  sys::NoteDisplayLost();
  // Noting the loss delivers nothing yet; the request waits until the window next reads its input.
  EXPECT_TRUE(delivered.empty());
  sys::Message message;
  // Draining the queue is where the loss turns into the single CloseRequest and the single log
  // line.
  while (window->TakeMessage(message)) {
  }
  EXPECT_EQ(delivered, std::vector<MessageKind>{MessageKind::CloseRequest});
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"The display has gone away: the game closes"});
  delivered.clear();
  // A second drain delivers nothing: the request is not repeated.
  while (window->TakeMessage(message)) {
  }
  // A loss noted after the request went out delivers nothing more and logs nothing more.
  sys::NoteDisplayLost();
  while (window->TakeMessage(message)) {
  }
  EXPECT_TRUE(delivered.empty()) << "one loss, one request";
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(sys::IsDisplayLost()) << "the window is left to the end of the process";
  // Watching a window afresh clears the lost state.
  sys::WatchForDisplayLoss(native->Handle());
  EXPECT_FALSE(sys::IsDisplayLost()) << "a window watched afresh is taken down again";
}

// SetClipboardText takes Windows-1252 bytes and the SDL clipboard holds UTF-8: 0xE9 becomes C3 A9,
// 0x80 becomes E2 82 AC, and the ASCII stays as it is.
TEST_F(SdlWindowTest, ClipboardTextRoundTripsInWindows1252) {
  ASSERT_TRUE(window->SetClipboardText("caf\xE9 \x80 100%"));
  char* utf8 = SDL_GetClipboardText();
  EXPECT_STREQ(utf8, "caf\xC3\xA9 \xE2\x82\xAC 100%");
  SDL_free(utf8);
  // Reading converts back to the same Windows-1252 bytes.
  EXPECT_EQ(window->GetClipboardText(), "caf\xE9 \x80 100%");
}

TEST_F(SdlWindowTest, WithoutADisplayMessageBoxesAreLoggedAndAnsweredAtOnce) {
  LayerLogCapture log;
  // One box with an owner window and one without; under the dummy driver both are logged as title
  // and text, and the calls return without waiting for an answer.
  sys::ShowMessageBox("Error", "Failed to initialize window.", sys::MessageBoxIcon::Error, window.get());
  sys::ShowMessageBox("Reconfiguring", "Press OK to continue.", sys::MessageBoxIcon::Warning);
  EXPECT_TRUE(log.Contains("Message box \"Error\": Failed to initialize window."));
  EXPECT_TRUE(log.Contains("Message box \"Reconfiguring\": Press OK to continue."));
}

// With a FakeNativeWindow the box goes to the native window as "title|text", its Windows-1252 text
// turned into UTF-8 (0xE9 to C3 A9, 0xE0 to C3 A0).
TEST(MessageBox, AnOwnedBoxIsShownByItsWindowInUtf8) {
  auto native = std::make_unique<FakeNativeWindow>();
  FakeNativeWindow* desktop = native.get();
  sys::Window window(std::move(native));
  LayerLogCapture log;
  sys::ShowMessageBox("Erreur", "D\xE9j\xE0 lanc\xE9", sys::MessageBoxIcon::None, &window);
  EXPECT_EQ(desktop->messageBoxes, std::vector<std::string>{"Erreur|D\xC3\xA9j\xC3\xA0 lanc\xC3\xA9"});
  EXPECT_TRUE(log.Lines().empty()) << "a shown box is not logged";
}

TEST_F(SdlWindowTest, ReportsItsGeometryOnTheDesktop) {
  int32_t width = 0, height = 0;
  native->GetClientSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(480, 360));
  // SetClientSize takes effect at once in what GetClientSize reports.
  native->SetClientSize(800, 600);
  native->GetClientSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(800, 600));
  native->GetDesktopSize(width, height);
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  // The desktop size is the bounds of display 0.
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(display.w, display.h));
  sys::PixelRect work = native->GetWorkArea();
  // The work area lies within the display: wider than nothing, no wider than the display.
  EXPECT_LE(work.right - work.left, display.w);
  EXPECT_GT(work.right - work.left, 0);

  native->SetPosition(30, 40);
  int32_t x = 0, y = 0;
  native->GetPosition(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(30, 40));
  native->GetClientOrigin(x, y);
  // The client origin is at or right of and below the window's position, since a frame may add
  // borders.
  EXPECT_GE(x, 30);
  EXPECT_GE(y, 40);
}

TEST_F(SdlWindowTest, ShowsFramesAtTheirSizeAndReadsThemBack) {
  sys::Picture picture;
  // Before any frame has been shown there is no picture to read.
  EXPECT_FALSE(native->ReadShownPicture(picture));
  std::vector<uint32_t> frame(480 * 360, 0x00336699);
  // Index 479 is the last pixel of the first row.
  frame[479] = 0x00FFFFFF;
  native->ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 480, 360, 480 * 4});
  ASSERT_TRUE(native->ReadShownPicture(picture));
  ASSERT_EQ(picture.width, 480);
  ASSERT_EQ(picture.height, 360);
  // The picture reads with its top byte set to 0xFF, whatever the frame held there.
  EXPECT_EQ(picture.At(0, 0), 0xFF336699u);
  EXPECT_EQ(picture.At(479, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture.At(479, 359), 0xFF336699u);
}

// The surface's pixels hold the frame as given, its unused top byte too, and
// what is drawn into them is what the window shows next.
TEST_F(SdlWindowTest, LentPixelsHoldTheShownFrameAndShowWhatIsDrawnIntoThem) {
  std::vector<uint32_t> frame(480 * 360, 0x00336699);
  // Index 481 is the pixel at (1, 1); its top byte 0xAB must survive in the lent pixels.
  frame[481] = 0xAB112233;
  native->ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 480, 360, 480 * 4});
  int32_t pitch = 0;
  // Only the size of the frame last shown is lent.
  EXPECT_EQ(native->LendPixels(400, 300, pitch, nullptr, writeGuard), nullptr) << "another size";
  uint8_t* pixels = native->LendPixels(480, 360, pitch, nullptr, writeGuard);
  ASSERT_NE(pixels, nullptr);
  // Rows may be padded past 480 * 4 bytes, so each row is compared separately at a stride of
  // pitch.
  ASSERT_GE(pitch, 480 * 4);
  for (int32_t y = 0; y < 360; ++y) {
    ASSERT_EQ(std::memcmp(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), &frame[480 * y], 480 * 4), 0)
        << y;
  }
  const uint32_t drawn = 0x00FEDCBA;
  // Writes the pixel at column 5 of row 7: 7 * pitch + 5 * 4 bytes in.
  std::memcpy(pixels + 7 * static_cast<size_t>(pitch) + 5 * 4, &drawn, 4);
  // Shows what was drawn into the lent pixels, with no new frame given.
  ASSERT_TRUE(native->ShowLentPixels());
  sys::Picture picture;
  ASSERT_TRUE(native->ReadShownPicture(picture));
  EXPECT_EQ(picture.At(5, 7), 0xFFFEDCBAu);
  EXPECT_EQ(picture.At(1, 1), 0xFF112233u);
  native->ReturnPixels();
  // Once the pixels are returned, there is nothing lent to show.
  EXPECT_FALSE(native->ShowLentPixels());
}

TEST_F(SdlWindowTest, LentPixelsAreRefusedOnceTheWindowChangedSize) {
  std::vector<uint32_t> frame(480 * 360, 0x00336699);
  native->ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 480, 360, 480 * 4});
  int32_t pitch = 0;
  ASSERT_NE(native->LendPixels(480, 360, pitch, nullptr, writeGuard), nullptr);
  // A size change after lending makes showing the lent pixels fail.
  native->SetClientSize(320, 240);
  EXPECT_FALSE(native->ShowLentPixels());
}

TEST_F(SdlWindowTest, AFittedFrameLendsNoPixels) {
  native->Show();
  // On the desktop-sized full screen the 480 by 360 frame is fitted to the screen, and such a
  // frame lends nothing.
  native->SetDesktopFullScreen(true);
  ASSERT_TRUE(native->IsDesktopFullScreen());
  std::vector<uint32_t> frame(480 * 360, 0x00336699);
  native->ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 480, 360, 480 * 4});
  int32_t pitch = 0;
  EXPECT_EQ(native->LendPixels(480, 360, pitch, nullptr, writeGuard), nullptr);
}

TEST_F(SdlWindowTest, AClosingWindowAsksForItsLentPixelsBack) {
  std::vector<uint32_t> frame(480 * 360, 0x00336699);
  native->ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 480, 360, 480 * 4});
  int givenBack = 0;
  int32_t pitch = 0;
  // The callback counts each time the window asks for its pixels back: once when a new frame is
  // copied in, and once when the window is destroyed.
  ASSERT_NE(native->LendPixels(480, 360, pitch, [&] { ++givenBack; }, writeGuard), nullptr);
  native->ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 480, 360, 480 * 4});
  EXPECT_EQ(givenBack, 1) << "a frame copied in";
  ASSERT_NE(native->LendPixels(480, 360, pitch, [&] { ++givenBack; }, writeGuard), nullptr);
  window.reset();
  EXPECT_EQ(givenBack, 2);
}

// The window shows its surface itself, with no renderer that waits for the
// display: it spaces the frames to the display's rate on the tick tests fake.
TEST_F(SdlWindowTest, FramesAreShownAtMostAtTheDisplaysRefreshRate) {
  // The FakeClock drives the window's tick; one second is stepped through 1 ms at a time.
  FakeClock clock;
  std::vector<uint32_t> frame(480 * 360, 0x00336699);
  const sys::FrameView view{reinterpret_cast<const uint8_t*>(frame.data()), 480, 360, 480 * 4};
  int shown = 0;
  for (int passed = 0; passed < 1000; ++passed) {
    if (native->TimeUntilFrame() == 0) {
      native->ShowFrame(view);
      ++shown;
    }
    clock.Advance(1);
  }
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
  // The expected count is the display's rate, or 60 when SDL reports 0 Hz.
  EXPECT_EQ(shown, mode.refresh_rate > 0 ? mode.refresh_rate : 60);
}

TEST_F(SdlWindowTest, DesktopFullScreenFitsTheFrameAndMapsThePointer) {
  native->Show();
  native->SetDesktopFullScreen(true);
  ASSERT_TRUE(native->IsDesktopFullScreen());
  int32_t width = 0, height = 0, desktopWidth = 0, desktopHeight = 0;
  native->GetClientSize(width, height);
  native->GetDesktopSize(desktopWidth, desktopHeight);
  ASSERT_EQ(std::make_pair(width, height), std::make_pair(desktopWidth, desktopHeight));

  // A frame half as wide as it is high sits in the middle between bars.
  int32_t frameHeight = height;
  // With a 1024 by 768 desktop, for example, the frame is 384 by 768 and is centred, with
  // 320-pixel black bars on either side.
  int32_t frameWidth = height / 2;
  std::vector<uint32_t> frame(static_cast<size_t>(frameWidth * frameHeight), 0x00FF0000);
  auto* pixels = reinterpret_cast<const uint8_t*>(frame.data());
  native->ShowFrame(sys::FrameView{pixels, frameWidth, frameHeight, frameWidth * 4});
  sys::Picture picture;
  ASSERT_TRUE(native->ReadShownPicture(picture));
  // The left and right edges of the middle row are bar, opaque black; the centre is the frame's
  // red made opaque.
  EXPECT_EQ(picture.At(0, height / 2), 0xFF000000u);
  EXPECT_EQ(picture.At(width / 2, height / 2), 0xFFFF0000u);
  EXPECT_EQ(picture.At(width - 1, height / 2), 0xFF000000u);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(native->Handle());
  motion.motion.x = 0;
  // A pointer in the left bar maps to the frame's column 0; the row is scaled into frame
  // coordinates.
  motion.motion.y = height / 2;
  std::vector<InputEvent> input = Translate(motion);
  ASSERT_EQ(input.size(), 1u);
  EXPECT_EQ(std::make_pair(input[0].x, input[0].y), std::make_pair(0, frameHeight / 2));
  // While fitted, the client size reports the frame's size, not the desktop's.
  native->GetClientSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(frameWidth, frameHeight));

  native->SetDesktopFullScreen(false);
  EXPECT_FALSE(native->IsDesktopFullScreen());
  native->GetClientSize(width, height);
  // Leaving full screen stops reporting the frame's size.
  EXPECT_NE(std::make_pair(width, height), std::make_pair(frameWidth, frameHeight));
}

// Without a window manager nobody carries the switch to the desktop full
// screen out: the window keeps its size while SDL counts it, and makes its
// surface, as large as the desktop. The frame is fitted into what the window
// shows, and the pointer is mapped through that fit.
TEST(SdlWindowOnX, AFullScreenSwitchNoWindowManagerCarriedOutFitsTheFrameToTheWindow) {
  // An empty display name means Xvfb did not start.
  XvfbDisplay display(1280, 1024);
  ASSERT_NE(display.Name(), "") << "Xvfb starts";
  std::unique_ptr<sys::Window> window = sys::CreateMainWindow();
  ASSERT_NE(window, nullptr);
  // Only the x11 driver shows the behaviour under test, so any other driver ends the test.
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  auto* native = static_cast<sys::SdlWindow*>(&window->Native());
  native->SetClientSize(800, 600);
  native->Show();
  native->SetDesktopFullScreen(true);
  ASSERT_TRUE(native->IsDesktopFullScreen());

  std::vector<uint32_t> frame(800 * 600, 0x00336699);
  frame[799] = 0x00FF0000;          // top right
  frame[800 * 599] = 0x0000FF00;    // bottom left
  frame[800 * 600 - 1] = 0x000000FF;  // bottom right
  native->ShowFrame(sys::FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 800, 600, 800 * 4});
  sys::Picture picture;
  ASSERT_TRUE(native->ReadShownPicture(picture));
  // The picture has the window's 800 by 600 size, not the 1280 by 1024 of the desktop.
  EXPECT_EQ(std::make_pair(picture.width, picture.height), std::make_pair(800, 600)) << "what the window shows";
  // Reading the corners is guarded, so a smaller picture fails only the size check above.
  if (picture.width >= 800 && picture.height >= 600) {
    EXPECT_EQ(picture.At(0, 0), 0xFF336699u);
    EXPECT_EQ(picture.At(799, 0), 0xFFFF0000u) << "the right edge is seen";
    EXPECT_EQ(picture.At(0, 599), 0xFF00FF00u) << "the bottom edge is seen";
    EXPECT_EQ(picture.At(799, 599), 0xFF0000FFu);
  }

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(native->Handle());
  motion.motion.x = 799;
  motion.motion.y = 599;
  std::vector<InputEvent> input;
  native->Translate(motion, input);
  ASSERT_EQ(input.size(), 1u);
  // Without scaling, the window's bottom-right pixel maps to the frame's bottom-right pixel.
  EXPECT_EQ(std::make_pair(input[0].x, input[0].y), std::make_pair(799, 599))
      << "the window's bottom-right pixel is the frame's";
}

// How a close request reaches the window; the thread that still sends it, if any.
struct CloseOnX {
  // Names the case in the scoped trace.
  const char* where;
  // Sends or arranges the close; returns the thread still sending it, or an empty thread when the
  // close is already in place.
  std::function<std::thread()> ask;
};

// The wait for input reads nothing, over X, but ends as soon as anything has
// come for the window, wherever it waits: the pass after it reads a close
// that another program asked for.
TEST(SdlWindowOnX, TheWaitForInputEndsWhenACloseComesWhereverItWaits) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kPatience = std::chrono::seconds(20);  // far longer than a wait that ends
  XvfbDisplay display(640, 480);
  ASSERT_NE(display.Name(), "") << "Xvfb starts";
  std::unique_ptr<sys::Window> window = sys::CreateMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  auto& native = static_cast<sys::SdlWindow&>(window->Native());
  sys::XHandles handles;
  // XHandlesOf gives the X display and window behind the SDL window; the other program needs the
  // window to address its close.
  ASSERT_TRUE(sys::XHandlesOf(native.Handle(), handles));
  // A separate X connection, so the close comes from another client, as a window manager's would.
  OtherXProgram other;
  ASSERT_TRUE(other.Connected());

  const std::vector<CloseOnX> cases = {
      {"it arrives while the window waits",
       [&] {
         // The 50 ms delay makes the close arrive after the loop has started waiting.
         return std::thread([&] {
           std::this_thread::sleep_for(std::chrono::milliseconds(50));
           other.AskToClose(handles.window);
         });
       }},
      {"it is on the connection, unread",
       [&] {
         // Sent without a sync, so it sits on the connection, unread.
         other.AskToClose(handles.window);
         return std::thread();
       }},
      {"Xlib read it while it waited for a reply",
       [&] {
         other.AskToClose(handles.window);
         // The sync's round trip to the server is where Xlib reads the close, so it lies in Xlib's
         // own queue rather than on the connection.
         SyncXDisplay(handles.display);
         return std::thread();
       }},
      {"it is in SDL's queue",
       [&] {
         SDL_Event close{};
         close.type = SDL_WINDOWEVENT;
         close.window.windowID = SDL_GetWindowID(native.Handle());
         close.window.event = SDL_WINDOWEVENT_CLOSE;
         // Pushed straight into SDL's queue, with X not involved.
         SDL_PushEvent(&close);
         return std::thread();
       }},
  };
  for (const CloseOnX& closeCase : cases) {
    SCOPED_TRACE(closeCase.where);
    std::vector<InputEvent> read;
    // Syncing and then reading first clears whatever earlier cases or the server left, so each
    // case starts with nothing pending.
    SyncXDisplay(handles.display);
    native.ReadInput(read);  // all the server sent before
    const Clock::time_point start = Clock::now();
    std::thread sender = closeCase.ask();
    bool closed = false;
    while (!closed && Clock::now() - start < kPatience) {
      // The wait lasts as long as the whole patience, so only arriving input can end it early; it
      // reads nothing, and ReadInput does the reading.
      native.WaitForInput(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count());
      read.clear();
      native.ReadInput(read);
      // The loop goes on only if the wait ended for input other than the close.
      closed = std::any_of(read.begin(), read.end(),
                           [](const InputEvent& input) { return input.kind == InputKind::CloseRequested; });
    }
    const Clock::duration waited = Clock::now() - start;
    // Joined before the next case, so no close from this case can arrive during the next one.
    if (sender.joinable()) sender.join();
    EXPECT_TRUE(closed) << "the pass after the wait reads the close";
    // A wait shorter than the patience shows the close ended it, rather than the time limit.
    EXPECT_LT(waited, kPatience) << "the wait ended when the close came";
  }
}

}  // namespace
