/*
 * These tests check the saved hiscore file. THiscoreImpl::Save writes accounts and local score
 * lists as XML text, enciphers it with the key and adds a checksum trailer; Load reverses this.
 * HandMadeHiscoreFile builds the expected bytes and deliberately damaged files independently of
 * the code under test. Each test writes through a THiscoreImpl or writes bytes directly, then
 * reads back with a fresh THiscoreImpl and compares either the flattened contents from
 * KeptContents or the lines in the log. The cases cover exact bytes, checksum and padding
 * failures, the 500-row limit, the ordering and ranking of unordered rows, number parsing, and
 * writes that fail or have no key.
 */
#include "online/HiscoreFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "online/THiscoreImpl.h"
#include "platform/crypto/TStringCipher.h"
#include "platform/text/Log.h"
#include "tests/online/HiscoreFileRig.h"
#include "tests/online/HiscoreRig.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/LayerLogCapture.h"
#include "tests/support/TestFileLayer.h"

namespace {

// Both lines are matched as substrings of the log, so the text must stay word for word.
constexpr char kChecksumLine[] = "HiScores: Checksum did not match! Ignoring saved score data.";
constexpr char kDamagedLine[] = "HiScores: The saved score data is damaged";

// Every field of what the file keeps, one line each.
std::vector<std::string> KeptContents(const THiscoreImpl& hiscores) {
  // Two loaded records compare equal exactly when these flattened strings match. The anonymous and
  // submitted flags are joined as two digits, so "10" means anonymous and not submitted.
  std::vector<std::string> lines;
  for (const auto& [player, account] : hiscores.accounts) {
    lines.push_back(std::string("user ") + player.CStr() + "|" + account.playerName.CStr() + "|" +
                    account.accountName.CStr() + "|" + account.password.CStr());
  }
  for (const auto& [mode, list] : hiscores.localLists) {
    lines.push_back(std::string("list ") + mode.CStr() + "|" + list.name.CStr());
    for (const THiscoreRecord& r : list.records) {
      lines.push_back(std::to_string(r.rank) + "|" + std::to_string(r.score) + "|" + r.playerName.CStr() +
                      "|" + r.gameData.CStr() + "|" + r.serverData.CStr() + "|" + r.version.CStr() + "|" +
                      std::to_string(r.anonymous) + std::to_string(r.submitted) + "|" + r.guid.CStr());
    }
  }
  return lines;
}

class HiscoreFileTest : public testing::Test {
 protected:
  // Logging goes to a temporary folder, so LogText sees only lines written during this test.
  HiscoreFileTest() { SetLogFolder(mLogs.Path().c_str()); }

  // A client record that has read the file as it is now.
  std::vector<std::string> Loaded() {
    // A fresh object per call ensures nothing the writer holds in memory can leak into what is
    // read.
    THiscoreImpl reader(kHiscoreTestKey, true);
    reader.Load();
    return KeptContents(reader);
  }

  std::string FileBytes() const { return ReadWholeFile(files.UserPath("hiscore.dat")); }
  // This is the same file FileBytes reads, addressed through the layer's "user" folder.
  void WriteFile(const std::string& bytes) const { files.Write("user/hiscore.dat", bytes); }
  std::string LogText() const { return ReadWholeFile(GetLogPath().CStr()); }

