// The framework's entry: switches, settings, folders, the single-instance
// rule and the test harness, seen from inside the game's main function.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file/FileIndex.h"
#include "platform/text/Log.h"
#include "platform/crypto/MachineId.h"
#include "system/window/NativeWindowSource.h"
#include "app/RunFramework.h"
#include "app/TAppPlatform.h"
#include "platform/prefs/SettingsSource.h"
#include "platform/crypto/TStringCipher.h"
#include "platform/xml/TStringTable.h"
#include "system/os/Folders.h"
#include "system/os/LayerLog.h"
#include "system/os/Paths.h"
#include "system/os/Version.h"
#include "tests/support/FakeHostBridge.h"
#include "tests/support/FakeHostWindow.h"
#include "tests/support/FakeNativeWindow.h"
#include "tests/support/PlatformRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFileLayer.h"
#include "windows/core/TWindowManager.h"

namespace {

// Returns a setting as a std::string; a key that was never set reads as an empty string.
std::string Setting(TAppPlatform& platform, const char* key) { return platform.GetSetting(key).CStr(); }

// Looks straight into the settings map, unlike GetSetting. This lets a test tell a missing key
// from a key set to an empty value.
bool HasSetting(TAppPlatform& platform, const char* key) { return platform.GetData().mFoldersAndSettings.mSettings.count(key) > 0; }

// Sets an environment variable for one test.
class ScopedVariable {
 public:
  // Remembers whether the variable was set and to what, so the destructor can restore it or unset
  // it. Only the name pointer is stored, so the name must outlive the object; every caller here
  // passes a string literal.
  ScopedVariable(const char* name, const std::string& value) : mName(name) {
    const char* old = std::getenv(name);
    if (old) mOld = old;
    mHadOld = old != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (mHadOld) {
      setenv(mName, mOld.c_str(), 1);
    } else {
      unsetenv(mName);
    }
  }

 private:
  const char* mName;
  std::string mOld;
  bool mHadOld = false;
};

// Everything after --cheat, including the options text, becomes the cheat code, while options= is
// still parsed. Its pairs are split on '&' and '=' into a=1 and b=2. startupdir records the folder
// that was current before start-up; by the time the game runs, the program folder is current.
TEST(PlatformStartUp, CommandLineSettingsReachTheGame) {
  TestFileLayer files;
  std::string startFolder = sys::CurrentFolder();
  int runs = 0;
  int exitCode = RunPlatform("--cheat abc options=a=1&b=2 more", [&](TAppPlatform& platform, FakeNativeWindow&) {
    ++runs;
    EXPECT_EQ(Setting(platform, "cheatcode"), "abc options=a=1&b=2 more");
    EXPECT_EQ(Setting(platform, "a"), "1");
    EXPECT_EQ(Setting(platform, "b"), "2");
    EXPECT_EQ(Setting(platform, "startupdir"), startFolder);
    EXPECT_EQ(Setting(platform, "installkey"), files.ProgramFolder());
    EXPECT_EQ(sys::CurrentFolder(), files.ProgramFolder()) << "the program folder is made current";
    EXPECT_EQ(Setting(platform, "computerid"), GetMachineId().CStr());
    EXPECT_EQ(Setting(platform, "buildtag"), sys::ProgramVersion().internalName);
    EXPECT_EQ(Setting(platform, "missing"), "");
    EXPECT_FALSE(HasSetting(platform, "missing")) << "reading a key adds no entry";
  });
  // A game main that returns normally gives exit code 0 and is called exactly once.
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(runs, 1);
}

// Each child element of settings.xml becomes a setting of the same name. Options on the command
// line are applied afterwards, so the file's value for "a" is overwritten.
TEST(PlatformStartUp, SettingsComeFromTheSettingsFileAndThenTheOptions) {
  TestFileLayer files;
  files.WriteAsset("settings.xml",
                   "<?xml version=\"1.0\"?>\n<settings>\n  <hiscorelocal>1</hiscorelocal>\n"
                   "  <motto>turn the rings</motto>\n  <a>from the file</a>\n</settings>\n");
  RunPlatform("options=a=from-options", [](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_EQ(Setting(platform, "hiscorelocal"), "1");
    EXPECT_EQ(Setting(platform, "motto"), "turn the rings");
    EXPECT_EQ(Setting(platform, "a"), "from-options") << "the options come last";
  });
}

// A settings file that is there but gives no settings (damaged, or without
// its element) changes nothing and is named in the log; a missing one is
// no news.
TEST(PlatformStartUp, ASettingsFileThatCannotBeReadIsNamedInTheLogAndChangesNothing) {
  // The cases are a well-formed file whose root element is not settings, a truncated compressed
  // file, and no file at all. Only the first two must be named in the log.
  struct Case {
    const char* bytes;  // null: no file
    bool named;
  };
  const Case cases[] = {
      {"<options><a>1</a></options>", true},
      {"ZXML\x01", true},  // a compressed file cut short
      {nullptr, false},
  };
  for (const Case& c : cases) {
    // The case's index in the array, used to label failure messages.
    const int line = static_cast<int>(&c - cases);
    TestFileLayer files;
    if (c.bytes) files.WriteAsset("settings.xml", c.bytes);
    // The message quotes the full asset path of the file, so the check also proves which file was
    // read.
    const std::string expected =
        "The settings file \"" + files.AssetPath("settings.xml") + "\" could not be read: the default settings stand";
    RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow&) {
      EXPECT_FALSE(HasSetting(platform, "a")) << line;
      const std::string log = ReadWholeFile(GetLogPath().CStr());
      EXPECT_EQ(log.find("The settings file") != std::string::npos, c.named) << line << log;
      if (c.named) {
        EXPECT_NE(log.find(expected), std::string::npos) << line << log;
      }
    });
  }
}

