/*
 * Checks TPrefs, a store of entries in a global section and in numbered player sections, grouped
 * per installation and saved to user:prefs.dat. The encryption and install keys come through a
 * settings reader that the fixture points at an in-memory map; with a key the file wraps the
 * enciphered document and its checksum, without one it is the plain XML document, and both end
 * with a zero byte. Loading a damaged file gives an empty store and copies its bytes to
 * prefs.dat.bad, and a failed save leaves the previous file loadable.
 */
#include "platform/prefs/TPrefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file/FileIndex.h"
#include "platform/text/Log.h"
#include "platform/prefs/SettingsSource.h"
#include "platform/crypto/TStringCipher.h"
#include "platform/xml/TXmlNode.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/FifoFile.h"
#include "tests/support/LayerLogCapture.h"
#include "tests/support/TestFileLayer.h"

namespace {

// The encryption key handed to TPrefs through the settings reader and used here to encipher and
// decipher files by hand.
constexpr char kKey[] = "S2V5T2ZUaGVHYW1l";
constexpr char kInstall[] = "/opt/quorvane";

// A function-local static so that ReadTestSetting, a plain function with no captures, can reach
// the map; SetUp fills it and TearDown clears it.
std::map<std::string, std::string>& Settings() {
  static std::map<std::string, std::string> settings;
  return settings;
}

// A key not in the map reads as an empty TString, which TPrefs takes as an unset setting.
TString ReadTestSetting(const TString& key) {
  auto found = Settings().find(key.CStr());
  return found == Settings().end() ? TString("") : TString(found->second.c_str());
}

// The checksum of the enciphered file's format: each byte, unsigned, XORed in
// at byte position i mod 4 of a 32-bit word.
uint32_t Checksum(const std::string& text) {
  uint32_t sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    sum ^= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i % 4));
  }
  return sum;
}

// The same with each byte sign-extended first, which differs from byte 128 up.
uint32_t SignExtendedChecksum(const std::string& text) {
  uint32_t sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Byte 0xE9 becomes 0xFFFFFFE9 here, so its XOR also flips the higher bytes; the test of bytes
    // from 128 up uses this to show the loader reads bytes unsigned.
    sum ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])))
           << (8 * (i % 4));
  }
  return sum;
}

// An enciphered preference file written by hand from its format.
std::string EncipheredFile(const std::string& document, uint32_t checksum) {
  // The checksum is written as a signed decimal, so a sum with the top bit set appears negative,
  // and the trailing zero byte matches what a save writes.
  TString cipherText = TStringCipher(kKey).EncryptString(document.c_str());
  return std::string("<>\n<data1 data=\"") + cipherText.CStr() + "\"></data1>\n<data2 data=\"" +
         std::to_string(static_cast<int32_t>(checksum)) + "\"></data2>\n</>\n" + std::string(1, '\0');
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  // Only the first match is replaced; without a match the text comes back as it was.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class TPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetLogFolder(mLogs.Path().c_str());
    Settings() = {{"encryptionkey", kKey}, {"installkey", kInstall}};
    SetSettingsReader(ReadTestSetting);
  }
  void TearDown() override {
    SetSettingsReader(nullptr);
    Settings().clear();
  }

  std::string LogText() const { return ReadWholeFile(GetLogPath().CStr()); }
  std::string PrefsPath() const { return mFiles.UserPath("prefs.dat"); }
  std::string FileBytes() const { return ReadWholeFile(PrefsPath()); }
  bool FileThere() const { return std::filesystem::exists(PrefsPath()); }

  // The document inside the enciphered file, checked against the file's format.
  std::string SavedDocument() const {
    std::string bytes = FileBytes();
    EXPECT_TRUE(!bytes.empty() && bytes.back() == '\0') << "the file ends with a zero byte";
    TXmlNode file;
    // The size is passed because the file's last byte is zero.
    file.ParseString(bytes.data(), bytes.size());
    TXmlNode* data = file.GetChild("data1");
    TXmlNode* checksum = file.GetChild("data2");
    if (!data || !checksum) {
      ADD_FAILURE() << "data1 or data2 missing in:\n" << bytes;
      return "";
    }
    std::string document = TStringCipher(kKey).DecryptString(data->GetAttribute("data")).CStr();
    // The stored checksum must equal the unsigned-byte sum of the deciphered document, printed as
    // a signed 32-bit number.
    EXPECT_EQ(checksum->GetAttribute("data"),
              TString::Format("%d", static_cast<int32_t>(Checksum(document))));
    return document;
  }

  TestFileLayer mFiles;
  TempFolder mLogs;
};