  TempFolder mLogs;
  TestFileLayer files;
  HandMadeHiscoreFile hand;
};

// The eight lines expected are two accounts, two list headings and four rows.
TEST_F(HiscoreFileTest, WhatIsSavedLoadsBackTheSame) {
  THiscoreImpl writer(kHiscoreTestKey, true);
  FillSampleHiscores(&writer);
  writer.Save();
  const std::vector<std::string> loaded = Loaded();
  EXPECT_EQ(loaded, KeptContents(writer));
  EXPECT_EQ(loaded.size(), 8u) << "two accounts, two lists, four rows";
}

// hand.File wraps the expected XML in the same cipher and checksum trailer. The two results can
// only match if Save lays out every attribute, indent and newline exactly as written here.
TEST_F(HiscoreFileTest, ASmallFileHasTheBytesWorkedOutByHand) {
  THiscoreImpl writer(kHiscoreTestKey, true);
  writer.accounts["Ann"] = {"Ann", "ann_online", "pw"};
  THiscoreRecord row = HiscoreRow(1, 300, "Ann", "0123456789abcdef0123456789abcdef");
  row.version = "1.0";
  row.submitted = true;
  writer.localLists["adv"].name = "adv";
  writer.localLists["adv"].records = {row};
  writer.Save();
  const std::string document =
      "<?xml version=\"1.0\"?>\n"
      "<user\n    player=\"Ann\"\n    name=\"ann_online\"\n    pass=\"pw\">\n</user>\n"
      "<score\n    name=\"adv\">\n"
      "    <row\n        rank=\"1\"\n        score=\"300\"\n        submit=\"1\"\n"
      "        guid=\"0123456789abcdef0123456789abcdef\"\n        name=\"Ann\"\n        version=\"1.0\">\n"
      "    </row>\n"
      "</score>\n";
  EXPECT_EQ(FileBytes(), hand.File(document));
}

// The checksum XORs little-endian 32-bit words. Bytes 01 02 03 04 give 0x04030201, and the three
// left over (10 20 FF) form 0x00FF2010 with a zero top byte. No bytes gives 0.
TEST_F(HiscoreFileTest, TheChecksumFollowsEveryByte) {
  const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0xFF};
  EXPECT_EQ(HiscoreChecksum(bytes, 0), 0u);
  EXPECT_EQ(HiscoreChecksum(bytes, 4), 0x04030201u);
  EXPECT_EQ(HiscoreChecksum(bytes, 7), 0x04030201u ^ 0x00FF2010u);
}

TEST_F(HiscoreFileTest, AFlippedByteFailsTheChecksumAndLoadsNothing) {
  THiscoreImpl writer(kHiscoreTestKey, true);
  FillSampleHiscores(&writer);
  writer.Save();
  const std::string good = FileBytes();
  // Flipping bit 0x20 at the start, the middle and each of the last nine, eight and one bytes must
  // always fail the checksum. In every case nothing loads and the checksum line is logged.
  for (size_t at : {size_t{0}, good.size() / 2, good.size() - 9, good.size() - 8, good.size() - 1}) {
    SCOPED_TRACE(at);
    SetLogFolder(mLogs.Path().c_str());
    std::string bad = good;
    bad[at] ^= 0x20;
    WriteFile(bad);
    EXPECT_TRUE(Loaded().empty());
    EXPECT_NE(LogText().find(kChecksumLine), std::string::npos);
  }
}

TEST_F(HiscoreFileTest, AFileOfEightBytesOrLessIsIgnoredSilently) {
  // Prefixes of 0 to 8 bytes of a valid file load nothing, and no HiScores line of any kind is
  // logged.
  for (size_t size : {0, 1, 7, 8}) {
    SCOPED_TRACE(size);
    WriteFile(hand.File("<x/>").substr(0, size));
    EXPECT_TRUE(Loaded().empty());
  }
  EXPECT_EQ(LogText().find("HiScores"), std::string::npos);
}

