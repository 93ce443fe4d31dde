#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The game's event texts as a host receives them: each message carries eight
// bytes of a text in two little-endian 32-bit words, and a text ends at its
// zero byte (the bytes after it in that message mean nothing). A text that
// runs past the limit without its zero byte is cut there, so that a game
// that never ends a text cannot make the host hold on to ever more.
class HostTextReader {
 public:
  static constexpr size_t kDefaultLimit = 4096;

  explicit HostTextReader(size_t limit = kDefaultLimit) : mLimit(limit) {}

  // Takes one message; true when it completed a text, which `text` then holds.
  bool Add(uint32_t first, uint32_t second, std::string& text);

 private:
  bool AddByte(char byte, std::string& text);

  size_t mLimit;
  std::string mPending;
};
