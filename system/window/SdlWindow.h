#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "system/window/FrameFit.h"
#include "system/window/FramePacer.h"
#include "system/window/NativeWindow.h"
#include "system/window/Window.h"
#include "system/window/XChildWindow.h"

namespace sys {

// The main window on the desktop, over SDL. SDL is used from the main thread
// only. The video subsystem stays open while a window lives; SDL's own
// signal handling is off, so SIGINT and SIGTERM reach the window layer. A
// display that goes away is read as a close request.
class SdlWindow final : public NativeWindow {
 public:
  // A hidden window of that client size, not resizable by the user; null
  // with a log line when the desktop refuses it.
  static std::unique_ptr<SdlWindow> Create(const std::string& titleUtf8, int32_t width, int32_t height);
  // The same window, made the child of the X window `parent` of another
  // program, at its top-left corner and of its client size: the game runs
  // inside it. Its messages to the window and the window's end (the parent
  // taking it down) are read as input; drawing stops once it is gone. Null
  // with a log line when SDL does not draw through X or the parent is gone.
  static std::unique_ptr<SdlWindow> CreateChild(const std::string& titleUtf8, unsigned long parent);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void ReadInput(std::vector<InputEvent>& out) override;
  void WaitForInput(uint32_t milliseconds) override;
  void SetTitle(const std::string& utf8) override;
  void Show() override;
  void Raise() override;
  void TakeFocus() override;
  void SetMouseCapture(bool on) override;
  void ShowCursor(bool visible) override;
  void WarpCursor(int32_t x, int32_t y) override;
  bool SetClipboard(const std::string& utf8) override;
  bool GetClipboard(std::string& utf8) override;
  bool ShowMessageBox(const std::string& titleUtf8, const std::string& textUtf8,
                      MessageBoxIcon icon) override;
  void GetClientSize(int32_t& width, int32_t& height) const override;
  void SetClientSize(int32_t width, int32_t height) override;
  void GetPosition(int32_t& x, int32_t& y) const override;
  void SetPosition(int32_t x, int32_t y) override;
  void GetClientOrigin(int32_t& x, int32_t& y) const override;
  void GetDesktopSize(int32_t& width, int32_t& height) const override;
  PixelRect GetWorkArea() const override;
  void SetDesktopFullScreen(bool on) override;
  bool IsDesktopFullScreen() const override;
  void SetAlwaysOnTop(bool on) override;
  void ShowFrame(const FrameView& frame) override;
  bool ReadShownPicture(Picture& out) const override;
  uint8_t* LendPixels(int32_t width, int32_t height, int32_t& pitch, std::function<void()> giveBack,
                      std::mutex& writeGuard) override;
  bool ShowLentPixels() override;
  void ReturnPixels() override;
  uint32_t TimeUntilFrame() const override;

  SDL_Window* Handle() const { return mWindow; }
  // Turns one SDL event into what the layer reads; events of other windows
  // and kinds the layer does not use add nothing.
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out) const;

 private:
  // What the geometry readers report, refreshed on the main thread.
  struct Geometry {
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t borderLeft = 0;
    int32_t borderTop = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    bool fullScreen = false;
  };

  explicit SdlWindow(SDL_Window* window);
  void ReadXEvent(const SDL_Event& event, std::vector<InputEvent>& out);
  void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out) const;
  void RefreshGeometry();
  Geometry ReadGeometry() const;
  // Client positions to frame pixels while a fitted frame is shown.
  void MapPointer(InputEvent& input) const;
  void ForgetFittedFrame();
  void SettleShownArea(const SDL_Surface& surface);
  void ReadRefreshRate();
  void NoteFrameShown();
  // Tells the borrower of the lent pixels to stop using them.
  void GiveBackPixels();

  SDL_Window* mWindow;
  void* mXDisplay = nullptr;  // the Display SDL draws the window through, if it draws through X
  mutable std::mutex mGeometryMutex;
  Geometry mGeometry;
  FrameFit mFit;
  bool mFrameShown = false;
  bool mFrameFitted = false;  // the last frame was shown on the desktop full screen
  // The fitted frame's size, which the client area reports; guarded by
  // mGeometryMutex.
  int32_t mFittedWidth = 0;
  int32_t mFittedHeight = 0;
  // The part of the window's surface that the window shows, from the top-left
  // corner: the last frame was fitted into it.
  int32_t mShownWidth = 0;
  int32_t mShownHeight = 0;
  std::vector<uint32_t> mStaging;  // the fitted frame, for window surfaces of other formats
  // The window's surface while its pixels are lent, with what the borrower
  // asked to be told before they go. SDL frees a surface it remade only
  // within SDL_GetWindowSurface, which is not called while they are lent.
  SDL_Surface* mLent = nullptr;
  std::function<void()> mGiveBack;
  std::mutex* mLentWriteGuard = nullptr;
  FramePacer mPacer;
  // Whether SDL shows the frames through a renderer that waits for the
  // display's vertical retrace (only when the user asks SDL for it with
  // SDL_RENDER_VSYNC): then nothing else needs to wait. The program does not
  // ask for it: a wait inside the present holds the main thread for up to a
  // refresh, and the timed tasks that step the rules every 10 ms would then
  // step only once a frame. Known once the first frame was shown.
  bool mPresentationKnown = false;
  bool mPresentationWaits = false;
  // Inside another program's X window: the window's place there, and whether
  // the parent took it down.
  std::optional<XChildWindow> mXChild;
  bool mXChildGone = false;
};

// Opens SDL's video subsystem (counted: each open needs one close), with
// SDL's signal handling off. False with a log line when it cannot.
bool OpenSdlVideo();
void CloseSdlVideo();
// Shows an SDL message box; false when there is no display to show it on.
bool ShowSdlMessageBox(SDL_Window* owner, const std::string& titleUtf8, const std::string& textUtf8,
                       MessageBoxIcon icon);

constexpr char kMainWindowTitle[] = "Velmartis";
constexpr int32_t kMainWindowWidth = 480;
constexpr int32_t kMainWindowHeight = 360;

// The desktop's side of the main window: an SDL window of that client size,
// or, when `host` is a window of the X display, its child (CreateChild).
std::unique_ptr<SdlWindow> CreateSdlMainWindow(const HostWindow* host, const std::string& titleUtf8,
                                               int32_t width, int32_t height);

// The program's main window: hidden until shown, with the given client size
// and Windows-1252 caption; null with a log line when it cannot be made.
// `host` is the window that embeds the game, if any; a host that is a window
// of the X display holds the main window as its child, of its client size.
std::unique_ptr<Window> CreateMainWindow(HostWindow* host = nullptr,
                                         const std::string& title = kMainWindowTitle,
                                         int32_t width = kMainWindowWidth,
                                         int32_t height = kMainWindowHeight);

}  // namespace sys
