/*
 * Tests the stand-alone hiscore service by feeding raw query strings to Answer and reading back
 * its reply text and its stored tables. Helpers build a score document for a row, encipher and
 * encode it with the shared test key, and escape the result into a submit query, the way a client
 * sends it. The fixture registers one game under that key; the test that needs an empty service
 * for each case builds its own.
 */
#include "tools/hiscore/HiscoreService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/HiscoreDocuments.h"
#include "online/HttpEscape.h"
#include "platform/crypto/TStringCipher.h"
#include "platform/xml/TXmlNode.h"
#include "tests/online/HiscoreRig.h"

namespace {

// The common prefix of every service query; it ends in '&', so an action can be appended directly.
constexpr char kServiceQuery[] = "lang=en&ver=1.0&game=quorvane&";

std::string ScoreDocument(int32_t score, const char* guid, const char* name, const char* password = nullptr) {
  // Row 1 with the given score and GUID. The brace list fills the account name, password, type and
  // game of the document.
  return HiscoreScoreDocument(HiscoreRow(1, score, "Pia", guid), {name, password, "adv", "quorvane"}).CStr();
}

std::string SubmitQuery(const std::string& encoded) {
  // The encoded text is escaped so that it stays one parameter value.
  return std::string(kServiceQuery) + "action=submit&score=" + HttpEscape(encoded.c_str()).CStr();
}

std::string Submission(int32_t score, const char* guid, const char* name, const char* password = nullptr) {
  const std::string document = ScoreDocument(score, guid, name, password);
  // Enciphered with the same key that AddGame registers, so the service can decipher it.
  return SubmitQuery(EncodeHiscoreDocument(TStringCipher(kHiscoreTestKey), document.c_str()).CStr());
}

class HiscoreServiceTest : public testing::Test {
 protected:
  HiscoreServiceTest() { service.AddGame("quorvane", kHiscoreTestKey); }

