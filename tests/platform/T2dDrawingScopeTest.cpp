// The guard of the 2D drawing state: it opens the state only when it is
// closed, and closes only what it opened.
#include "platform/T2dDrawingScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FakePlatform.h"

namespace {

TEST(T2dDrawingScope, OpensAndClosesTheStateOnlyWhenTheCallerHasNotOpenedIt) {
  struct Case {
    const char* what;
    bool callerIn2d;
    bool beginAnswers;
    bool opened;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"outside a 2D block", false, true, true, {"Begin2d", "Draw", "End2d"}},
      {"inside the caller's 2D block", true, true, false, {"Draw"}},
      {"the state refused", false, false, false, {"Begin2d", "Draw"}},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.in2d = c.callerIn2d;
    platform.begin2d = c.beginAnswers;
    {
      T2dDrawingScope scope(&platform);
      EXPECT_EQ(scope.Opened(), c.opened) << c.what;
      platform.journal.Add("Draw");
    }
    EXPECT_EQ(platform.Calls(), c.calls) << c.what;
    EXPECT_EQ(platform.in2d, c.callerIn2d) << c.what << ": the caller's state is as it was";
  }
}

TEST(T2dDrawingScope, WithoutAPlatformItDoesNothing) {
  T2dDrawingScope scope(nullptr);
  EXPECT_FALSE(scope.Opened());
}

}  // namespace
