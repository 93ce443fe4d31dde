/*
 * Checks which addresses the net layer will contact and how it writes them to its log.
 * IsHttpAddressAllowed accepts only the http and https schemes, in either case. It refuses any
 * blank, tab, CR, LF, zero or DEL byte, and each refusal logs "HTTP address refused".
 * HttpAddressForLog keeps only the part of the address before the first '?' or '#'.
 */
#include <gtest/gtest.h>

#include <string>

#include "system/net/HttpAddress.h"
#include "tests/support/LayerLogCapture.h"

namespace {

TEST(HttpAddressTest, OnlyHttpAndHttpsWithoutBlanksOrControlCharactersAreSpoken) {
  struct Case {
    std::string address;
    bool allowed;
  };
  // Bytes above 0x7F pass, but 0x7F is refused like the other control bytes. The last case gives
  // its length, 15, so that the zero byte stays inside the string.
  const Case cases[] = {
      {"http://127.0.0.1:80/scores?lang=en", true},
      {"HTTPS://example.invalid/", true},
      {"http://host/caf\xe9", true},
      {"http://host/?table=all\x7ftime", false},
      {"file:///etc/passwd", false},
      {"ftp://host/file", false},
      {"gopher://host/", false},
      {"httpx://host/", false},
      {"http:/host", false},
      {"", false},
      {"http://host/a b", false},
      {"http://host/a\tb", false},
      {"http://host/?name=x\r\nX-Injected: 1", false},
      {std::string("http://host/a\0b", 15), false},
  };
  for (const Case& c : cases) {
    // Each case gets its own capture, so a refusal logged by one case cannot count for the next.
    LayerLogCapture log;
    EXPECT_EQ(sys::IsHttpAddressAllowed(c.address), c.allowed) << c.address;
    EXPECT_EQ(log.Contains("HTTP address refused"), !c.allowed) << c.address;
  }
}

TEST(HttpAddressTest, TheLoggedAddressEndsBeforeQueryAndFragment) {
  struct Case {
    const char* address;
    const char* logged;
  };
  const Case cases[] = {
      {"http://host:8080/hiscore.php?name=ann&password=x", "http://host:8080/hiscore.php"},
      {"https://host/page#name", "https://host/page"},
      {"http://host/path", "http://host/path"},
      {"http://host?q", "http://host"},
  };
  // The last case shows that the cut also happens when no path comes before the '?'.
  for (const Case& c : cases) EXPECT_EQ(sys::HttpAddressForLog(c.address), c.logged) << c.address;
}

}  // namespace