// A strings.xml in worksheet form maps the first cell of each row to the second.
// SetTranslateLabels returns the previous setting, so true shows that loading the table had
// switched translation on. A fresh file layer without the file gives no table, and translation
// stays off.
TEST(PlatformStartUp, TheStringTableTurnsLabelTranslationOnOnlyWhenItLoads) {
  TestFileLayer files;
  files.WriteAsset("strings.xml",
                   "<Workbook><Worksheet><Table><Row><Cell><Data>Hello</Data></Cell><Cell><Data>Bonjour</Data>"
                   "</Cell></Row></Table></Worksheet></Workbook>");
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    ASSERT_NE(platform.GetStringTable(), nullptr);
    EXPECT_STREQ(platform.GetStringTable()->GetString("Hello").CStr(), "Bonjour");
    EXPECT_TRUE(platform.GetWindowManager()->SetTranslateLabels(false)) << "translation was on";
  });
  TestFileLayer without;
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_EQ(platform.GetStringTable(), nullptr);
    EXPECT_FALSE(platform.GetWindowManager()->SetTranslateLabels(false)) << "translation stays off";
  });
}

// ReadSetting reaches the live platform's settings from outside it. Options may override start-up
// keys such as installkey. Once the platform has gone, the same read gives an empty string.
TEST(PlatformStartUp, OtherPartsReadTheSettingsWhileThePlatformLives) {
  RunPlatform("options=installkey=elsewhere&x=1", [](TAppPlatform&, FakeNativeWindow&) {
    EXPECT_STREQ(ReadSetting("x").CStr(), "1");
    EXPECT_STREQ(ReadSetting("installkey").CStr(), "elsewhere");
  });
  EXPECT_STREQ(ReadSetting("x").CStr(), "");
}

// --cheat as the last switch stores an empty code rather than none, while a line without --cheat
// stores no key at all.
TEST(PlatformStartUp, CheatAtTheEndOfTheLineStoresAnEmptyCode) {
  RunPlatform("-x --cheat", [](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_TRUE(HasSetting(platform, "cheatcode"));
    EXPECT_EQ(Setting(platform, "cheatcode"), "");
  });
  RunPlatform("-x", [](TAppPlatform& platform, FakeNativeWindow&) { EXPECT_FALSE(HasSetting(platform, "cheatcode")); });
}

