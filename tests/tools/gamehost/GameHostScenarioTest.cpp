// The game inside tools/gamehost, on an X display of the test's own: the
// programs of this build, each in its own process, the game over a private
// copy of its program folder (inside a host it keeps its records there).
// Each step waits on what the game tells or does, with bounds far beyond
// what a busy machine needs; the only real waits are those that let a
// second of wall time pass.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/XvfbDisplay.h"

extern char** environ;

namespace {

constexpr auto kPatience = std::chrono::minutes(5);
constexpr auto kPollPause = std::chrono::milliseconds(50);
constexpr char kGameReady[] = "GameReady(\"<data><mode>quorvane_webjourney</mode></data>\")";
constexpr char kSessionReady[] = "SessionReady(\"<data></data>\")";
constexpr char kHostLost[] = "Error: mExternalWindowParent is lost, exiting!";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not end in time
  std::string output;
  std::string errors;
};

// A program of this build, started in a process group of its own (so that
// the game a host starts goes with it should it hang) and waited for.
ProgramRun RunProgram(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                      const TempFolder& folder) {
  const std::string output = folder.File("output.txt");
  const std::string errors = folder.File("errors.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> argumentWords = words;
  std::vector<char*> argv;
  for (std::string& word : argumentWords) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environmentWords = environment;
  std::vector<char*> envp;
  for (std::string& word : environmentWords) envp.push_back(word.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ProgramRun run;
  if (!started) return run;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(kPollPause);
  }
  if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.output = ReadWholeFile(output);
  run.errors = ReadWholeFile(errors);
  return run;
}

// The display, and a program folder and per-user folders of the game's own.
class GameHostScenario : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(display.Name(), "") << "Xvfb starts";
    std::filesystem::copy_file(QUORVANE_GAME, programFolder.File("quorvane"));
    std::filesystem::create_directory_symlink(QUORVANE_DATA_FOLDER, programFolder.File("assets"));
  }

  // This process's environment (the display's included), with the per-user
  // folders in the test's own.
  std::vector<std::string> Environment() const {
    static const std::regex userFolder("^(HOME|XDG_DATA_HOME|XDG_STATE_HOME|XDG_CACHE_HOME|XDG_RUNTIME_DIR)=");
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      if (!std::regex_search(*entry, userFolder)) environment.push_back(*entry);
    }
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      std::filesystem::create_directories(userFolders.File(name));
      environment.push_back(std::string(name) + "=" + userFolders.File(name));
    }
    return environment;
  }

  ProgramRun RunHost(const std::vector<std::string>& steps) {
    std::vector<std::string> words = {QUORVANE_GAMEHOST, programFolder.Path()};
    words.insert(words.end(), steps.begin(), steps.end());
    return RunProgram(words, Environment(), outputs);
  }

  // Inside a host the game keeps the log where it goes before the data
  // folders are known.
  std::string GameLog() const { return ReadWholeFile(userFolders.File("XDG_CACHE_HOME") + "/ostrivance.log"); }

  // The records the game writes as it ends.
  bool RecordsSaved() const {
    return std::filesystem::exists(programFolder.File("metrics.txt")) &&
           std::filesystem::exists(programFolder.File("prefs.dat"));
  }

  XvfbDisplay display{1280, 1024};
  TempFolder programFolder;
  TempFolder userFolders;
  TempFolder outputs;
};

// The host bridge's lines in the game's log, in order: pauses with the game
// time at their ends, and the sound given back with the master volume.
struct BridgeLine {
  enum class Kind { PauseBegins, PauseEnds, Silenced, SoundBack } kind;
  double value = 0;  // game time, or the master volume
  double span = 0;   // PauseEnds: milliseconds of wall time
};

