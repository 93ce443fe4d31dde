#pragma once

class TPlatform;

// Draws what runs in its scope in the 2D drawing state: it opens the state
// when it is closed and closes only what it opened, so code that draws both
// inside a frame's 2D block and outside one leaves the caller's block open.
// Without a platform it does nothing.
class T2dDrawingScope {
 public:
  explicit T2dDrawingScope(TPlatform* platform);
  ~T2dDrawingScope();
  T2dDrawingScope(const T2dDrawingScope&) = delete;
  T2dDrawingScope& operator=(const T2dDrawingScope&) = delete;

  // Whether this scope opened the state (and closes it).
  bool Opened() const { return mOpened; }

 private:
  TPlatform* mPlatform;
  bool mOpened;
};