// Files whose checksum holds (anyone can make one) but whose deciphered
// text cannot be read safely.
TEST_F(HiscoreFileTest, ADamagedTextIsIgnoredWithALine) {
  const std::string text = "<?xml version=\"1.0\"?>\n<user player=\"Ann\" name=\"a\" pass=\"b\"/>";
  const std::string withZero = text + std::string(1, '\0');
  struct Case {
    const char* what;
    std::string cipherText;
    const char* fault;
  };
  // Each text is padded up to a multiple of 8 with a repeated byte. A last byte of 0, 9 or 200 is
  // rejected, and so is a length not a multiple of 8 or a text with no final zero byte.
  // WithTrailer adds a matching checksum, so only the damaged line appears and never the checksum
  // line.
  const Case cases[] = {
      {"a last byte of 0", hand.Enciphered(withZero + std::string(8 - withZero.size() % 8, '\0')),
       "its padding is wrong"},
      {"a last byte above 8", hand.Enciphered(withZero + std::string(8 - withZero.size() % 8, '\x09')),
       "its padding is wrong"},
      {"a last byte of 200", hand.Enciphered(withZero + std::string(8 - withZero.size() % 8, '\xC8')),
       "its padding is wrong"},
      {"a length no multiple of 8", hand.Enciphered(hand.Padded(withZero)) + "abc",
       "its length is no multiple of 8"},
      {"no terminating zero", hand.Enciphered(hand.Padded(text)), "its text has no end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLogFolder(mLogs.Path().c_str());
    WriteFile(hand.WithTrailer(c.cipherText));
    EXPECT_TRUE(Loaded().empty());
    EXPECT_NE(LogText().find(std::string(kDamagedLine) + " (" + c.fault + ")"), std::string::npos)
        << LogText();
    EXPECT_EQ(LogText().find(kChecksumLine), std::string::npos);
  }
  // The same text, properly padded, loads its single account, which shows the cases above failed
  // only on their damage.
  WriteFile(hand.WithTrailer(hand.Enciphered(hand.Padded(withZero))));
  EXPECT_EQ(Loaded(), std::vector<std::string>{"user Ann|Ann|a|b"}) << "the same text whole";
}

TEST_F(HiscoreFileTest, ReadingKeepsAListToFiveHundredRows) {
  std::string document = "<?xml version=\"1.0\"?>\n<score name=\"adv\">";
  // The rows are ranks 1 to 600 with scores 999 down to 400. Keeping the first 500 ends at rank
  // 500, score 500.
  for (int i = 1; i <= 600; ++i) {
    document += "<row rank=\"" + std::to_string(i) + "\" score=\"" + std::to_string(1000 - i) + "\"/>";
  }
  // The second score element has no rows, so it must not produce a list.
  document += "</score><score name=\"zen\"></score>";
  WriteFile(hand.File(document));
  THiscoreImpl reader(kHiscoreTestKey, false);
  reader.Load();
  ASSERT_EQ(reader.localLists.size(), 1u) << "a score without rows makes no list";
  const THiscoreList& list = reader.localLists["adv"];
  ASSERT_EQ(list.records.size(), 500u);
  EXPECT_EQ(list.records.back().rank, 500) << "the best 500 kept";
  EXPECT_EQ(list.records.back().score, 500);
}

// Anyone can write the file: its rows may stand in any order, with any
// ranks. Read, they stand as every change leaves them, so that ranks, the
// place of a new score and the score offered for sending come out right.
TEST_F(HiscoreFileTest, RowsStoredOutOfOrderAreReadBestFirstAndRanked) {
  struct Case {
    const char* what;
    const char* rows;
    const char* read;      // rank:score:player, best first
    int32_t pendingOfPia;  // the score offered to Pia for sending
    int32_t rankOf250;     // where a new score of 250 goes
  };
  // Rows are sorted by score, best first, with equal scores kept in file order, and ranks are
  // renumbered from 1. The pending score is the player's best row not yet submitted, so in the
  // second case the submitted 300 is passed over for 200. A new 250 lands after every higher
  // score: rank 2, then rank 3 behind 300 and 260, then rank 2 behind 900.
  const Case cases[] = {
      {"reversed",
       "<row rank=\"1\" score=\"100\" name=\"Ann\"/><row rank=\"2\" score=\"200\" name=\"Pia\"/>"
       "<row rank=\"3\" score=\"300\" name=\"Pia\"/>",
       "1:300:Pia 2:200:Pia 3:100:Ann ", 300, 2},
      {"ranks that do not follow the scores",
       "<row rank=\"2\" score=\"300\" name=\"Pia\" submit=\"1\"/><row rank=\"1\" score=\"100\" name=\"Pia\"/>"
       "<row rank=\"2\" score=\"200\" name=\"Pia\"/><row rank=\"7\" score=\"260\" name=\"Ann\"/>",
       "1:300:Pia 2:260:Ann 3:200:Pia 4:100:Pia ", 200, 3},
      {"equal scores in the file's order",
       "<row rank=\"1\" score=\"200\" name=\"Ann\"/><row rank=\"1\" score=\"200\" name=\"Pia\"/>"
       "<row rank=\"1\" score=\"900\" name=\"Ola\"/><row rank=\"1\" score=\"200\" name=\"Bob\"/>",
       "1:900:Ola 2:200:Ann 3:200:Pia 4:200:Bob ", 200, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(hand.File(std::string("<score name=\"adv\">") + c.rows + "</score>"));
    THiscoreImpl reader(kHiscoreTestKey, false);
    reader.Load();
    reader.gameMode = "adv";
    std::string read;
    for (const THiscoreRecord& r : reader.localLists["adv"].records) {
      read += std::to_string(r.rank) + ":" + std::to_string(r.score) + ":" + r.playerName.CStr() + " ";
    }
    EXPECT_EQ(read, c.read);
    reader.playerName = "Pia";
    int32_t pending = 0;
    ASSERT_TRUE(reader.GetPendingScore(0, &pending, nullptr, nullptr, 0));
    EXPECT_EQ(pending, c.pendingOfPia);
    reader.playerName = "New";
    reader.AddLocalScore(250, false, "", "");
    int32_t rankOf250 = 0;
    for (const THiscoreRecord& r : reader.localLists["adv"].records) {
      if (r.playerName == "New") rankOf250 = r.rank;
    }
    EXPECT_EQ(rankOf250, c.rankOf250);
  }
}

TEST_F(HiscoreFileTest, OfMoreThanFiveHundredRowsOutOfOrderTheBestAreKept) {
  std::string document = "<score name=\"adv\">";
  for (int i = 1; i <= 1300; ++i) {
    // 7 and 1300 share no factor, so (i * 7) % 1300 over 1 to 1300 yields each score from 0 to
    // 1299 exactly once, scattered. The 500 kept must therefore be 1299 down to 800, ranked 1 to
    // 500.
    document += "<row rank=\"1\" score=\"" + std::to_string((i * 7) % 1300) + "\" name=\"p" + std::to_string(i) + "\"/>";
  }
  WriteFile(hand.File(document + "</score>"));
  THiscoreImpl reader(kHiscoreTestKey, false);
  reader.Load();
  const std::vector<THiscoreRecord>& records = reader.localLists["adv"].records;
  ASSERT_EQ(records.size(), 500u);
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(records[i].score, 1299 - static_cast<int32_t>(i)) << i;
    ASSERT_EQ(records[i].rank, static_cast<int32_t>(i + 1)) << i;
  }
}

TEST_F(HiscoreFileTest, RowAttributesReadAsThirtyTwoBitNumbersAndTexts) {
  struct Case {
    const char* what;
    const char* row;
    // rank (the row's place, whatever it says)|score|player|game data|server data|version|anonymous
    // submitted|guid
    std::string read;
  };
  // The rank comes from the row's position, not its attribute. Numbers outside 32 bits clamp to
  // the nearest limit, and text or empty values read as 0. Any nonzero submit, such as 7, reads as
  // submitted. Anonymous reads 1 in each case here.
  const Case cases[] = {
      {"nothing but a row", "<row/>", "1|0|||||10|"},
      {"numbers beyond 32 bits", "<row rank=\"99999999999\" score=\"-99999999999\" submit=\"7\"/>",
       "1|-2147483648|||||11|"},
      {"numbers far beyond 64 bits",
       "<row rank=\"-999999999999999999999999\" score=\"999999999999999999999999\"/>",
       "1|2147483647|||||10|"},
      {"no numbers", "<row rank=\"one\" score=\"\" submit=\"yes\"/>", "1|0|||||10|"},
      {"submit 0", "<row submit=\"0\" guid=\"g\" name=\"N\" gameData=\"d\" serverData=\"s\" version=\"v\"/>",
       "1|0|N|d|s|v|10|g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(hand.File(std::string("<score name=\"m\">") + c.row + "</score>"));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"list m|m", c.read}));
  }
}