// The names "final.txt" excluded stay excluded; "firstpeek.txt" adds its own.
// Each case hides names of its own: the excluded names last as long as the process.
TEST(PlatformStartUp, FirstPeekSwitchesTheExclusionListOnlyForANumber) {
  struct Case {
    const char* line;
    bool firstPeek;
  };
  // Only values that read as non-zero numbers switch in the firstpeek list; the word true and zero
  // do not.
  const Case cases[] = {{"options=firstpeek=1", true},
                        {"options=firstpeek=2", true},
                        {"options=firstpeek=true", false},
                        {"options=firstpeek=0", false},
                        {"", false}};
  // Gives each case unique hidden names, since exclusions from an earlier case would otherwise
  // hide this case's files.
  int number = 0;
  for (const Case& c : cases) {
    std::string finalHidden = "final-" + std::to_string(number) + ".txt";
    std::string peekHidden = "peek-" + std::to_string(number++) + ".txt";
    TestFileLayer files;
    // final.txt and firstpeek.txt in the program folder each name one asset to hide.
    files.Write("program/final.txt", finalHidden);
    files.Write("program/firstpeek.txt", peekHidden);
    files.WriteAsset(finalHidden, "x");
    files.WriteAsset(peekHidden, "x");
    RunPlatform(c.line, [&](TAppPlatform&, FakeNativeWindow&) {
      EXPECT_FALSE(FileExists(finalHidden.c_str())) << c.line;
      EXPECT_EQ(FileExists(peekHidden.c_str()), !c.firstPeek) << c.line;
    });
  }
}

// A setting counts as true only when it reads as a non-zero number. The word true, zero and an
// absent key all read as false.
TEST(PlatformStartUp, BooleanSettingsCountOnlyNumbers) {
  RunPlatform("options=one=1&two=2&zero=0&word=true", [](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_TRUE(platform.GetSettingBool("one"));
    EXPECT_TRUE(platform.GetSettingBool("two"));
    EXPECT_FALSE(platform.GetSettingBool("zero"));
    EXPECT_FALSE(platform.GetSettingBool("word"));
    EXPECT_FALSE(platform.GetSettingBool("absent"));
  });
}

TEST(PlatformStartUp, TheEncryptionKeyDecidesCheatModeEachTimeItIsSet) {
  // The cheat code is the machine id encrypted under this key, so it matches only on this machine
  // and only under this key.
  const TString key = "c2VjcmV0a2V5";
  TString code = TStringCipher(key).EncryptString(GetMachineId());
  RunPlatform(std::string("--cheat ") + code.CStr(), [&](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_FALSE(HasSetting(platform, "cheatmode"));
    // Setting the key compares the current cheat code against it and stores cheatmode as 1 on a
    // match.
    platform.SetSetting("encryptionkey", key);
    EXPECT_EQ(Setting(platform, "cheatmode"), "1");
    // Cheat mode is not recomputed when the code changes; only setting the key again decides it.
    // Against the changed code, that gives 0.
    platform.SetSetting("cheatcode", "something else");
    EXPECT_EQ(Setting(platform, "cheatmode"), "1") << "the code alone changes nothing";
    platform.SetSetting("encryptionkey", key);
    EXPECT_EQ(Setting(platform, "cheatmode"), "0");
    platform.SetSetting("encryptionkey", "b3RoZXJrZXk=");
    EXPECT_EQ(Setting(platform, "cheatmode"), "0");
  });
}

// Both static accessors return null before and after a run, and the same platform object while it
// runs.
TEST(PlatformStartUp, ThePlatformIsReachableOnlyWhileItLives) {
  EXPECT_EQ(TAppPlatform::Instance(), nullptr);
  EXPECT_EQ(TPlatform::Instance(), nullptr);
  int runs = 0;
  RunPlatform("", [&](TAppPlatform& platform, FakeNativeWindow&) {
    ++runs;
    EXPECT_EQ(TAppPlatform::Instance(), &platform);
    EXPECT_EQ(TPlatform::Instance(), &platform) << "the layers below reach the same object through its face";
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(TAppPlatform::Instance(), nullptr);
  EXPECT_EQ(TPlatform::Instance(), nullptr);
}

TEST(PlatformStartUp, DataFoldersAndLogLieInThePerUserFolders) {
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    // Expected folders are built from the system roots, a fixed vendor folder and the product
    // name; the shared one must already exist by the time the game runs.
    std::string user = sys::UserDataRoot() + "/Velmartis/" + sys::ProgramVersion().productName;
    std::string common = sys::CommonDataRoot() + "/Velmartis/" + sys::ProgramVersion().productName;
    EXPECT_EQ(platform.GetData().mFoldersAndSettings.mUserFolder.CStr(), user);
    EXPECT_EQ(platform.GetData().mFoldersAndSettings.mCommonFolder.CStr(), common);
    EXPECT_TRUE(sys::FolderExists(common));
    EXPECT_EQ(GetLogPath().CStr(), user + "/logfile.txt");
    const uint16_t* parts = sys::ProgramVersion().fileVersion;
    // The version string joins the four file-version parts with dots, and start-up logs the
    // product name with that version.
    std::string version = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
                          std::to_string(parts[2]) + "." + std::to_string(parts[3]);
    EXPECT_EQ(platform.GetVersionString().CStr(), version);
    std::string log = ReadWholeFile(user + "/logfile.txt");
    EXPECT_NE(log.find(sys::ProgramVersion().productName + ", version " + version + "."), std::string::npos) << log;
  });
}

