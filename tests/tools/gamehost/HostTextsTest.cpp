#include "tools/gamehost/HostTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A text as the game posts it: its bytes and zero byte in pieces of eight,
// each piece two little-endian words, the bytes after the zero byte in the
// last piece whatever they happen to be.
std::vector<std::pair<uint32_t, uint32_t>> Pieces(const std::string& text, char filler = '\0') {
  std::string bytes = text + '\0';
  while (bytes.size() % 8 != 0) bytes += filler;
  std::vector<std::pair<uint32_t, uint32_t>> pieces;
  for (size_t offset = 0; offset < bytes.size(); offset += 8) {
    uint32_t words[2];
    std::memcpy(words, bytes.data() + offset, 8);
    pieces.emplace_back(words[0], words[1]);
  }
  return pieces;
}

std::vector<std::string> Read(HostTextReader& reader, const std::vector<std::pair<uint32_t, uint32_t>>& pieces) {
  std::vector<std::string> texts;
  std::string text;
  for (const auto& [first, second] : pieces) {
    if (reader.Add(first, second, text)) texts.push_back(text);
  }
  return texts;
}

TEST(HostTextReader, TextsComeWholeFromTheirPieces) {
  struct Case {
    std::string text;
    char filler;
    size_t pieces;
  } cases[] = {
      {"SessionReady(\"<data></data>\")", '\0', 4},
      {"0123456789abcdef", '\0', 3},  // the last piece holds only the zero byte
      {"1234567", '\0', 1},           // the zero byte ends the only piece
      {"GameEnd", 'x', 1},            // what follows the zero byte means nothing
      {"", '?', 1},
  };
  for (const Case& c : cases) {
    HostTextReader reader;
    const auto pieces = Pieces(c.text, c.filler);
    EXPECT_EQ(pieces.size(), c.pieces) << c.text;
    EXPECT_EQ(Read(reader, pieces), std::vector<std::string>{c.text}) << c.text;
  }
}

TEST(HostTextReader, TextsFollowOneAnother) {
  HostTextReader reader;
  auto pieces = Pieces("GameReady(\"<data><mode>quorvane_webjourney</mode></data>\")", 'z');
  for (const auto& piece : Pieces("SessionReady(\"<data></data>\")")) pieces.push_back(piece);
  EXPECT_EQ(Read(reader, pieces), (std::vector<std::string>{"GameReady(\"<data><mode>quorvane_webjourney</mode></data>\")",
                                                             "SessionReady(\"<data></data>\")"}));
}

TEST(HostTextReader, ATextWithoutItsEndIsCutAtTheLimit) {
  HostTextReader reader(16);
  const std::string endless(40, 'a');
  std::vector<std::pair<uint32_t, uint32_t>> pieces = Pieces(endless);
  pieces.pop_back();  // the piece with the zero byte never comes
  EXPECT_EQ(Read(reader, pieces), (std::vector<std::string>{std::string(16, 'a'), std::string(16, 'a')}));
}

}  // namespace