TEST_F(HiscoreFileTest, AFailedWriteLeavesTheOldFileWhole) {
  THiscoreImpl writer(kHiscoreTestKey, true);
  FillSampleHiscores(&writer);
  writer.Save();
  const std::string before = FileBytes();
  LayerLogCapture layerLog;
  // Each of open, flush and rename is made to fail with ENOSPC in turn. AddLocalScore then saves,
  // Injected() proves the failure was actually hit, and the file keeps its earlier bytes.
  for (sys::DiskOperation operation :
       {sys::DiskOperation::kOpenToWrite, sys::DiskOperation::kFlush, sys::DiskOperation::kRename}) {
    DiskFaults faults;
    faults.Fail(operation, "hiscore.dat", ENOSPC);
    writer.playerName = "Ann";
    writer.gameMode = "quorvane_gamemode_zen";
    writer.AddLocalScore(5, false, "", "");
    EXPECT_GT(faults.Injected(), 0);
    EXPECT_EQ(FileBytes(), before);
  }
}

TEST_F(HiscoreFileTest, WithoutAKeyNothingIsWritten) {
  WriteFile("kept from a run with a key");
  // Built with an empty key, Save leaves the existing file exactly as it was.
  THiscoreImpl writer("", true);
  FillSampleHiscores(&writer);
  writer.Save();
  EXPECT_EQ(FileBytes(), "kept from a run with a key");
}

}  // namespace
