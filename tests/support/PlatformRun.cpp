/*
 * Runs the real framework with a fake native window and a display adapter chosen by the test, and
 * hands the test's body the platform and that window in place of a game main. The body and window
 * pass through file globals because RunFramework takes a plain function pointer. After the run,
 * the globals and both sources are cleared and the working folder is restored.
 */
#include "tests/support/PlatformRun.h"

#include <memory>

#include "app/DisplayAdapterSource.h"
#include "app/RunFramework.h"
#include "app/TAppPlatform.h"
#include "system/os/Paths.h"
#include "system/window/NativeWindowSource.h"
#include "tests/support/FakeDisplayHandler.h"
#include "tests/support/FakeNativeWindow.h"
#include "tests/support/FakeSoundManager.h"

namespace {

const PlatformBody* gBody = nullptr;
FakeNativeWindow* gDesktop = nullptr;

int BodyAsGameMain(TAppPlatform* platform, const char*) {
  (*gBody)(*platform, *gDesktop);
  return 0;
}

}  // namespace

int RunPlatform(const std::string& commandLine, const PlatformBody& body, FakeClock* clock,
                std::shared_ptr<sys::gfx::Adapter> adapter) {
  std::string folder = sys::CurrentFolder();
  gBody = &body;
  // The adapter is captured by value, so the source keeps it alive for the whole run.
  SetDisplayAdapterSource([adapter] { return adapter; });
  SetNativeWindowSource([clock] {
    auto desktop = std::make_unique<FakeNativeWindow>(clock);
    // Ownership of the window goes to the framework; only this raw pointer is kept for the body.
    gDesktop = desktop.get();
    return desktop;
  });
  int exitCode = RunFramework(commandLine.c_str(), BodyAsGameMain, false);
  SetNativeWindowSource(nullptr);
  SetDisplayAdapterSource(nullptr);
  gBody = nullptr;
  gDesktop = nullptr;
  // The run may change the working folder, so the saved one is put back before the next test.
  sys::SetCurrentFolder(folder);
  return exitCode;
}

FakeDisplayHandler* InstallDisplay(TAppPlatform& platform, CallJournal* journal) {
  auto display = std::make_unique<FakeDisplayHandler>(journal);
  FakeDisplayHandler* watched = display.get();
  // The platform now owns the handler; the returned pointer stays usable only while the platform
  // keeps it.
  platform.SetDisplayHandler(std::move(display));
  return watched;
}

FakeSoundManager* InstallSound(TAppPlatform& platform, CallJournal* journal) {
  auto sound = std::make_unique<FakeSoundManager>(journal);
  FakeSoundManager* watched = sound.get();
  platform.SetSoundManager(std::move(sound));
  return watched;
}
