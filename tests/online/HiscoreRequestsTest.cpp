/*
 * Checks the exact queries the hiscore client sends for category, score, score-submission and
 * medal requests, against a local service run by the HiscoreServerRig fixture. Each test drives
 * the client, calls Finish to let the reply be taken in, and then reads LastQuery or the
 * deciphered documents the service kept. Several table-driven tests share one client across their
 * cases, so received categories, the online user name set by a submission and parameters set on
 * the client carry from one case to the next. RawParameter pulls one still-escaped value out of a
 * query so that escaping can be checked byte for byte.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/online/HiscoreServerRig.h"

namespace {


// Fills every optional text of the row, so a submitted document carries data, version and
// server-data parts. The score-document test compares against these exact values, so changing one
// changes its expectations.
THiscoreRecord FullRecord() {
  THiscoreRecord record = HiscoreRow(1, 4200, "Pia", "0123456789abcdef0123456789abcdef");
  record.gameData = "w3 l7";
  record.serverData = "<medal name=\"quorvane_completedjourney\" per=\"game\"/>";
  record.version = "1.0.3";
  return record;
}

// The value of a query parameter as it arrived, still escaped.
std::string RawParameter(const std::string& query, const std::string& name) {
  // Searches for the name with a leading '&', so a name that only ends another parameter's name
  // does not match. The first parameter of a query has no leading '&' and is never found, so
  // callers only ask for later ones.
  const size_t start = query.find("&" + name + "=");
  if (start == std::string::npos) return "";
  // Skips the '&', the name and the '='. For "table" found at position 40, the value starts at 40
  // + 5 + 2 = 47.
  const size_t value = start + name.size() + 2;
  // When the parameter is last, find returns npos, and npos - value still exceeds the remaining
  // length, so substr takes the rest of the query.
  return query.substr(value, query.find('&', value) - value);
}

// Adds nothing to the rig; TEST_F gives these tests their own suite name through it.
class HiscoreRequestsTest : public HiscoreServerRig {};

// The cases run in order on one client: the category request fills the list that later
// RequestScores calls index, and the medal submission sets the user name that the next score
// request sends.
TEST_F(HiscoreRequestsTest, RequestsSendTheirParametersInOrder) {
  // Two categories make index 1 ("week") valid and index 2 one past the end.
  server.Service().AddCategory(kServedGame, "alltime", "All time");
  server.Service().AddCategory(kServedGame, "week", "This week");
  struct Case {
    const char* name;
    std::function<void(TVqHiscores&)> request;
    const char* query;
  };
  // A score request made before categories arrive, or with an index past the end or negative,
  // carries no table parameter rather than failing. The user name is escaped, so "Pia & co"
  // arrives as Pia%20%26%20co. The medal case has no query to compare; only its effect on the
  // following score request is checked.
  const Case cases[] = {
      {"scores before any category", [](TVqHiscores& c) { c.RequestScores(0); },
       "lang=en&ver=1.0&action=get&game=quorvane&type=quorvane_gamemode_adv&numScores=500"},
      {"categories", [](TVqHiscores& c) { c.RequestTables(); },
       "lang=en&ver=1.0&action=tables&game=quorvane"},
      {"scores of a received category", [](TVqHiscores& c) { c.RequestScores(1); },
       "lang=en&ver=1.0&action=get&game=quorvane&type=quorvane_gamemode_adv&table=week&numScores=500"},
      {"scores of an index past the categories", [](TVqHiscores& c) { c.RequestScores(2); },
       "lang=en&ver=1.0&action=get&game=quorvane&type=quorvane_gamemode_adv&numScores=500"},
      {"scores of a negative index", [](TVqHiscores& c) { c.RequestScores(-1); },
       "lang=en&ver=1.0&action=get&game=quorvane&type=quorvane_gamemode_adv&numScores=500"},
      {"medals make the online user name", [](TVqHiscores& c) { c.SubmitMedals("", "Pia & co", "pw", false); },
       nullptr},
      {"scores for the online user", [](TVqHiscores& c) { c.RequestScores(0); },
       "lang=en&ver=1.0&action=get&game=quorvane&type=quorvane_gamemode_adv&table=alltime&numScores=500"
       "&username=Pia%20%26%20co"},
      {"another language",
       [](TVqHiscores& c) {
         c.SetParameter(TVqHiscores::kLanguage, "de");
         // The game mode appears only in score requests, so the tables query below is unchanged by
         // it while the language is.
         c.SetParameter(TVqHiscores::kGameMode, "quorvane_gamemode_zen");
         c.RequestTables();
       },
       "lang=de&ver=1.0&action=tables&game=quorvane"},
  };
  // Finish runs each request to its reply before the next one starts, so LastQuery is the current
  // case's query.
  for (const Case& c : cases) {
    c.request(*client);
    Finish();
    // A null query marks a case that is checked only through the cases after it.
    if (c.query) {
      EXPECT_EQ(LastQuery(), c.query) << c.name;
    }
  }
  // Every case, including the medal one, reached the service exactly once.
  EXPECT_EQ(server.Requests().size(), std::size(cases));
}

// Category ids come from the service: any control character in one
// reaches it escaped, never breaking the request.
TEST_F(HiscoreRequestsTest, ControlCharactersOfACategoryIdTravelEscaped) {
  struct Case {
    const char* id;
    const char* sent;
  };
  // Each id holds control bytes or 0x7F, and each is expected as '%' plus two upper-case hex
  // digits: tab (0x09) becomes %09 and 0x7F becomes %7F.
  const Case cases[] = {{"all\x7ftime", "all%7Ftime"}, {"tab\tbed", "tab%09bed"}, {"\x01\x1f\x7f", "%01%1F%7F"}};
  // The ids are added in case order, and the loop below relies on the client listing them in that
  // same order, so that index i maps to cases[i].
  for (const Case& c : cases) server.Service().AddCategory(kServedGame, c.id, "odd");
  client->RequestTables();
  // ASSERT, because the indexed score requests below need the received list.
  ASSERT_EQ(Finish(), TVqHiscores::kReplyHandled);
  ASSERT_EQ(client->GetTableCount(), static_cast<int32_t>(std::size(cases)));
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    client->RequestScores(i);
    std::string error;
    // The escaped form is printed with Finish's error text to tell a failing case apart.
    EXPECT_EQ(Finish(&error), TVqHiscores::kReplyHandled) << cases[i].sent << ": " << error;
    EXPECT_EQ(RawParameter(LastQuery(), "table"), cases[i].sent);
  }
}

// Each case loads one record into the score file, submits it, and checks both the query (a fixed
// prefix plus an escaped, enciphered score parameter) and the plaintext document the service
// deciphered.
TEST_F(HiscoreRequestsTest, TheScoreDocumentCarriesTheRecordEnciphered) {
  // A negative score checks that the sign survives into the document's score attribute as "-7".
  THiscoreRecord bare = HiscoreRow(1, -7, "Pia", "ffffffffeeeeeeeeddddddddcccccccc");
  struct Case {
    const char* name;
    THiscoreRecord record;
    const char* accountName;
    const char* password;
    HiscoreAttributes attributes;
    std::string ending;  // what the document ends with
  };
  // Attributes missing from a case's list must be missing from the document. With no account,
  // neither name nor password appears, and with an empty password only the name stays. Without
  // server data, the document ends with an empty line before the closing tag.
  const Case cases[] = {
      {"everything, with server data", FullRecord(), "pia_online", "s3cret",
       {{"guid", "0123456789abcdef0123456789abcdef"}, {"name", "pia_online"}, {"password", "s3cret"},
        {"type", kServedMode}, {"game", kServedGame}, {"score", "4200"}, {"data", "w3 l7"}, {"ver", "1.0.3"}},
       std::string(">\n") + FullRecord().serverData.CStr() + "</score>"},
      {"no account, empty optional texts", bare, nullptr, nullptr,
       {{"guid", "ffffffffeeeeeeeeddddddddcccccccc"}, {"type", kServedMode}, {"game", kServedGame},
        {"score", "-7"}},
       ">\n</score>\n"},
      {"a name with an empty password", bare, "pia", "",
       {{"guid", "ffffffffeeeeeeeeddddddddcccccccc"}, {"name", "pia"}, {"type", kServedMode},
        {"game", kServedGame}, {"score", "-7"}},
       ">\n</score>\n"},
  };
  for (const Case& c : cases) {
    StartWithRecords({c.record});
    // Documents accumulates across cases, so the count is taken before each submission and must
    // grow by exactly one.
    const size_t before = server.Service().Documents().size();
    ASSERT_TRUE(client->SubmitScore(c.accountName, c.password, false)) << c.name;
    Finish();
    const std::string query = LastQuery();
    // The action and game come before the score parameter, and everything up to "&score=" must
    // match exactly.
    EXPECT_EQ(query.substr(0, query.find("&score=")), "lang=en&ver=1.0&game=quorvane&action=submit") << c.name;
    // The enciphered score, as escaped, holds only letters, digits and percent escapes.
    EXPECT_TRUE(std::regex_match(RawParameter(query, "score"), std::regex("[A-Za-z0-9%]+"))) << c.name;
    const std::vector<std::string> documents = server.Service().Documents();
    ASSERT_EQ(documents.size(), before + 1) << c.name;
    const std::string& document = documents.back();
    // rfind at position 0 is a starts-with test: the document opens with the XML declaration
    // followed directly by the score element.
    EXPECT_EQ(document.rfind("<?xml version=\"1.0\"?>\n<score", 0), 0u) << c.name;
    EXPECT_EQ(AttributesOfElement(document, "score"), c.attributes) << c.name;
    EXPECT_TRUE(document.ends_with(c.ending)) << c.name << ": " << document;
  }
}

// The medal lines are placed unchanged inside the medals element, and the service then credits
// each medal name to the account.
TEST_F(HiscoreRequestsTest, TheMedalDocumentCarriesTheLinesGiven) {
  const char* lines = "<medal name=\"quorvane_completedjourney\" per=\"game\"/><medal name=\"x\" per=\"game\"/>";
  // A password with a space checks that it arrives intact in the document's password attribute.
  ASSERT_TRUE(client->SubmitMedals(lines, "pia_online", "s3 cret", false));
  Finish();
  const std::string query = LastQuery();
  EXPECT_EQ(query.substr(0, query.find("&medals=")), "lang=en&ver=1.0&game=quorvane&action=medals");
  ASSERT_EQ(server.Service().Documents().size(), 1u);
  const std::string document = server.Service().Documents().back();
  EXPECT_EQ(AttributesOfElement(document, "medals"),
            (HiscoreAttributes{{"name", "pia_online"}, {"password", "s3 cret"}, {"game", kServedGame}}));
  EXPECT_TRUE(document.ends_with(std::string(">\n") + lines + "</medals>")) << document;
  // Both medals in the lines are credited to the account name given here.
  EXPECT_EQ(server.Service().Medals("pia_online"), (std::set<std::string>{"quorvane_completedjourney", "x"}));
}

// Base64's "+", "/" and "=" would change meaning in a query: across a few
// documents each of them turns up escaped, never bare.
TEST_F(HiscoreRequestsTest, BaseSixtyFourArrivesEscaped) {
  std::string values;
  // Twelve submissions with game data of lengths 0 to 11 change the enciphered length, and across
  // the joined values each of the three escaped symbols is expected to show up at least once.
  for (int i = 0; i < 12; ++i) {
    THiscoreRecord record = FullRecord();
    record.score = i;
    record.gameData = std::string(static_cast<size_t>(i), 'g').c_str();
    StartWithRecords({record});
    ASSERT_TRUE(client->SubmitScore("pia", "pw", false));
    Finish();
    values += RawParameter(LastQuery(), "score");
  }
  // No bare '+', '/' or '=' may appear anywhere in the joined values.
  EXPECT_EQ(values.find_first_of("+/="), std::string::npos);
  for (const char* escaped : {"%2B", "%2F", "%3D"}) EXPECT_NE(values.find(escaped), std::string::npos) << escaped;
  // Each of the twelve submissions must have been kept as a separate document.
  EXPECT_EQ(server.Service().Documents().size(), 12u);
}

// Each refused call returns false before any request is made, so the service sees none at all.
TEST_F(HiscoreRequestsTest, NothingIsSentWithoutSomethingToSend) {
  EXPECT_FALSE(client->SubmitScore("pia", "pw", true)) << "no list for the mode";
  THiscoreRecord sent = FullRecord();
  // A record already marked submitted is not offered again, and the other record belongs to Ola,
  // so nothing is left to send.
  sent.submitted = true;
  THiscoreRecord other = HiscoreRow(2, 10, "Ola", "11111111111111111111111111111111");
  StartWithRecords({sent, other});
  EXPECT_FALSE(client->SubmitScore("pia", "pw", true)) << "nothing of the player's left unsent";
  // A null medal text, account name or password refuses the medal submission on its own.
  EXPECT_FALSE(client->SubmitMedals(nullptr, "pia", "pw", true));
  EXPECT_FALSE(client->SubmitMedals("", nullptr, "pw", true));
  EXPECT_FALSE(client->SubmitMedals("", "pia", nullptr, true));
  // With no remembered account, GetAccount returns false even when it is given null buffers.
  EXPECT_FALSE(client->GetAccount(nullptr, 0, nullptr, 0));
  EXPECT_TRUE(server.Requests().empty());
}

// The account name becomes the online user name only with a password for a
// score, always for medals; remember keeps or forgets the player's account.
TEST_F(HiscoreRequestsTest, SubmissionsSetTheOnlineUserAndTheRememberedAccount) {
  struct Case {
    const char* name;
    bool medals;
    const char* accountName;
    const char* password;
    bool remember;
    const char* username;  // what the next score request sends
    const char* remembered;  // "name/password", "" for none
    const char* earlierAccount = nullptr;  // remembered before
  };
  // Without a password, the account is still remembered as "pia_o/", but the next score request
  // carries no username. A forgotten account makes GetAccount return false, which shows here as
  // "". The earlierAccount case first remembers "old", which the case's own submission then
  // overwrites.
  const Case cases[] = {
      {"score with a password, remembered", false, "pia_o", "pw", true, "pia_o", "pia_o/pw"},
      {"score without a password", false, "pia_o", "", true, "", "pia_o/"},
      {"score, forgotten", false, "pia_o", "pw", false, "pia_o", ""},
      {"score replacing a remembered account", false, "pia_o", "pw", true, "pia_o", "pia_o/pw", "old"},
      {"medals, remembered anew", true, "pia_m", "pm", true, "pia_m", "pia_m/pm"},
      {"medals without a password, forgotten", true, "pia_m", "", false, "pia_m", ""},
  };
  for (const Case& c : cases) {
    // Each case starts from a score file with one unsent record, so a score submission always has
    // something to send.
    StartWithRecords({FullRecord()});
    // Abandoned by the next one before its reply is taken in.
    if (c.earlierAccount) {
      // Its remember flag stores "old" as the account, which the next submission must replace.
      ASSERT_TRUE(client->SubmitScore(c.earlierAccount, "old", true));
    }
    ASSERT_TRUE(c.medals ? client->SubmitMedals("", c.accountName, c.password, c.remember)
                         : client->SubmitScore(c.accountName, c.password, c.remember))
        << c.name;
    // The account is read before Finish, so it shows what the submission itself stored, not the
    // effect of the reply.
    char name[32] = "";
    char password[32] = "";
    const bool kept = client->GetAccount(name, sizeof name, password, sizeof password);
    // Name and password are joined with '/' to be compared as one string; when nothing is kept,
    // the value compared is "".
    EXPECT_EQ(kept ? std::string(name) + "/" + password : "", c.remembered) << c.name;
    Finish();
    client->RequestScores(0);
    Finish();
    // An absent username parameter yields "", which the no-password case expects.
    EXPECT_EQ(RawParameter(LastQuery() + "&", "username"), c.username) << c.name;
  }
}

}  // namespace
