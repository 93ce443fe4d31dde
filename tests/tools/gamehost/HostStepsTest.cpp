/*
 * Checks ParseHostSteps, which turns the words given to the game host into steps, each with a
 * kind, a number and a text. A bad word makes the whole list fail, and the error quotes the word
 * together with the rule it broke.
 */
#include "tools/gamehost/HostSteps.h"

#include <gtest/gtest.h>

namespace {

TEST(HostSteps, EveryKindOfStepIsRead) {
  std::string error;
  // "after=" keeps everything after its first '=' as the text, quotes and further '=' included, so
  // "after=a=b" yields "a=b".
  const auto steps = ParseHostSteps({"after=SessionReady(\"<data>", "send=7", "sync", "wait=1200", "send=10",
                                     "after=a=b", "close", "destroy"},
                                    error);
  ASSERT_TRUE(steps) << error;
  using Kind = HostStep::Kind;
  // Steps that carry no number (after, sync, close and destroy) hold 0. 10 is the highest command
  // accepted.
  const std::vector<std::pair<Kind, uint32_t>> expected = {{Kind::After, 0}, {Kind::Send, 7},  {Kind::Sync, 0},
                                                           {Kind::Wait, 1200}, {Kind::Send, 10}, {Kind::After, 0},
                                                           {Kind::Close, 0}, {Kind::Destroy, 0}};
  ASSERT_EQ(steps->size(), expected.size());
  for (size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ((*steps)[index].kind, expected[index].first) << index;
    EXPECT_EQ((*steps)[index].number, expected[index].second) << index;
  }
  EXPECT_EQ((*steps)[0].text, "SessionReady(\"<data>");
  EXPECT_EQ((*steps)[5].text, "a=b");
}

TEST(HostSteps, AWordThatIsNoStepIsNamedWithWhy) {
  struct Case {
    const char* word;
    const char* error;
  } cases[] = {
      {"send=0", "\"send=0\": a host command is a number from 1 to 10"},
      {"send=11", "\"send=11\": a host command is a number from 1 to 10"},
      {"send=7x", "\"send=7x\": a host command is a number from 1 to 10"},
      {"send=", "\"send=\": a host command is a number from 1 to 10"},
      {"send=-1", "\"send=-1\": a host command is a number from 1 to 10"},
      {"wait=600001", "\"wait=600001\": a wait is a number of milliseconds up to 600000"},
      {"wait=99999999999999", "\"wait=99999999999999\": a wait is a number of milliseconds up to 600000"},
      {"after=", "\"after=\": not a step (after=TEXT, send=N, sync, wait=MS, close, destroy)"},
      {"sync=1", "\"sync=1\": not a step (after=TEXT, send=N, sync, wait=MS, close, destroy)"},
      {"quit", "\"quit\": not a step (after=TEXT, send=N, sync, wait=MS, close, destroy)"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each bad word follows a valid "sync", so one bad word fails the whole list. Sending 0, 11 or
    // trailing characters is refused. A wait too large for 32 bits gets the same message as
    // 600001. "sync" takes no value, and "after" needs some text.
    EXPECT_FALSE(ParseHostSteps({"sync", c.word}, error)) << c.word;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