  HiscoreService service;
};

TEST_F(HiscoreServiceTest, DocumentsThatDoNotDecipherCleanlyAreProtocolErrors) {
  // Enciphered without the encoding step that EncodeHiscoreDocument applies; the service reports
  // the result as a zero byte in the score parameter.
  const std::string withZero =
      TStringCipher(kHiscoreTestKey).EncryptString(ScoreDocument(5, "a", "pia").c_str()).CStr();
  struct Case {
    const char* name;
    std::string query;
    const char* error;
  };
  // Each case gives the text its protocol error must begin with. An unknown game is refused before
  // the score is read, and an empty type counts as a missing one.
  const Case cases[] = {
      {"the text's zero byte enciphered too", SubmitQuery(withZero), "Zero byte in parameter: score"},
      {"not enciphered", SubmitQuery("PHNjb3JlLz4="), "Cannot decipher parameter: score"},
      {"another game", "game=other&action=submit&score=AAAA", "Unknown game"},
      {"no game", "action=tables", "Missing required parameter: game"},
      {"no type", std::string(kServiceQuery) + "action=get", "Missing required parameter: type"},
      {"an empty type", std::string(kServiceQuery) + "action=get&type=&numScores=5", "Missing required parameter: type"},
      {"an unknown action", std::string(kServiceQuery) + "action=drop", "Unknown action: drop"},
  };
  for (const Case& c : cases) {
    // The match includes the indentation the service writes inside protocolError, so only the
    // start of the message has to agree.
    EXPECT_NE(service.Answer(c.query).find(std::string("<protocolError>\n    ") + c.error), std::string::npos)
        << c.name << ": " << service.Answer(c.query);
  }
  // None of the refused queries may have left an entry.
  EXPECT_TRUE(service.Table("quorvane", "adv", "").empty());
}

TEST_F(HiscoreServiceTest, ALaterScoreOfAGuidReplacesTheEarlierOne) {
  service.Answer(Submission(50, "g1", "a"));
  service.Answer(Submission(70, "g2", "b"));
  service.Answer(Submission(60, "g3", "c"));
  // g1 is sent again with 80: its 50 is gone, and it now sorts first by score.
  service.Answer(Submission(80, "g1", "a"));
  std::string order;
  for (const HiscoreService::Entry& entry : service.Table("quorvane", "adv", "")) {
    order += entry.guid + ":" + std::to_string(entry.score) + " ";
  }
  EXPECT_EQ(order, "g1:80 g2:70 g3:60 ");
  // numScores=2 cuts the reply after rank 2.
  const std::string two = service.Answer(std::string(kServiceQuery) + "action=get&type=adv&numScores=2");
  EXPECT_NE(two.find("rank=\"2\""), std::string::npos);
  EXPECT_EQ(two.find("rank=\"3\""), std::string::npos);
}

// Every scores reply shows the GUIDs, so a GUID alone owns nothing.
TEST_F(HiscoreServiceTest, AScoreReplacesOnlyAnEntryOfItsOwnAccountOrOfNone) {
  struct Sent {
    int32_t score;
    const char* name;
    const char* password;
  };
  struct Case {
    const char* what;
    std::vector<Sent> sent;  // all with one GUID
    const char* table;
  };
  // Each case sends twice with GUID g1. The second replaces the first only when both are
  // anonymous, or both name the same account and password, even with a lower score: pia's 30
  // replaces her 50. Otherwise both entries stay; for example, an anonymous 90 over pia's 50
  // leaves "zed:90 pia:50".
  const Case cases[] = {
      {"anonymous over an account's", {{50, "pia", "pw"}, {90, "zed", nullptr}}, "zed:90 pia:50 "},
      {"anonymous in an account's name", {{50, "pia", "pw"}, {90, "pia", nullptr}}, "pia:90 pia:50 "},
      {"another account over an account's", {{50, "pia", "pw"}, {90, "ola", "pw"}}, "ola:90 pia:50 "},
      {"an account over an anonymous one", {{50, "zed", nullptr}, {90, "pia", "pw"}}, "pia:90 zed:50 "},
      {"the account's own", {{50, "pia", "pw"}, {30, "pia", "pw"}}, "pia:30 "},
      {"anonymous over anonymous", {{50, "zed", nullptr}, {90, "amy", nullptr}}, "amy:90 "},
  };
  for (const Case& c : cases) {
    // A new service for each case, so entries from one case cannot be replaced in the next.
    HiscoreService fresh;
    fresh.AddGame("quorvane", kHiscoreTestKey);
    for (const Sent& sent : c.sent) {
      // Every submission must be accepted, so an entry that stays is not the result of a refusal.
      ASSERT_NE(fresh.Answer(Submission(sent.score, "g1", sent.name, sent.password)).find("<accepted"),
                std::string::npos)
          << c.what;
    }
    std::string table;
    for (const HiscoreService::Entry& entry : fresh.Table("quorvane", "adv", "")) {
      table += entry.name + ":" + std::to_string(entry.score) + " ";
    }
    EXPECT_EQ(table, c.table) << c.what;
  }
}

TEST_F(HiscoreServiceTest, AWrongPasswordIsRefusedInWordsThatNameTheFault) {
  service.Answer(Submission(50, "g1", "pia", "pw"));
  // The account pia is now bound to "pw", so "other" is refused.
  const std::string refused = service.Answer(Submission(60, "g2", "pia", "other"));
  TXmlNode reply;
  reply.ParseString(refused.c_str());
  TXmlNode* hiscore = reply.GetChild("hiscore");
  TXmlNode* message = hiscore ? hiscore->GetChild("message") : nullptr;
  ASSERT_NE(message, nullptr) << refused;
  EXPECT_STREQ(message->GetText().CStr(), "Invalid user name or password.");
  EXPECT_STREQ(message->GetAttribute("id").CStr(), "hiscore.error.invalidUsernameOrPassword");
  // Only the first entry exists; the refused score was not stored.
  ASSERT_EQ(service.Table("quorvane", "adv", "").size(), 1u);
}

}  // namespace
