/*
 * Tests how the client's Update turns a finished, failed or missing transfer into a result code,
 * an error text for the player and a log line, and how replies fill the category and score lists.
 * The rig's live service covers normal traffic, while a LoopbackHttpServer with scripted replies,
 * a closed port or a reply that never comes takes the place of a misbehaving server. A second
 * fixture calls HandleReply directly on a THiscoreImpl to check the default error, text ids in
 * messages, list limits and number parsing without any transport.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "online/HiscoreReply.h"
#include "online/TSimpleHttp.h"
#include "platform/xml/TStringTable.h"
#include "system/net/HttpTransfer.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/StringTableFile.h"
#include "tests/online/HiscoreServerRig.h"
#include "tests/support/http/ClosedPort.h"

namespace {

// The general error text, shown when a reply gives no usable message.
constexpr char kUnableToConnect[] = "Unable to connect to server. Please try again later.";
// Shown instead for a score request whose reply fails before any categories were received.
constexpr char kNoCategories[] = "Score request failed because no category information has been received yet";

// Wraps a body and a status into a scripted answer; the status defaults to 200.
ScriptedReply ReplyBody(const std::string& body, int status = 200) {
  ScriptedReply reply;
  reply.status = status;
  reply.body = body;
  return reply;
}

// Puts the content inside the hiscore root that every reply is expected to have.
std::string HiscoreDocument(const std::string& content) {
  return "<?xml version=\"1.0\"?>\n<hiscore>" + content + "</hiscore>";
}

class HiscoreUpdateTest : public HiscoreServerRig {
 protected:
  // Gives the client one category, so score requests can name a table.
  void ReceiveCategories() {
    server.Service().AddCategory(kServedGame, "alltime", "All time");
    client->RequestTables();
    ASSERT_EQ(Finish(), TVqHiscores::kReplyHandled);
  }
};

// How a case's request is served: a scripted reply, no listener at all, or a reply held back until
// the client gives up.
enum class Transport { kScripted, kClosedPort, kTimeOut };
enum class Asked { kCategories, kScores };

TEST_F(HiscoreUpdateTest, RepliesEndInTheirResultTextAndLogLine) {
  // Pia's entry carries account="true".
  const std::string threeScores = HiscoreDocument(
      "<scores><score name=\"Ann\" score=\"90\" rank=\"1\"/><score name=\"Pia\" account=\"true\" score=\"80\" "
      "rank=\"2\"/><score name=\"Ola\" score=\"70\" rank=\"3\"/></scores>");
  struct Case {
    const char* name;
    Asked asked;
    bool categoriesFirst;
    Transport transport;
    ScriptedReply reply;
    int32_t result;
    const char* error;
    const char* logLine;  // "" for none expected
    int32_t count;        // categories or downloaded scores afterwards
  };
  // Results are compared as plain numbers: 0 for the handled cases and 2 for the failed ones. A
  // message element's text becomes the error even when the rest of the reply holds a valid list,
  // and nothing is taken in. For failed score requests, a missing type gives the game-mode text,
  // failures before categories give kNoCategories, and the rest give kUnableToConnect.
  const Case cases[] = {
      {"categories", Asked::kCategories, false, Transport::kScripted,
       ReplyBody(HiscoreDocument("<tables><table table=\"a\" name=\"All\"/><table table=\"w\" name=\"Week\"/></tables>")),
       0, "untouched", "", 2},
      {"scores", Asked::kScores, false, Transport::kScripted, ReplyBody(threeScores), 0, "untouched", "", 3},
      {"no scores", Asked::kScores, false, Transport::kScripted, ReplyBody(HiscoreDocument("<scores/>")), 0,
       "untouched", "", 0},
      {"a message", Asked::kScores, true, Transport::kScripted,
       ReplyBody(HiscoreDocument("<message>Back at noon</message>")), 2, "Back at noon",
       "HiScore User Message: Back at noon", 0},
      {"a message for categories", Asked::kCategories, false, Transport::kScripted,
       ReplyBody(HiscoreDocument("<message>Closed</message><tables/>")), 2, "Closed", "HiScore User Message: Closed",
       0},
      {"no game mode", Asked::kScores, true, Transport::kScripted,
       ReplyBody(HiscoreDocument("<protocolError>Missing required parameter: type</protocolError>")), 2,
       "Score request failed because game mode is not valid",
       "HiScore Protocol Error: Missing required parameter: type", 0},
      {"a protocol error before categories", Asked::kScores, false, Transport::kScripted,
       ReplyBody(HiscoreDocument("<protocolError>No such table</protocolError>")), 2, kNoCategories,
       "HiScore Protocol Error: No such table", 0},
      {"a protocol error", Asked::kScores, true, Transport::kScripted,
       ReplyBody(HiscoreDocument("<protocolError>No such table</protocolError>")), 2, kUnableToConnect,
       "HiScore Protocol Error: No such table", 0},
      {"a protocol error for categories", Asked::kCategories, false, Transport::kScripted,
       ReplyBody(HiscoreDocument("<protocolError>Bad</protocolError>")), 2, kUnableToConnect,
       "HiScore Protocol Error: Bad", 0},
      {"scores without their list", Asked::kScores, true, Transport::kScripted, ReplyBody(HiscoreDocument("")), 2,
       kUnableToConnect, "HiScores parsed incorrectly", 0},
      {"categories without their list", Asked::kCategories, false, Transport::kScripted,
       ReplyBody(HiscoreDocument("<scores/>")), 2, kUnableToConnect, "HiScore Tables parsed incorrectly", 0},
      {"no hiscore root", Asked::kScores, false, Transport::kScripted, ReplyBody("<scores/>"), 2, kNoCategories,
       "HiScore XML parsing error!", 0},
      {"an empty body", Asked::kCategories, false, Transport::kScripted, ReplyBody(""), 2, kUnableToConnect,
       "HiScore XML parsing error!", 0},
      {"a failure page", Asked::kScores, true, Transport::kScripted, ReplyBody("<html>oops</html>", 500), 2,
       kUnableToConnect, "HiScore XML parsing error!", 0},
      {"a closed port", Asked::kCategories, false, Transport::kClosedPort, {}, 2, kUnableToConnect, "", 0},
      {"a time-out", Asked::kScores, true, Transport::kTimeOut, {}, 2, kUnableToConnect, "", 0},
  };
  for (const Case& c : cases) {
    // A fresh client for each case, so categories from one case do not reach the next.
    StartClient();
    if (c.categoriesFirst) ReceiveCategories();
    LoopbackHttpServer scripted;
    ClosedPort closed;
    ScriptedReply reply = c.reply;
    // The reply is held back only in the time-out case.
    reply.neverAnswer = c.transport == Transport::kTimeOut;
    scripted.Answer(HiscoreServer::kPath, reply);
    const std::string address = c.transport == Transport::kClosedPort ? closed.Address(HiscoreServer::kPath)
                                                                       : scripted.Address(HiscoreServer::kPath);
    client->SetServerAddress(address.c_str());
    // Tightened limits make the held-back reply end in a time-out within the test.
    if (c.transport == Transport::kTimeOut) sys::SetHttpLimits({2000, 300, size_t{1} << 20});
    // Only the log text written during this case is searched.
    const size_t logBefore = LogText().size();
    c.asked == Asked::kCategories ? client->RequestTables() : client->RequestScores(0);
    std::string error;
    EXPECT_EQ(Finish(&error), c.result) << c.name;
    // Restored right after the transfer, so the following cases run with the default limits.
    sys::SetHttpLimits({});
    EXPECT_EQ(error, c.error) << c.name;
    const std::string log = LogText().substr(logBefore);
    // An empty logLine skips the log check; the closed-port and time-out cases expect no
    // particular line.
    if (*c.logLine) {
      EXPECT_NE(log.find(c.logLine), std::string::npos) << c.name << ": " << log;
    }
    // For a category request this counts the received categories; otherwise it counts the
    // downloaded scores.
    const int32_t count = c.asked == Asked::kCategories ? client->GetTableCount() : client->GetScoreCount(false);
    EXPECT_EQ(count, c.count) << c.name;
  }
}

// Three players each submit one score under their own name as the account, and Ola's empty
// password makes her entry anonymous. That last submission leaves no online user, so the medal
// submission below is what makes the score request name Pia.
TEST_F(HiscoreUpdateTest, TheAskingAccountsEntryIsFoundAmongTheScores) {
  ReceiveCategories();
  const std::pair<const char*, int32_t> players[] = {{"Ann", 900}, {"Pia", 500}, {"Ola", 700}};
  for (const auto& [player, score] : players) {
    client->SetParameter(TVqHiscores::kPlayerName, player);
    client->AddLocalScore(score, false, (std::string("data of ") + player).c_str());
    // player[0] == 'O' picks Ola.
    ASSERT_TRUE(client->SubmitScore(player, player[0] == 'O' ? "" : "pw", false)) << player;
    ASSERT_EQ(Finish(), TVqHiscores::kReplyHandled) << player;
  }
  client->SetParameter(TVqHiscores::kPlayerName, "Pia");
  ASSERT_TRUE(client->SubmitMedals("", "Pia", "pw", false));
  ASSERT_EQ(Finish(), TVqHiscores::kReplyHandled);
  client->RequestScores(0);
  ASSERT_EQ(Finish(), TVqHiscores::kReplyHandled);
  ASSERT_EQ(client->GetScoreCount(false), 3);
  struct Row {
    int32_t rank;
    std::string name;
    bool anonymous;
    int32_t score;
    std::string data;
  };
  // Sorted by score, so Ola's 700 comes between Ann's 900 and Pia's 500.
  const Row expected[] = {{1, "Ann", false, 900, "data of Ann"},
                          {2, "Ola", true, 700, "data of Ola"},
                          {3, "Pia", false, 500, "data of Pia"}};
  for (int32_t i = 0; i < 3; ++i) {
    // Starts from values that match no expected row in every field, so GetScore must write each
    // one.
    Row row{0, "", true, 0, ""};
    // Sixteen bytes hold the longest text here, "data of Ann", which is 11 characters plus the
    // terminator.
    char name[16];
    char data[16];
    ASSERT_TRUE(client->GetScore(false, i, &row.rank, name, sizeof name, &row.anonymous, &row.score, data, sizeof data));
    row.name = name;
    row.data = data;
    EXPECT_EQ(row.rank, expected[i].rank) << i;
    EXPECT_EQ(row.name, expected[i].name) << i;
    EXPECT_EQ(row.anonymous, expected[i].anonymous) << i;
    EXPECT_EQ(row.score, expected[i].score) << i;
    EXPECT_EQ(row.data, expected[i].data) << i;
  }
  int32_t rank = 0;
  int32_t score = 0;
  // The downloaded list marks the asking account's entry: Pia at rank 3 with 500.
  ASSERT_TRUE(client->GetPendingScore(TVqHiscores::kPendingDownloaded, &score, &rank, nullptr, 0));
  EXPECT_EQ(rank, 3);
  EXPECT_EQ(score, 500);
}

// The first request goes to a server that never answers, so it is still running when the second
// one is made.
TEST_F(HiscoreUpdateTest, ASecondRequestAbandonsTheFirst) {
  LoopbackHttpServer silent;
  ScriptedReply never;
  never.neverAnswer = true;
  silent.Answer(HiscoreServer::kPath, never);
  client->SetServerAddress(silent.Address(HiscoreServer::kPath).c_str());
  client->RequestScores(0);
  // Update reports kPending while the first transfer is still running.
  EXPECT_EQ(client->Update(nullptr, 0, nullptr), TVqHiscores::kPending);
  server.Service().AddCategory(kServedGame, "alltime", "All time");
  client->SetServerAddress(server.Address().c_str());
  client->RequestTables();
  EXPECT_EQ(Finish(), TVqHiscores::kReplyHandled);
  char name[16] = "";
  EXPECT_TRUE(client->GetTableName(0, name, sizeof name));
  EXPECT_STREQ(name, "All time");
  // The abandoned score request left nothing in the downloaded list.
  EXPECT_EQ(client->GetScoreCount(false), 0);
}

// A reply of 500 scores with 8000 bytes of data each, near the most a reply
// may have, is read on the worker that receives it: by the time the
// transfer says done, the reply is read, and Update only takes the scores in.
TEST_F(HiscoreUpdateTest, ALargeReplyIsReadBeforeUpdateTakesItIn) {
  // 500 entries of 8000 bytes each, 4,000,000 bytes of data in all.
  const std::string data(8000, 'd');
  std::string scores;
  for (int i = 0; i < 500; ++i) {
    scores += "<score name=\"p" + std::to_string(i) + "\" data=\"" + data + "\" score=\"" +
              std::to_string(100000 - i) + "\" rank=\"" + std::to_string(i + 1) + "\"/>";
  }
  LoopbackHttpServer scripted;
  scripted.Answer(HiscoreServer::kPath, ReplyBody(HiscoreDocument("<scores>" + scores + "</scores>")));
  // THiscoreImpl is used directly, so the test can reach http and replyReading.
  THiscoreImpl hiscores(kHiscoreTestKey, false);
  hiscores.serverAddress = scripted.Address(HiscoreServer::kPath).c_str();
  hiscores.gameMode = kServedMode;
  hiscores.RequestScores(0);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Polls every millisecond while the transfer status stays 0, for at most kPatience.
  while (hiscores.http->GetStatus() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(hiscores.http->GetStatus(), 1);
  ASSERT_NE(hiscores.replyReading, nullptr);
  EXPECT_NE(hiscores.replyReading->Reply(), nullptr) << "read before Update asked for it";
  char error[64] = "";
  ASSERT_EQ(hiscores.Update(error, sizeof error, nullptr), THiscoreImpl::kReplyHandled) << error;
  // All 500 entries are taken in, and the last one keeps its full 8000 bytes of data.
  ASSERT_EQ(hiscores.downloaded.records.size(), 500u);
  EXPECT_EQ(hiscores.downloaded.records[499].score, 100000 - 499);
  EXPECT_EQ(hiscores.downloaded.records[499].gameData.CStr(), data);
}

// With no request made, Update fails with the general error, clears the score flag, and nothing
// reaches the service.
TEST_F(HiscoreUpdateTest, UpdateWithoutARequestFails) {
  std::string error;
  bool scoreFlag = true;
  EXPECT_EQ(Finish(&error, &scoreFlag), TVqHiscores::kFailed);
  EXPECT_EQ(error, kUnableToConnect);
  EXPECT_FALSE(scoreFlag);
  EXPECT_TRUE(server.Requests().empty());
}

// The reply handling without a transport: the default error and the bounds
// of what a reply may hold.
class HiscoreReplyHandlingTest : public testing::Test {
 protected:
  // The state is passed through as given; these tests use 1 with a reply document and 2 with an
  // empty reply.
  int32_t Handle(int32_t state, const std::string& reply) {
    return hiscores.HandleReply(state, reply.c_str(), error, sizeof error, nullptr);
  }

  // Declared before hiscores, so the temporary folder is created first and removed last.
  TempFolder logs{};
  THiscoreImpl hiscores{kHiscoreTestKey, false};
  // 64 bytes, so any error text is cut to 63 characters plus the terminator.
  char error[64] = "";
};

TEST_F(HiscoreReplyHandlingTest, TheDefaultErrorStandsInForAMissingMessage) {
  // With defaultError set, the failures below that have no usable message show this text instead
  // of the general one.
  hiscores.defaultError = "Scores are resting";
  hiscores.requestKind = THiscoreImpl::kCategoryDownload;
  EXPECT_EQ(Handle(2, ""), THiscoreImpl::kFailed);
  EXPECT_STREQ(error, "Scores are resting");
  EXPECT_EQ(Handle(1, HiscoreDocument("<protocolError>x</protocolError>")), THiscoreImpl::kFailed);
  EXPECT_STREQ(error, "Scores are resting");
  // The message is longer than the buffer, so the error holds only its first 63 characters.
  EXPECT_EQ(Handle(1, HiscoreDocument("<message>A rather long message that fills the whole buffer of the test</message>")),
            THiscoreImpl::kFailed);
  EXPECT_EQ(std::string(error), std::string("A rather long message that fills the whole buffer of the test").substr(0, 63));
}

// A service may name its fault by a text id where a sentence belongs: the
// player reads the game's text of that id, else the general error, never the
// bare id.
TEST_F(HiscoreReplyHandlingTest, AMessageThatIsATextIdShowsItsTextOrTheGeneralError) {
  TestFileLayer files;
  WriteStringTable(files, "strings.xml", {{"hiscore.error.accountLocked", "Your account is locked."}});
  TStringTable strings;
  ASSERT_TRUE(strings.Load("strings.xml"));
  FakePlatform platform;
  platform.stringTable = &strings;
  struct Case {
    const char* message;
    const char* defaultError;
    const char* shown;
  };
  // A text id found in the string table shows its text, and an id not found there shows
  // defaultError, or the general error when that is empty. Text that is not an id, such as a
  // sentence or a single word, is shown as it is.
  const Case cases[] = {
      {"hiscore.error.invalidUsernameOrPassword", "", "Unable to connect to server. Please try again later."},
      {"hiscore.error.invalidUsernameOrPassword", "Scores are resting", "Scores are resting"},
      {"hiscore.error.accountLocked", "", "Your account is locked."},
      {"Invalid user name or password.", "", "Invalid user name or password."},
      {"Closed.", "", "Closed."},
      {"Offline", "", "Offline"},
      {"See www.example.com", "", "See www.example.com"},
  };
  for (const Case& c : cases) {
    // Every request kind is tried, so the rule holds whatever was asked for.
    for (int32_t kind : {THiscoreImpl::kSubmission, THiscoreImpl::kScoreDownload, THiscoreImpl::kCategoryDownload}) {
      hiscores.defaultError = c.defaultError;
      hiscores.requestKind = kind;
      // Set before each call, so every kind sees received categories.
      hiscores.tables = {{"alltime", "All time"}};
      EXPECT_EQ(Handle(1, HiscoreDocument(std::string("<message>") + c.message + "</message>")), THiscoreImpl::kFailed);
      EXPECT_STREQ(error, c.shown) << c.message << " for request kind " << kind;
    }
  }
  // Without a string table, a text id is shown only through defaultError.
  platform.stringTable = nullptr;
  hiscores.defaultError = "Scores are resting";
  EXPECT_EQ(Handle(1, HiscoreDocument("<message>hiscore.error.accountLocked</message>")), THiscoreImpl::kFailed);
  EXPECT_STREQ(error, "Scores are resting") << "without a string table";
}

TEST_F(HiscoreReplyHandlingTest, ReplyListsAreReadOnlyAsFarAsAsked) {
  std::string scores;
  // 700 entries, more than the 500 that are read, with the account's own entry last, at position
  // 701.
  for (int i = 0; i < 700; ++i) scores += "<score name=\"p" + std::to_string(i) + "\" score=\"" + std::to_string(i) + "\"/>";
  scores += "<score account=\"true\"/>";
  hiscores.requestKind = THiscoreImpl::kScoreDownload;
  ASSERT_EQ(Handle(1, HiscoreDocument("<scores>" + scores + "</scores>")), THiscoreImpl::kReplyHandled);
  EXPECT_EQ(hiscores.downloaded.records.size(), 500u);
  EXPECT_EQ(hiscores.ownIndex, THiscoreImpl::kNoOwnEntry) << "the entry past the limit is not read";

  std::string tables;
  for (int i = 0; i < 1000; ++i) tables += "<table table=\"t\" name=\"n\"/>";
  hiscores.requestKind = THiscoreImpl::kCategoryDownload;
  ASSERT_EQ(Handle(1, HiscoreDocument("<tables>" + tables + "</tables>")), THiscoreImpl::kReplyHandled);
  // Of 1000 tables in the reply, only 256 are kept.
  EXPECT_EQ(hiscores.tables.size(), 256u);
}

// Entries are the "score" children of the first "scores" list; of an
// attribute given twice the first counts.
TEST_F(HiscoreReplyHandlingTest, OnlyTheFirstListsOwnEntriesCount) {
  hiscores.requestKind = THiscoreImpl::kScoreDownload;
  // A score nested in another element or in another score is not an entry, and neither are the
  // scores of the second list. A repeated attribute keeps its first value, so "a" is not the
  // account while "b" is, and b keeps its name.
  ASSERT_EQ(Handle(1, HiscoreDocument("<scores><group><score name=\"hidden\"/></group>"
                                      "<score name=\"a\" account=\"false\" account=\"true\"><score name=\"in\"/></score>"
                                      "<score name=\"b\" account=\"true\" name=\"c\" score=\"5\"/></scores>"
                                      "<scores><score name=\"second list\"/></scores>")),
            THiscoreImpl::kReplyHandled);
  ASSERT_EQ(hiscores.downloaded.records.size(), 2u);
  EXPECT_EQ(hiscores.downloaded.records[0].playerName, "a");
  EXPECT_EQ(hiscores.downloaded.records[1].playerName, "b");
  EXPECT_EQ(hiscores.downloaded.records[1].score, 5);
  EXPECT_EQ(hiscores.ownIndex, 1);
}

TEST_F(HiscoreReplyHandlingTest, NumbersAreHeldToThirtyTwoBits) {
  hiscores.requestKind = THiscoreImpl::kScoreDownload;
  // 99999999999 is held at INT32_MAX and its negative at INT32_MIN. "12abc" reads its leading
  // digits as 12, "x" gives 0, and an upper-case "TRUE" is not taken as true.
  ASSERT_EQ(Handle(1, HiscoreDocument("<scores><score score=\"99999999999\" rank=\"-99999999999\"/>"
                                      "<score score=\"12abc\" rank=\"x\" anonymous=\"TRUE\"/></scores>")),
            THiscoreImpl::kReplyHandled);
  ASSERT_EQ(hiscores.downloaded.records.size(), 2u);
  EXPECT_EQ(hiscores.downloaded.records[0].score, INT32_MAX);
  EXPECT_EQ(hiscores.downloaded.records[0].rank, INT32_MIN);
  EXPECT_EQ(hiscores.downloaded.records[1].score, 12);
  EXPECT_EQ(hiscores.downloaded.records[1].rank, 0);
  EXPECT_FALSE(hiscores.downloaded.records[1].anonymous);
}

}  // namespace