// Every entry survives a save and a fresh load, with or without a key.
class TPrefsRoundTrip : public TPrefsTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TPrefsTest::SetUp();
    // The false case removes the key, so the same round trip also covers the plain file.
    if (!GetParam()) Settings().erase("encryptionkey");
  }
};

TEST_P(TPrefsRoundTrip, EntriesSurviveSaveAndLoad) {
  const std::vector<std::string> texts = {
      "plain", "Zo\xEB & \xFF\x80 caf\xE9", "<tag attr=\"q\" other='a'>", "two\nlines\tand tab",
      "  padded  ", "%d %s"};
  std::string allBytes;
  // All 256 byte values, zero included, stored as data rather than text.
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  {
    TPrefs prefs(true);
    for (size_t i = 0; i < texts.size(); ++i) {
      prefs.SetValue(TString::Format("text%zu", i), texts[i].c_str(), -1, false);
      // Writing player i makes players 0 to i, so the loop leaves one player per text, six in all.
      prefs.SetValue("name", texts[i].c_str(), static_cast<int>(i), false);
    }
    // INT_MIN checks that the most negative int survives writing and reading back.
    prefs.SetInt("lowest", INT_MIN, -1, false);
    prefs.SetInt("level", 42, 2, false);
    prefs.SetData("bytes", allBytes.data(), static_cast<int>(allBytes.size()), 1, false);
    prefs.Save();
  }
  TPrefs prefs(true);
  ASSERT_EQ(prefs.GetUserCount(), static_cast<int>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(std::string(prefs.GetValue(TString::Format("text%zu", i), "", -1).CStr()), texts[i]);
    EXPECT_EQ(std::string(prefs.GetValue("name", "", static_cast<int>(i)).CStr()), texts[i]);
  }
  EXPECT_EQ(prefs.GetInt("lowest", 0, -1), INT_MIN);
  EXPECT_EQ(prefs.GetInt("level", 0, 2), 42);
  EXPECT_EQ(prefs.GetInt("level", -7, 1), -7) << "entries belong to their player";
  std::string read(256, '\0');
  // GetData returns 0 when the buffer is big enough and the bytes were copied.
  ASSERT_EQ(prefs.GetData("bytes", read.data(), 256, 1), 0);
  EXPECT_EQ(read, allBytes);
}

TEST_P(TPrefsRoundTrip, SavesOnlyWhenAskedAndEnabled) {
  struct Case {
    bool savingEnabled;
    bool saveNow;
    bool written;
  };
  // Only a store with saving enabled and a SetValue with saveNow writes the file; either flag
  // alone writes nothing.
  for (const Case& c : {Case{true, true, true}, {true, false, false}, {false, true, false}}) {
    std::filesystem::remove(PrefsPath());
    TPrefs prefs(c.savingEnabled);
    prefs.SetValue("volume", "80", -1, c.saveNow);
    EXPECT_EQ(FileThere(), c.written) << "saving " << c.savingEnabled << ", save now " << c.saveNow;
    if (c.written) {
      // A store made with false only reads here, so it shows what the first store wrote.
      EXPECT_EQ(TPrefs(false).GetInt("volume", 0, -1), 80);
    }
  }
  TPrefs disabled(false);
  disabled.Save();
  EXPECT_FALSE(FileThere()) << "a store without saving never writes";
}

INSTANTIATE_TEST_SUITE_P(KeyOrNot, TPrefsRoundTrip, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Enciphered" : "Plain";
                         });

TEST_F(TPrefsTest, WritingAPlayerMakesThePlayersBeforeIt) {
  TPrefs prefs(true);
  // Reading player 5 neither creates it nor counts it.
  EXPECT_EQ(prefs.GetValue("name", "none", 5), "none");
  EXPECT_EQ(prefs.GetUserCount(), 0) << "reading a missing player makes nothing";
  prefs.SetValue("name", "Dee", 3, false);
  // Writing player 3 creates players 0 to 3, the first three with no entries.
  EXPECT_EQ(prefs.GetUserCount(), 4);
  for (int player : {0, 1, 2}) EXPECT_EQ(prefs.GetValue("name", "none", player), "none");
  EXPECT_EQ(prefs.GetValue("name", "none", 3), "Dee");
  EXPECT_EQ(prefs.GetValue("name", "none", -1), "none") << "the global section is apart";
  prefs.SetValue("name", "Glob", -9, false);
  EXPECT_EQ(prefs.GetValue("name", "none", -1), "Glob") << "every negative number means global";
}

