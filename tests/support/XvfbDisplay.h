#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

// A real X display of the test's own, with no window manager on it: an Xvfb
// server on a display number it picks itself (so tests that run at once do
// not meet), ended with the object. While it lives, SDL's video opens on it
// with its X driver; the environment is put back afterwards.
class XvfbDisplay {
 public:
  XvfbDisplay(int32_t width, int32_t height);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":n"; empty when Xvfb could not be started.
  const std::string& Name() const { return mName; }

 private:
  void Start(int32_t width, int32_t height);
  void PointSdlAtIt();
  void EndServer(int signal);

  pid_t mPid = -1;
  std::string mName;
  std::optional<std::string> mOldDriver;
  std::optional<std::string> mOldDisplay;
};
