#pragma once

// Another program's connection to the X display that DISPLAY names (a
// test's own Xvfb), which does to the program's windows what a window
// manager would.
class OtherXProgram {
 public:
  OtherXProgram();
  ~OtherXProgram();
  OtherXProgram(const OtherXProgram&) = delete;
  OtherXProgram& operator=(const OtherXProgram&) = delete;

  bool Connected() const { return mDisplay != nullptr; }
  // Sends the window what a click on its close box sends; back once the
  // server has passed it on.
  void AskToClose(unsigned long window);

 private:
  void* mDisplay;  // the Display
};

// A round trip on `display` (a Display*): what the server sent before it is
// read into Xlib's queue, none of it handed out.
void SyncXDisplay(void* display);