TEST_F(TPrefsTest, RemovingAPlayerMovesLaterPlayersDown) {
  TPrefs prefs(true);
  for (int player = 0; player < 4; ++player) {
    prefs.SetValue("name", TString::Format("p%d", player), player, false);
  }
  for (int outside : {-1, 4, 100}) {
    // Numbers outside 0 to count - 1, negative ones included, change nothing.
    prefs.RemoveUser(outside);
    EXPECT_EQ(prefs.GetUserCount(), 4) << outside;
  }
  // Removing player 1 moves p2 and p3 down to 1 and 2; the save and reload show the new order is
  // kept in the file.
  prefs.RemoveUser(1);
  prefs.Save();
  TPrefs loaded(true);
  ASSERT_EQ(loaded.GetUserCount(), 3);
  const char* expected[] = {"p0", "p2", "p3"};
  for (int player = 0; player < 3; ++player) {
    EXPECT_EQ(loaded.GetValue("name", "", player), expected[player]);
  }
}

TEST_F(TPrefsTest, MissingOrEmptyEntriesGiveTheDefault) {
  TPrefs prefs(true);
  prefs.SetValue("empty", "", -1, false);
  prefs.SetValue("mixed", "12abc", -1, false);
  prefs.SetValue("word", "abc", -1, false);
  EXPECT_EQ(prefs.GetValue("missing", "fallback", -1), "fallback");
  EXPECT_EQ(prefs.GetValue("empty", "fallback", -1), "fallback");
  EXPECT_EQ(prefs.GetInt("empty", 9, -1), 9);
  EXPECT_EQ(prefs.GetInt("missing", -3, 0), -3);
  // GetInt reads leading digits, so "12abc" gives 12 and "abc" gives 0; only a missing or empty
  // entry gives the default.
  EXPECT_EQ(prefs.GetInt("mixed", 9, -1), 12) << "leading digits count";
  EXPECT_EQ(prefs.GetInt("word", 9, -1), 0) << "present text without digits is 0, not the default";
}

TEST_F(TPrefsTest, DataEntriesReportTheSizeTheyNeed) {
  TPrefs prefs(true);
  const char bytes[] = {'\x01', '\x00', '\xFE', 'a', 'b'};
  prefs.SetData("blob", bytes, 5, 0, false);
  prefs.SetData("none", bytes, 0, 0, false);
  prefs.SetValue("marker", "=====", 0, false);

  char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  // A 4-byte buffer for 5 bytes returns the needed size 5 and is left alone, as is a null buffer;
  // a big enough one returns 0. A zero-length entry, a text entry, a missing name or a missing
  // player returns -1.
  EXPECT_EQ(prefs.GetData("blob", buffer, 4, 0), 5);
  EXPECT_EQ(std::string(buffer, 8), "xxxxxxxx") << "a short buffer is left alone";
  EXPECT_EQ(prefs.GetData("blob", nullptr, 100, 0), 5);
  EXPECT_EQ(prefs.GetData("blob", buffer, 5, 0), 0);
  EXPECT_EQ(std::string(buffer, 5), std::string(bytes, 5));
  for (const char* missing : {"absent", "none", "marker"}) {
    EXPECT_EQ(prefs.GetData(missing, buffer, 8, 0), -1) << missing;
  }
  EXPECT_EQ(prefs.GetData("blob", buffer, 8, 3), -1) << "a missing player has no data";
}

TEST_F(TPrefsTest, AFreshInstallationIsWrittenAtTheFirstSave) {
  {
    TPrefs prefs(true);
    EXPECT_FALSE(FileThere()) << "loading writes nothing";
    prefs.Save();
  }
  std::string document = SavedDocument();
  // The section carries the install key from the settings as its vqinstallkey attribute.
  EXPECT_NE(document.find(std::string("vqinstallkey=\"") + kInstall + "\""), std::string::npos)
      << document;
}

TEST_F(TPrefsTest, InstallationsKeepSeparateSections) {
  for (const char* install : {"first", "second"}) {
    // Each install key gets a section of its own in the same file; the store for "second" loads
    // the file saved by "first" and adds to it.
    Settings()["installkey"] = install;
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetValue("owner", "", -1), "") << install << " starts empty";
    prefs.SetValue("owner", install, -1, false);
    prefs.SetValue("name", install, 0, true);
  }
  for (const char* install : {"first", "second"}) {
    Settings()["installkey"] = install;
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetValue("owner", "", -1), install);
    EXPECT_EQ(prefs.GetUserCount(), 1) << install;
  }
  // Without an install setting the section is keyed "unknown", and the sections stay in the order
  // they were made.
  Settings().erase("installkey");
  TPrefs unnamed(true);
  unnamed.Save();
  TXmlNode tree;
  tree.ParseString(SavedDocument().c_str());
  std::vector<std::string> keys;
  TString name;
  TXmlNode* child = nullptr;
  for (tree.BeginChildren(); tree.NextChild(&name, &child);) {
    keys.push_back(child->GetAttribute("vqinstallkey").CStr());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"first", "second", "unknown"}));
}