// Pointing this variable at a regular file makes the shared folder impossible to create, so the
// platform uses the user's folder for it instead.
TEST(PlatformStartUp, ASharedFolderThatCannotBeMadeIsTheUsersOwn) {
  TempFolder blocked;
  WriteWholeFile(blocked.File("file"), "a file where a folder should be");
  ScopedVariable state("XDG_STATE_HOME", blocked.File("file"));
  RunPlatform("", [](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_EQ(platform.GetData().mFoldersAndSettings.mCommonFolder, platform.GetData().mFoldersAndSettings.mUserFolder);
  });
}

// Lines written by the system layer's log function end up in the platform's log file.
TEST(PlatformStartUp, LinesOfTheSystemLayerGoToTheLog) {
  RunPlatform("", [](TAppPlatform&, FakeNativeWindow&) { sys::WriteLog("from the layer below"); });
  EXPECT_NE(ReadWholeFile(GetLogPath().CStr()).find("from the layer below"), std::string::npos);
}

// An embedded game is given its host by handle and shows together with it. Both data folders fall
// back to the program folder.
TEST(PlatformStartUp, InsideAHostWindowTheGameKeepsToTheProgramFolder) {
  FakeHostWindow host(1000);
  char line[64];
  std::snprintf(line, sizeof line, "-wnd=%x", host.Handle());
  int runs = 0;
  RunPlatform(line, [&](TAppPlatform& platform, FakeNativeWindow& desktop) {
    ++runs;
    TPlatformData& data = platform.GetData();
    EXPECT_TRUE(data.mEmbedded);
    EXPECT_EQ(data.mHostWindow, &host);
    EXPECT_TRUE(desktop.shown) << "a child shows with its host";
    EXPECT_EQ(data.mFoldersAndSettings.mUserFolder, data.mFoldersAndSettings.mProgramFolder);
    EXPECT_EQ(data.mFoldersAndSettings.mCommonFolder, data.mFoldersAndSettings.mProgramFolder);
  });
  EXPECT_EQ(runs, 1);
}

// With -pq=1 the host mode is on while the platform lives, and the data folders are used instead
// of the program folder.
TEST(PlatformStartUp, TheHostModeOfPqUsesTheDataFolders) {
  FakeHostWindow host;
  char line[64];
  std::snprintf(line, sizeof line, "-wnd=%x -pq=1", host.Handle());
  RunPlatform(line, [&](TAppPlatform& platform, FakeNativeWindow&) {
    EXPECT_TRUE(IsPqHostMode());
    EXPECT_NE(platform.GetData().mFoldersAndSettings.mUserFolder, platform.GetData().mFoldersAndSettings.mProgramFolder);
  });
  EXPECT_FALSE(IsPqHostMode()) << "no platform, no host mode";
}

