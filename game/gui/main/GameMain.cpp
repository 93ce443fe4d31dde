#include "game/gui/main/GameMain.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

#include "app/TAppPlatform.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/main/TGameApp.h"
#include "game/gui/play/PlayInterruption.h"
#include "game/gui/play/TArcadeWindow.h"
#include "game/gui/screens/TCollectableTableWindow.h"
#include "game/gui/screens/TEndLevelTableWindow.h"
#include "game/gui/screens/TFadeInWindows.h"
#include "game/gui/screens/TGameEndWindow.h"
#include "game/gui/screens/THiscore.h"
#include "game/gui/screens/TLoadingScreenWindow.h"
#include "game/gui/screens/TMainMenuWindow.h"
#include "game/gui/screens/TOptionWindow.h"
#include "game/gui/screens/TPauseWindow.h"
#include "game/gui/screens/TSlider.h"
#include "game/gui/screens/TStartScreenWindow.h"
#include "game/gui/screens/TZenMenuWindow.h"
#include "game/gui/sound/TSoundFactory.h"
#include "media/texture/TTexture.h"
#include "platform/file/FileIndex.h"
#include "platform/text/Log.h"
#include "system/window/Window.h"
#include "windows/core/TWindowManager.h"
#include "windows/script/TWindowScript.h"

namespace {

constexpr int32_t kDisplayWidth = 800;
constexpr int32_t kDisplayHeight = 600;
constexpr int32_t kPointSampling = 0;
constexpr int32_t kCursorHotSpot = 1;
constexpr char kMainScript[] = "scripts/mainloop.lua";
constexpr int kExitStarted = 0;
constexpr int kExitNoFirstScreen = 1;

struct TGameWindowType {
  const char* name;
  TWindowCreator creator;
};

// The window kinds of the game, in the order they are registered. Each
// joins with its class: "Slider", "ArcadeWindow", "LoadingScreenWindow",
// "CollectableTableWindow", "EndLevelTableWindow", "OptionWindow",
// "MainMenuWindow", "ZenMenuWindow", "HiscoreWindow", "StartScreenWindow",
// "CreditWindow", "PauseWindow", "FadeInWindow", "GameEndWindow". The
// windows that ask something of the application object are made with the
// parts of it they ask for.
std::array<TGameWindowType, 14> GameWindowTypes(TGameApp& app) {
  const GUI::THiscoreServices hiscores{app, app, app, app};
  return {{
      {"Slider", &GUI::TSlider::Create},
      {"ArcadeWindow", [&app] { return GUI::TArcadeWindow::Create(app, app, app); }},
      {"LoadingScreenWindow", &GUI::TLoadingScreenWindow::Create},
      {"CollectableTableWindow", [&app] { return GUI::TCollectableTableWindow::Create(app, app); }},
      {"EndLevelTableWindow", [&app] { return GUI::TEndLevelTableWindow::Create(app); }},
      {"OptionWindow", [&app] { return GUI::TOptionWindow::Create(app); }},
      {"MainMenuWindow", [&app] { return GUI::TMainMenuWindow::Create(app, app); }},
      {"ZenMenuWindow", [&app] { return GUI::TZenMenuWindow::Create(app); }},
      {"HiscoreWindow", [hiscores] { return GUI::THiscore::Create(hiscores); }},
      {"StartScreenWindow", &GUI::TStartScreenWindow::Create},
      {"CreditWindow", &GUI::TCreditWindow::Create},
      {"PauseWindow", [&app] { return GUI::TPauseWindow::Create(app); }},
      {"FadeInWindow", &GUI::TFadeInWindow::Create},
      {"GameEndWindow", &GUI::TGameEndWindow::Create},
  }};
}

void RegisterGameWindowTypes(TWindowManager& manager, TGameApp& app) {
  for (TGameWindowType& type : GameWindowTypes(app)) manager.AddWindowType(type.name, std::move(type.creator));
}

// The towers are dealt from std::rand(): the setting "randomseed" repeats a
// run's deals, and the seed is logged either way so that any run can be
// played again. A value that is not a plain number is refused.
void SeedTheDeals(const TAppPlatform& platform) {
  auto seed = static_cast<unsigned>(std::time(nullptr));
  const TString setting = platform.GetSetting("randomseed");
  if (!setting.IsEmpty()) {
    const std::string_view text(setting.CStr(), static_cast<size_t>(setting.Length()));
    unsigned given = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), given);
    if (error == std::errc() && end == text.data() + text.size()) {
      seed = given;
    } else {
      LogPrintf("Ignoring randomseed \"%s\": not a number from 0 to %u", setting.CStr(), ~0u);
    }
  }
  LogPrintf("Random seed %u", seed);
  std::srand(seed);
}

