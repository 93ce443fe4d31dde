#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/gamehost/HostTexts.h"

// The host's window on the X display: a strip of its own along the top, and
// below it the area the game runs in, a child window whose XID the game is
// given. It reads the game's messages to that area and sends the host's to
// the game's window, the area's child, as X client messages of the game's
// own type (system/window/XHostProtocol.h).
class GameHostWindow {
 public:
  static constexpr int kAreaWidth = 800;
  static constexpr int kAreaHeight = 600;
  static constexpr int kStripHeight = 40;

  struct Event {
    enum class Kind : uint8_t { Nothing, Text, Echo, Close, Command };
    Kind kind = Kind::Nothing;
    std::string text;     // Text: an event text, whole
    uint32_t number = 0;  // Echo: its token; Command: the host command a key asks for
  };

  // Null, with `error` saying why, when there is no X display.
  static std::unique_ptr<GameHostWindow> Open(std::string& error);
  ~GameHostWindow();
  GameHostWindow(const GameHostWindow&) = delete;
  GameHostWindow& operator=(const GameHostWindow&) = delete;

  unsigned long GameArea() const { return mArea; }
  // The connection's file, readable when events wait.
  int Connection() const;
  // The next event of the display that means something to the host; false
  // when none waits.
  bool Next(Event& out);

  // Each false when the game has no window (yet, or any more).
  bool SendCommand(uint32_t command);
  // Asks the game to send `token` straight back: it comes back once the game
  // has handled everything sent before it.
  bool SendEcho(uint32_t token);
  // What a close box asks of a window.
  bool AskGameToClose();
  // Destroys the area, and the game's window with it.
  void DestroyGameArea();
  void ShowLastText(const std::string& text);

 private:
  GameHostWindow(void* display, unsigned long frame, unsigned long area);
  unsigned long GameWindow() const;
  bool SendToGame(unsigned long type, long first, long second);
  bool Translate(const void* xevent, Event& out);
  void DrawStrip();

  void* mDisplay;  // the Display
  unsigned long mFrame;  // the top-level window
  unsigned long mArea;   // the game's area, 0 once destroyed
  unsigned long mMessageType = 0;
  unsigned long mProtocols = 0;
  unsigned long mDeleteWindow = 0;
  HostTextReader mTexts;
  std::string mLastText;
};