// The fake bridge counts how often it is enabled. Either host switch enables it once with a host
// window; without one it stays off and the reason is logged.
TEST(PlatformStartUp, TheHostSwitchesTurnTheBridgeOnOnlyWithAHostWindow) {
  FakeHostWindow host;
  char hosted[64];
  std::snprintf(hosted, sizeof hosted, "-wnd=%x", host.Handle());
  struct Case {
    std::string line;
    bool enabled;
    const char* log;
  };
  const Case cases[] = {
      {std::string(hosted) + " -msn", true, ""},
      {std::string(hosted) + " -pq=1", true, ""},
      {"-msn", false, "-msn without a host window: the host bridge stays off"},
      {"-pq=1", false, "-pq= without a host window: the host bridge stays off"},
  };
  for (const Case& c : cases) {
    FakeHostBridge bridge;
    RunPlatform(c.line, [&](TAppPlatform&, FakeNativeWindow&) { EXPECT_EQ(bridge.enabled, c.enabled ? 1 : 0) << c.line; });
    if (*c.log) {
      EXPECT_NE(ReadWholeFile(GetLogPath().CStr()).find(c.log), std::string::npos) << c.line;
    }
  }
}

// A zero handle, an empty one and a handle that no fake host holds all end start-up with -1 before
// the game main is ever called.
TEST(PlatformStartUp, AMissingHostWindowEndsTheProgramBeforeAnyWindow) {
  FakeHostWindow host;
  uint32_t gone = host.Handle() + 1000;
  char line[64];
  std::snprintf(line, sizeof line, "-wnd=%x", gone);
  for (const char* commandLine : {"-wnd=0", "-wnd=", static_cast<const char*>(line)}) {
    int runs = 0;
    EXPECT_EQ(RunPlatform(commandLine, [&](TAppPlatform&, FakeNativeWindow&) { ++runs; }), -1) << commandLine;
    EXPECT_EQ(runs, 0) << commandLine;
  }
}

// A handle that no host of this process holds names a window of the X
// display; where SDL draws elsewhere (its dummy driver here) there is none,
// and the start says so, with the reason, before it ends: on standard error
// and in the log (the file of an earlier platform's folder, or the one used
// before any is set).
TEST(PlatformStartUp, AHostWindowAskedForWhereTheDisplayIsNotX11EndsSayingWhy) {
  // The dummy SDL driver means no X11 display exists in which to look up the handle.
  ScopedVariable driver("SDL_VIDEODRIVER", "dummy");
  struct Case {
    const char* line;
    const char* said;
  } cases[] = {
      {"-wnd=1a2b3c", "\"-wnd=\" names no window to run in (handle 0x1a2b3c): embedding needs an X11 display; the game ends"},
      {"-wnd=0", "\"-wnd=\" names no window to run in (handle 0x0); the game ends"},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    // Both logs are removed first, so any message found afterwards comes from this run. Both are
    // read, since the message may land in either one.
    for (const TString& log : {GetLogPath(), GetFallbackLogPath()}) std::filesystem::remove(log.CStr(), ignored);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunPlatform(c.line, [](TAppPlatform&, FakeNativeWindow&) {}), -1) << c.line;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos) << c.line;
    const std::string log = ReadWholeFile(GetLogPath().CStr()) + ReadWholeFile(GetFallbackLogPath().CStr());
    EXPECT_NE(log.find(c.said), std::string::npos) << c.line;
  }
}

TEST(PlatformStartUp, AMainWindowThatCannotBeMadeEndsTheProgram) {
  // A source that yields no native window makes RunFramework fail with -1.
  SetNativeWindowSource([] { return std::unique_ptr<sys::NativeWindow>(); });
  // Static because TGameMain needs a lambda without captures, and only a static can be counted
  // from inside one.
  static int runs = 0;
  const TGameMain countRuns = [](TAppPlatform*, const char*) {
    ++runs;
    return 0;
  };
  EXPECT_EQ(RunFramework("", countRuns, false), -1);
  // Restoring the default source keeps later tests from receiving no window.
  SetNativeWindowSource(nullptr);
  EXPECT_EQ(runs, 0);
}

// --axtest sets test mode and counts as embedded, so the window shows at once. Without it, the
// window is not yet shown when the game starts.
TEST(PlatformStartUp, UnderTheTestHarnessTheWindowShowsAtOnceAndCountsAsEmbedded) {
  RunPlatform("--axtest", [](TAppPlatform& platform, FakeNativeWindow& desktop) {
    EXPECT_TRUE(platform.GetData().mTestMode);
    EXPECT_TRUE(platform.GetData().mEmbedded);
    EXPECT_TRUE(desktop.shown);
  });
  RunPlatform("", [](TAppPlatform&, FakeNativeWindow& desktop) { EXPECT_FALSE(desktop.shown); });
}