std::vector<BridgeLine> BridgeLines(const std::string& log) {
  static const std::regex begins("Host pause begins at game time ([0-9]+)");
  static const std::regex ends("Host pause ends at game time ([0-9]+), after ([0-9]+) ms");
  static const std::regex silenced("The host bridge silences the sound");
  static const std::regex back("The host bridge gives the sound back: master volume ([0-9.]+)");
  std::vector<BridgeLine> lines;
  for (const std::string& line : Lines(log)) {
    std::smatch match;
    if (std::regex_search(line, match, begins)) {
      lines.push_back({BridgeLine::Kind::PauseBegins, std::stod(match[1])});
    } else if (std::regex_search(line, match, ends)) {
      lines.push_back({BridgeLine::Kind::PauseEnds, std::stod(match[1]), std::stod(match[2])});
    } else if (std::regex_search(line, silenced)) {
      lines.push_back({BridgeLine::Kind::Silenced});
    } else if (std::regex_search(line, match, back)) {
      lines.push_back({BridgeLine::Kind::SoundBack, std::stod(match[1])});
    }
  }
  return lines;
}

// Where the first line of that kind stands at or after `from`; the end when none does.
size_t Find(const std::vector<BridgeLine>& lines, BridgeLine::Kind kind, size_t from) {
  while (from < lines.size() && lines[from].kind != kind) ++from;
  return from;
}

// The game tells the host it is ready, whole texts in 8-byte pieces; the
// host's commands start its session, hold it still, let it go, mute and
// unmute it, and its close box ends it, its records saved. Each command
// waits until the game handled the one before ("sync": the game hands an
// echo back), so that the pause lasts over a second of the game's own
// wall time.
TEST_F(GameHostScenario, TheGameRunsInTheHostAndFollowsItsCommands) {
  const ProgramRun run = RunHost({"after=GameReady", "after=SessionReady", "send=7", "sync", "send=4", "sync",
                                  "wait=1200", "send=5", "sync", "send=2", "sync", "send=3", "sync", "close"});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> texts = Lines(run.output);
  ASSERT_GE(texts.size(), 2u) << run.output;
  EXPECT_EQ(texts[0], kGameReady);
  EXPECT_EQ(texts[1], kSessionReady);
  EXPECT_TRUE(RecordsSaved());

  const std::string log = GameLog();
  const std::vector<BridgeLine> lines = BridgeLines(log);
  using Kind = BridgeLine::Kind;
  // The session: the pause the notices began ends, and the sound comes back.
  const size_t session = Find(lines, Kind::PauseEnds, 0);
  const size_t sound = Find(lines, Kind::SoundBack, session);
  ASSERT_LT(sound, lines.size()) << log;
  EXPECT_GT(lines[sound].value, 0.0) << "the master volume is back";
  // Command 4 holds the game still; 5 lets it go on.
  const size_t held = Find(lines, Kind::PauseBegins, sound);
  const size_t released = Find(lines, Kind::PauseEnds, held);
  ASSERT_LT(released, lines.size()) << log;
  EXPECT_GE(lines[released].span, 1000.0) << "a second of wall time passed";
  EXPECT_LT(lines[released].value - lines[held].value, 250.0) << "while the game's time stood still";
  EXPECT_EQ(Find(lines, Kind::Silenced, held), held + 1) << "silent while held";
  // Command 2 silences it; 3 gives the sound back.
  const size_t muted = Find(lines, Kind::Silenced, Find(lines, Kind::SoundBack, released));
  const size_t unmuted = Find(lines, Kind::SoundBack, muted);
  ASSERT_LT(unmuted, lines.size()) << log;
  EXPECT_GT(lines[unmuted].value, 0.0);
}

TEST_F(GameHostScenario, AHostWindowDestroyedUnderTheGameEndsItTheSameWay) {
  const ProgramRun run = RunHost({"after=SessionReady", "send=7", "sync", "destroy"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(RecordsSaved());
  EXPECT_NE(GameLog().find("The host window has taken the game's window down with it: the game quits"),
            std::string::npos)
      << GameLog();
}

// No X window has that XID on a display with no other client.
TEST_F(GameHostScenario, AStartInsideAWindowThatIsNotThereEndsAtOnce) {
  const ProgramRun run = RunProgram({programFolder.File("quorvane"), "-msn", "-wnd=0x7ffffe"}, Environment(), outputs);
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(GameLog().find(kHostLost), std::string::npos) << GameLog();
  EXPECT_FALSE(RecordsSaved());
}

}  // namespace