TEST_F(TPrefsTest, TheInstallFileNamesTheInstallation) {
  for (const char* install : {"older", "newer"}) {
    Settings()["installkey"] = install;
    // Two sections are written, older first, so newer is the last one in the file.
    TPrefs(true).SetValue("owner", install, -1, true);
  }
  Settings()["installkey"] = "from-settings";
  struct Case {
    const char* installFile;  // null: no file
    const char* owner;        // the section that is read
  };
  // With no install file the settings key is used, and its section does not exist, so owner reads
  // empty; a file naming "older" selects that section.
  const Case cases[] = {
      {nullptr, ""},
      {"older", "older"},
      {"", "newer"},  // an empty file adopts the last installation
  };
  for (const Case& c : cases) {
    std::filesystem::remove(mFiles.AssetPath("install.txt"));
    if (c.installFile) mFiles.WriteAsset("install.txt", c.installFile);
    // The file index is rebuilt so that TPrefs sees the changed install file.
    ClearFileIndex();
    BuildFileIndex();
    EXPECT_EQ(TPrefs(false).GetValue("owner", "", -1), c.owner)
        << (c.installFile ? c.installFile : "no file");
  }
}

TEST_F(TPrefsTest, WithoutAKeyTheFileIsThePlainDocument) {
  Settings().erase("encryptionkey");
  TPrefs prefs(true);
  prefs.SetValue("volume", "70", -1, true);
  // Missing the key is logged, and the file is still written, in plain form.
  EXPECT_NE(LogText().find("ERROR: No encryption key set before TPrefs construction!"), std::string::npos);
  std::string bytes = FileBytes();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\0');
  TXmlNode tree;
  tree.ParseString(bytes.c_str());
  TXmlNode* install = tree.GetChild("install");
  ASSERT_NE(install, nullptr) << bytes;
  EXPECT_EQ(install->GetAttribute("vqinstallkey"), kInstall);
  ASSERT_NE(install->GetChild("global"), nullptr) << bytes;
  EXPECT_EQ(install->GetChild("global")->GetAttribute("volume"), "70");
}

TEST_F(TPrefsTest, ADocumentWithBytesFrom128UpPassesItsCheck) {
  std::string document = std::string("<install vqinstallkey=\"") + kInstall +
                         "\"><global name=\"Zo\xEB \xFF\x80\"></global></install>";
  // The name holds bytes 0xEB, 0xFF and 0x80, so a loader summing signed bytes would reject this
  // file.
  ASSERT_NE(Checksum(document), SignExtendedChecksum(document)) << "the case must tell the two apart";
  mFiles.Write("user/prefs.dat", EncipheredFile(document, Checksum(document)));
  TPrefs prefs(true);
  EXPECT_EQ(prefs.GetValue("name", "", -1), "Zo\xEB \xFF\x80");
  EXPECT_EQ(LogText().find("fail their check"), std::string::npos);
}