// The harness variables replace the caller's command line and name a window. That window receives
// nothing while the game runs, and exactly one message, not marked as sent, once the run ends.
TEST(PlatformStartUp, TheHarnessMayReplaceTheCommandLineAndHearsTheEnd) {
  FakeHostWindow harnessWindow;
  ScopedVariable line("HARNESS_COMMAND_LINE", "options=from=harness");
  ScopedVariable window("HARNESS_WINDOW", std::to_string(harnessWindow.Handle()));
  std::string seenLine;
  RunPlatform("options=from=caller", [&](TAppPlatform& platform, FakeNativeWindow&) {
    seenLine = platform.GetCommandLine();
    EXPECT_EQ(Setting(platform, "from"), "harness");
    EXPECT_TRUE(harnessWindow.received.empty());
  });
  EXPECT_EQ(seenLine, "options=from=harness");
  ASSERT_EQ(harnessWindow.received.size(), 1u);
  EXPECT_EQ(harnessWindow.received[0].code, 18u) << "the harness window hears quit";
  EXPECT_FALSE(harnessWindow.received[0].sent);
}

// A second start runs as a process of its own while the first holds the name.
TEST(PlatformStartUp, ASecondProcessAsksTheFirstToTheFrontAndExitsWithZero) {
  // Clears any front request left over from earlier tests, so the check at the end sees only the
  // child's.
  sys::TakeFrontRequest();
  sys::SingleInstance first;
  std::string name = std::string(TPlatformData::InstanceName(sys::ProgramPath()).CStr()) + "_MUTEX";
  ASSERT_EQ(first.Acquire(name), sys::SingleInstance::Claim::First);
  // The child must be a separate process, since this process already holds the instance name.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // If the game main ever ran, _exit(7) would end the child at once. _exit also skips atexit
    // handlers and static destructors, so the child never runs the test framework's shutdown.
    int exitCode = RunPlatform("", [](TAppPlatform&, FakeNativeWindow&) { _exit(7); });
    _exit(exitCode);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "7 would mean the game ran";
  EXPECT_TRUE(sys::TakeFrontRequest());
}

// While this process holds the name, --multiple, screensaver and a hosted line each still run the
// game. A plain start returns 0 without running it.
TEST(PlatformStartUp, SwitchesThatAllowSeveralCopiesSkipTheSingleInstanceRule) {
  sys::SingleInstance first;
  std::string name = std::string(TPlatformData::InstanceName(sys::ProgramPath()).CStr()) + "_MUTEX";
  ASSERT_EQ(first.Acquire(name), sys::SingleInstance::Claim::First);
  FakeHostWindow host;
  char hosted[64];
  std::snprintf(hosted, sizeof hosted, "-wnd=%x", host.Handle());
  for (const char* line : {"--multiple", "screensaver", static_cast<const char*>(hosted)}) {
    int runs = 0;
    EXPECT_EQ(RunPlatform(line, [&](TAppPlatform&, FakeNativeWindow&) { ++runs; }), 0) << line;
    EXPECT_EQ(runs, 1) << line;
  }
  int runs = 0;
  EXPECT_EQ(RunPlatform("", [&](TAppPlatform&, FakeNativeWindow&) { ++runs; }), 0);
  EXPECT_EQ(runs, 0);
}

// The instance name is built from the program's real path. A symlink, and a path with ".", ".."
// and doubled slashes, give the same name. The name contains no slash, and the folder and file
// names appear in it lower-cased and run together.
TEST(PlatformStartUp, OneProgramFileHasOneInstanceNameHoweverItsPathIsWritten) {
  TempFolder folder;
  std::filesystem::create_directories(folder.File("Sub"));
  WriteWholeFile(folder.File("Sub/Game"), "program");
  ASSERT_EQ(symlink(folder.File("Sub/Game").c_str(), folder.File("link").c_str()), 0);
  std::string name = TPlatformData::InstanceName(folder.File("Sub/Game")).CStr();
  for (const std::string& path : {folder.File("link"), folder.Path() + "/./Sub/../Sub//Game"}) {
    EXPECT_EQ(TPlatformData::InstanceName(path).CStr(), name) << path;
  }
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_NE(name.find("subgame"), std::string::npos) << "lower-cased, without separators: " << name;
}

}  // namespace