// The main script builds the first screen, as a rule through the function it
// returns, which runs the screens as the script host's coroutine and waits
// while each one shows. A main script that is missing or fails, or screens
// that failed before the first one showed (a screen script missing or
// broken), would leave a black window for ever: false, saying which file
// failed and why on standard error and in the log.
bool OpenFirstScreen(TWindowScript& script) {
  if (!FileExists(kMainScript)) {
    LogAndPrintError("Cannot start: \"%s\" is missing", kMainScript);
    return false;
  }
  if (!script.RunScript(kMainScript)) {
    LogAndPrintError("Cannot start: \"%s\" failed: %s", kMainScript, script.GetLastFailure().CStr());
    return false;
  }
  if (script.IsSuspended() || script.GetLastFailure().IsEmpty()) return true;
  LogAndPrintError("Cannot start: the first screen failed: %s", script.GetLastFailure().CStr());
  return false;
}

// Application object, display, window kinds, the first screen, sound and
// cursor, in the order each needs the one before. False when the first
// screen cannot be shown.
bool StartGame(TAppPlatform& platform, const TString& commandLine) {
  SeedTheDeals(platform);
  platform.SetWindowTitle("quorvane");
  TGameApp& app = TGameApp::Instance();
  app.Init(commandLine);
  platform.SetDisplay(kDisplayWidth, kDisplayHeight, app.GetFullScreenOption());
  TWindowManager& manager = *platform.GetWindowManager();
  manager.SetOption(false);
  RegisterGameWindowTypes(manager, app);
  if (!OpenFirstScreen(*manager.GetScript())) return false;
  app.SetSoundFactory(&GUI::TSoundFactory::Instance());
  app.LoadSoundOptions();
  platform.SetTextureFilter(kPointSampling);
  platform.SetCursor(TTexture::GetSimple("cursor/cursor?colorkeyed"), kCursorHotSpot, kCursorHotSpot);
  return true;
}

// Every event but quit is counted by the metrics first and then goes to the
// window manager. A close request lets go of the graphics and ends the game
// by way of quit, so the loop still sees everything that comes before it.
void RunMainLoop(TAppPlatform& platform, TGameApp& app, TWindowManager& manager) {
  TEvent event;
  for (;;) {
    platform.GetEvent(&event);
    if (event.type == kEventQuit) return;
    if (event.type == kEventFullScreen) app.SaveFullScreenOption();
    GUI::InterruptPlay(event, manager);
    if (event.type == kEventClose) {
      GUI::TGraphicRegistry::Instance().Clear();
      platform.GetMainWindow()->PostQuit();
    }
    app.GetMetrics()->Tick();
    manager.HandleEvent(event);
  }
}

// The dialogs go before the records they report to; the application object,
// the sound factory and the graphics registry outlive the platform, so the
// application object lets go of the sound factory here, while both are still
// whole, the factory stops its music and lets go of its sounds while the
// sound manager is there, and the registry lets go of its graphics, whose
// textures the display holds.
void ShutDownGame(TGameApp& app, TWindowManager& manager) {
  while (manager.GetTopModal() && manager.GetTopModal() != manager.GetRootWindow()) manager.PopModal();
  manager.DeletePending();
  app.Shutdown();
  app.SetSoundFactory(nullptr);
  GUI::TSoundFactory::Instance().ReleaseSounds();
  GUI::TGraphicRegistry::Instance().Clear();
}

}  // namespace

int GameMain(TAppPlatform* platform, const char* commandLine) {
  TString commandLineCopy = commandLine;
  const bool started = StartGame(*platform, commandLineCopy);
  TGameApp& app = TGameApp::Instance();
  TWindowManager& manager = *platform->GetWindowManager();
  if (started) RunMainLoop(*platform, app, manager);
  ShutDownGame(app, manager);
  return started ? kExitStarted : kExitNoFirstScreen;
}
