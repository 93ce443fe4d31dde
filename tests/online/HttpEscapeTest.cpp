/*
 * Checks HttpEscape against a byte-by-byte rule: bytes 1 to 31, byte 127 and the 24 listed
 * reserved characters become a percent sign and two upper-case hex digits, any other byte passes
 * through unchanged, and empty or null input gives an empty string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "online/HttpEscape.h"

namespace {

TEST(HttpEscapeTest, EscapesTheReservedCharactersAndControlCharactersOnly) {
  const std::string reserved = " \"#$%&+,/:;<=>?@[\\]^`{|}";
  ASSERT_EQ(reserved.size(), 24u);
  // Byte 0 is left out because it would end the one-character C string at once.
  for (int byte = 1; byte < 256; ++byte) {
    char value[2] = {static_cast<char>(byte), '\0'};
    char hex[4];
    // The doubled percent prints a literal one and %02X pads to two digits, so byte 43 ('+') gives
    // "%2B" and byte 9 gives "%09".
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    bool escaped = byte < 32 || byte == 127 || reserved.find(static_cast<char>(byte)) != std::string::npos;
    EXPECT_STREQ(HttpEscape(value).CStr(), escaped ? hex : value) << "byte " << byte;
  }
}

TEST(HttpEscapeTest, KeepsTheOrderOfATextAndGivesEmptyForNothing) {
  EXPECT_STREQ(HttpEscape("a b+c=d/e~f!g").CStr(), "a%20b%2Bc%3Dd%2Fe~f!g");
  EXPECT_STREQ(HttpEscape("line\r\nX: 1").CStr(), "line%0D%0AX%3A%201");
  EXPECT_STREQ(HttpEscape("all\x7ftime\xe9").CStr(), "all%7Ftime\xe9");
  EXPECT_STREQ(HttpEscape("").CStr(), "");
  EXPECT_STREQ(HttpEscape(nullptr).CStr(), "");
}

}  // namespace