TEST_F(TPrefsTest, ADamagedFileGivesAnEmptyStoreAndIsKeptAside) {
  {
    TPrefs prefs(true);
    prefs.SetValue("name", "Ann", 0, false);
    prefs.SetValue("volume", "55", -1, true);
  }
  const std::string good = FileBytes();
  // The +6 skips past data=" and 20 more characters land inside the cipher text, where one
  // character is swapped between 'A' and 'B'.
  size_t cipherAt = good.find("data=\"", good.find("data1")) + 6 + 20;
  std::string flipped = good;
  flipped[cipherAt] = flipped[cipherAt] == 'A' ? 'B' : 'A';
  TXmlNode parsed;
  parsed.ParseString(good.data(), good.size());
  const std::string storedSum = parsed.GetChild("data2")->GetAttribute("data").CStr();
  // One more than the stored sum, so the number still parses but the check fails.
  const std::string otherSum = std::to_string(std::stoll(storedSum) + 1);
  struct Case {
    const char* damage;
    std::string bytes;
  };
  const Case cases[] = {
      {"one cipher character changed", flipped},
      {"another checksum", Replaced(good, "\"" + storedSum + "\"", "\"" + otherSum + "\"")},
      {"a checksum that is no number", Replaced(good, "\"" + storedSum + "\"", "\"abc\"")},
      {"no data1", Replaced(good, "data1", "datum")},
      {"no data2", Replaced(good, "data2", "datum")},
      {"a plain document",
       std::string("<install vqinstallkey=\"") + kInstall + "\"><global volume=\"1\"></global></install>"},
      {"no XML at all", std::string("\x01\x02 garbage \xFF", 13)},
      {"an empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    WriteWholeFile(PrefsPath(), c.bytes);
    // The .bad copy is removed first, so each case must write its own.
    std::filesystem::remove(mFiles.UserPath("prefs.dat.bad"));
    {
      TPrefs prefs(true);
      EXPECT_EQ(prefs.GetValue("volume", "none", -1), "none");
      EXPECT_EQ(prefs.GetUserCount(), 0);
      EXPECT_EQ(FileBytes(), c.bytes) << "loading leaves the damaged file alone";
      EXPECT_EQ(ReadWholeFile(mFiles.UserPath("prefs.dat.bad")), c.bytes);
      // This save after a damaged load writes a good file, while the .bad copy is left as it was.
      prefs.SetValue("volume", "60", -1, true);
    }
    EXPECT_EQ(TPrefs(false).GetValue("volume", "none", -1), "60") << "the next save writes a good file";
    EXPECT_EQ(ReadWholeFile(mFiles.UserPath("prefs.dat.bad")), c.bytes) << "the kept copy stays";
  }
  EXPECT_NE(LogText().find("fail their check"), std::string::npos);
}

TEST_F(TPrefsTest, AFailedSaveKeepsTheOldFileLoadable) {
  LayerLogCapture layerLog;
  TPrefs(true).SetValue("volume", "30", -1, true);
  const std::string temporary = mFiles.UserPath("prefs.dat.tmp");
  struct Case {
    const char* obstacle;
    void (*block)(const std::string& temporary);
  };
  // Each obstacle makes writing the temporary file fail: a folder cannot be opened as a file, and
  // /dev/full refuses writes. Since a save writes prefs.dat.tmp first, prefs.dat keeps volume 30.
  const Case cases[] = {
      {"the temporary name is a folder",
       [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"the disk is full",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/full", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacle);
    c.block(temporary);
    TPrefs(true).SetValue("volume", "99", -1, true);
    // The obstacle is removed before the next case and before the check reads the file.
    std::filesystem::remove(temporary);
    EXPECT_EQ(TPrefs(false).GetValue("volume", "", -1), "30");
  }
  EXPECT_NE(LogText().find("Cannot save user:prefs.dat"), std::string::npos);
}

TEST_F(TPrefsTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
  LayerLogCapture layerLog;
  TPrefs(true).SetValue("volume", "30", -1, true);
  {
    DiskFaults faults;
    // Opening for writing in the user folder fails with EACCES; Injected shows the fault was
    // actually hit.
    faults.Fail(sys::DiskOperation::kOpenToWrite, mFiles.UserPath(""), EACCES);
    TPrefs(true).SetValue("volume", "99", -1, true);
    EXPECT_GT(faults.Injected(), 0);
  }
  EXPECT_EQ(TPrefs(false).GetValue("volume", "", -1), "30");
  EXPECT_NE(LogText().find("Cannot save user:prefs.dat"), std::string::npos);
}

// A FIFO at the file's name, or at the name a save writes first, is refused
// without waiting for a program at its other end: the store reads as fresh,
// and a save (the next one, for the temporary name) puts a file in its place.
TEST_F(TPrefsTest, AFifoAtTheFileOrItsTemporaryNameIsRefusedAndASaveReplacesIt) {
  LayerLogCapture layerLog;
  for (const char* name : {"prefs.dat", "prefs.dat.tmp"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(PrefsPath());
    const std::string fifo = mFiles.UserPath(name);
    MakeFifo(fifo);
    std::string before;
    // The block must end without any process opening the FIFO's other end, which a plain open of a
    // FIFO would wait for.
    EXPECT_TRUE(EndsWithoutWaitingOnFifos({fifo}, [&] {
      TPrefs prefs(true);
      before = prefs.GetValue("volume", "fresh", -1).CStr();
      // Two saves: with the FIFO at the temporary name the first one fails, the second writes the
      // file, and 40 is what is read back.
      prefs.SetValue("volume", "30", -1, true);
      prefs.SetValue("volume", "40", -1, true);
    }));
    EXPECT_EQ(before, "fresh");
    EXPECT_TRUE(layerLog.Contains("Cannot open " + fifo + ": not a regular file"));
    EXPECT_FALSE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(TPrefs(false).GetValue("volume", "", -1), "40");
  }
}

}  // namespace
