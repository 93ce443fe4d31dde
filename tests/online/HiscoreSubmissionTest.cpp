/*
 * Tests how the client reacts to the service's reply to a score or medal submission: which local
 * records are marked submitted and saved, what the score flag reports, and what happens to the
 * remembered account. SavedMarks reloads the score file with a separate reader, so the checks see
 * what was written to disk rather than the client's memory. ScriptReply replaces the live
 * service's answers with a fixed document for the rest of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/online/HiscoreServerRig.h"

namespace {

// GUIDs whose first four characters tell the records apart in SavedMarks.
constexpr char kPiaBest[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kPiaOther[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
constexpr char kOlaBest[] = "cccccccccccccccccccccccccccccccc";

// Pia's two scores around one of Ola's, none sent yet.
std::vector<THiscoreRecord> ThreeScores() {
  return {HiscoreRow(1, 300, "Pia", kPiaBest), HiscoreRow(2, 200, "Ola", kOlaBest),
          HiscoreRow(3, 100, "Pia", kPiaOther)};
}

class HiscoreSubmissionTest : public HiscoreServerRig {
 protected:
  // "guid:submitted" for each record of the mode in the score file.
  std::vector<std::string> SavedMarks() {
    // A second reader with the same key shows what reached the file.
    THiscoreImpl reader(kHiscoreTestKey, false);
    reader.Load();
    std::vector<std::string> marks;
    for (const THiscoreRecord& record : reader.localLists[kServedMode].records) {
      // Only the first four characters of the GUID are kept, so a GUID needs at least four; Pia's
      // sent best reads "aaaa:1".
      marks.push_back(std::string(record.guid.CStr(), 4) + ":" + (record.submitted ? "1" : "0"));
    }
    return marks;
  }

  // The service answers with this document from now on.
  void ScriptReply(const std::string& hiscoreContent) {
    ScriptedReply reply;
    reply.body = "<?xml version=\"1.0\"?>\n<hiscore>" + hiscoreContent + "</hiscore>";
    // The scripted answer takes the place of the service's own for every later request to that
    // path.
    server.Http().Answer(HiscoreServer::kPath, reply);
  }
};

TEST_F(HiscoreSubmissionTest, AnAcceptedScoreMarksThePlayersSentRecordsAndSaves) {
  StartWithRecords(ThreeScores());
  ASSERT_TRUE(client->SubmitScore("pia", "pw", false));
  bool scoreFlag = false;
  std::string error;
  ASSERT_EQ(Finish(&error, &scoreFlag), TVqHiscores::kReplyHandled) << error;
  EXPECT_TRUE(scoreFlag);
  // Both of Pia's records are marked and Ola's is not, listed in the file's order.
  EXPECT_EQ(SavedMarks(), (std::vector<std::string>{"aaaa:1", "cccc:0", "bbbb:1"}));
  // With all of Pia's records sent, none is pending locally.
  EXPECT_FALSE(client->GetPendingScore(TVqHiscores::kPendingLocal, nullptr, nullptr, nullptr, 0));
  ASSERT_EQ(server.Service().Table(kServedGame, kServedMode, "").size(), 1u);
  EXPECT_EQ(server.Service().Table(kServedGame, kServedMode, "")[0].guid, kPiaBest);
}

// Whatever happens to the lists and the player while the request runs, the
// reply marks what was sent: a later score of the player stays to be sent.
TEST_F(HiscoreSubmissionTest, ScoresAddedInFlightAndAnotherPlayerAreLeftAlone) {
  StartWithRecords(ThreeScores());
  ASSERT_TRUE(client->SubmitScore("pia", "pw", false));
  // Added while the request runs, this record was not part of what was sent, so it must stay
  // unsent.
  client->AddLocalScore(250, false, "");
  client->SetParameter(TVqHiscores::kPlayerName, "Ola");
  // Forty higher scores under Ola change the list while the request runs; marking must still find
  // exactly the records that were sent.
  for (int i = 0; i < 40; ++i) client->AddLocalScore(1000 + i, false, "");
  ASSERT_EQ(Finish(), TVqHiscores::kReplyHandled);
  EXPECT_TRUE(client->GetPendingScore(TVqHiscores::kPendingLocal, nullptr, nullptr, nullptr, 0)) << "Ola's";
  client->SetParameter(TVqHiscores::kPlayerName, "Pia");
  int32_t score = 0;
  // Back as Pia, the 250 added in flight is still pending.
  ASSERT_TRUE(client->GetPendingScore(TVqHiscores::kPendingLocal, &score, nullptr, nullptr, 0));
  EXPECT_EQ(score, 250);
}

TEST_F(HiscoreSubmissionTest, TheScoreFlagSaysWhetherTheScoreEnteredTheTable) {
  struct Case {
    const char* name;
    const char* reply;
    bool medals;  // a medal submission instead of a score
    bool scoreFlag;
    std::vector<std::string> marks;
  };
  // A rank on the score element is what sets the flag; "<accepted/>" alone still marks the records
  // sent. A medal reply to a score submission, and a medal submission, leave every record unsent.
  const Case cases[] = {
      {"accepted into the table", "<score rank=\"4\"/>", false, true, {"aaaa:1", "cccc:0", "bbbb:1"}},
      {"accepted, not in the table", "<accepted/>", false, false, {"aaaa:1", "cccc:0", "bbbb:1"}},
      {"a medal reply to a score", "<score/><medals/>", false, false, {"aaaa:0", "cccc:0", "bbbb:0"}},
      {"medals", "<medals count=\"1\"/>", true, false, {"aaaa:0", "cccc:0", "bbbb:0"}},
  };
  for (const Case& c : cases) {
    StartWithRecords(ThreeScores());
    ScriptReply(c.reply);
    ASSERT_TRUE(c.medals ? client->SubmitMedals("<medal name=\"m\"/>", "pia", "pw", false)
                         : client->SubmitScore("pia", "pw", false));
    // Starts at the opposite value, so the check proves that Finish wrote the flag.
    bool scoreFlag = !c.scoreFlag;
    EXPECT_EQ(Finish(nullptr, &scoreFlag), TVqHiscores::kReplyHandled) << c.name;
    EXPECT_EQ(scoreFlag, c.scoreFlag) << c.name;
    EXPECT_EQ(SavedMarks(), c.marks) << c.name;
  }
}

TEST_F(HiscoreSubmissionTest, AWrongPasswordForgetsTheAccountAndKeepsTheScore) {
  // Ola's record comes first, then Pia's, so the marks read "cccc" then "aaaa".
  StartWithRecords({HiscoreRow(1, 300, "Ola", kOlaBest), HiscoreRow(2, 100, "Pia", kPiaBest)});
  client->SetParameter(TVqHiscores::kPlayerName, "Ola");
  // Binds the account "shared" to the password "right" on the service and remembers it for Ola.
  ASSERT_TRUE(client->SubmitScore("shared", "right", true));
  ASSERT_EQ(Finish(), TVqHiscores::kReplyHandled);
  client->SetParameter(TVqHiscores::kPlayerName, "Pia");
  ASSERT_TRUE(client->SubmitScore("shared", "wrong", true));
  // The account is remembered as soon as the submission starts, before the reply refuses it.
  ASSERT_TRUE(client->GetAccount(nullptr, 0, nullptr, 0)) << "remembered when sent";
  std::string error;
  bool scoreFlag = true;
  EXPECT_EQ(Finish(&error, &scoreFlag), TVqHiscores::kFailed);
  EXPECT_EQ(error, "Invalid user name or password.");
  EXPECT_FALSE(scoreFlag);
  EXPECT_FALSE(client->GetAccount(nullptr, 0, nullptr, 0)) << "the reply names the fault by its id";
  EXPECT_NE(LogText().find("HiScore User Message: Invalid user name or password."), std::string::npos);
  // Ola's earlier record stays sent and Pia's stays unsent.
  EXPECT_EQ(SavedMarks(), (std::vector<std::string>{"cccc:1", "aaaa:0"}));
  client->SetParameter(TVqHiscores::kPlayerName, "Ola");
  // Only Pia's remembered account was forgotten; Ola's is still kept.
  EXPECT_TRUE(client->GetAccount(nullptr, 0, nullptr, 0)) << "another player's account stays";
  client->SetParameter(TVqHiscores::kPlayerName, "Pia");
  ASSERT_TRUE(client->SubmitScore("pia", "own", false)) << "the score is offered again";
  EXPECT_EQ(Finish(), TVqHiscores::kReplyHandled);
  EXPECT_EQ(SavedMarks(), (std::vector<std::string>{"cccc:1", "aaaa:1"}));
}

TEST_F(HiscoreSubmissionTest, AFailedTransferLeavesTheScoreToSendAgain) {
  StartWithRecords(ThreeScores());
  ScriptedReply failure;
  failure.status = 500;
  failure.body = "<html>down</html>";
  // Status 500 with a body that has no hiscore root.
  server.Http().Answer(HiscoreServer::kPath, failure);
  ASSERT_TRUE(client->SubmitScore("pia", "pw", true));
  EXPECT_EQ(Finish(), TVqHiscores::kFailed);
  // No record is marked, and the remembered account is kept.
  EXPECT_EQ(SavedMarks(), (std::vector<std::string>{"aaaa:0", "cccc:0", "bbbb:0"}));
  EXPECT_TRUE(client->GetAccount(nullptr, 0, nullptr, 0));
}

}  // namespace
