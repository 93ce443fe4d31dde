// A host program on the X display: opens a window with a strip of its own
// above the area the game runs in, starts the game in that area
// ("-msn -wnd=0x<the area's XID>") and prints every event text the game
// tells it, each on its own line. Keys and the steps of its command line send
// the host commands; closing the window closes the game.
//
//   gamehost PROGRAM_FOLDER [STEP...]
//
// PROGRAM_FOLDER holds the program "quorvane" and its data folder; the steps
// are listed in tools/gamehost/HostSteps.h. Exits with the game's status.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/gamehost/GameHostWindow.h"
#include "tools/gamehost/GameProcess.h"
#include "tools/gamehost/HostSession.h"
#include "tools/gamehost/HostSteps.h"

namespace {

constexpr int kUsageError = 2;
constexpr char kGameProgram[] = "quorvane";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gamehost PROGRAM_FOLDER [STEP...]\n");
    return kUsageError;
  }
  std::string error;
  std::optional<std::vector<HostStep>> steps = ParseHostSteps(std::vector<std::string>(argv + 2, argv + argc), error);
  if (!steps) {
    std::fprintf(stderr, "gamehost: %s\n", error.c_str());
    return kUsageError;
  }
  std::unique_ptr<GameHostWindow> window = GameHostWindow::Open(error);
  if (!window) {
    std::fprintf(stderr, "gamehost: %s\n", error.c_str());
    return kUsageError;
  }
  char handle[32];
  std::snprintf(handle, sizeof handle, "-wnd=0x%lx", window->GameArea());
  std::fprintf(stderr, "gamehost: the game runs in window 0x%lx\n", window->GameArea());
  const std::string program = std::string(argv[1]) + "/" + kGameProgram;
  GameProcess game;
  if (!game.Start(program, {kGameProgram, "-msn", handle})) {
    std::fprintf(stderr, "gamehost: cannot start %s\n", program.c_str());
    return kUsageError;
  }
  return HostSession(*window, game, std::move(*steps)).Run();
}
