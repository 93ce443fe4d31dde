// Feeds what the host program reads from outside: the first byte chooses.
// Even: the rest is messages of the game, eight bytes each, put back
// together into event texts (with a small limit on a text, so that the cut
// is reached); every text must hold no zero byte, stay within the limit and
// come from the input. Odd: the rest is the words of the host's command line,
// one a line, read as steps; a list that is read has a step for every word,
// each within its bounds, and one that is refused names the word.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tools/gamehost/HostSteps.h"
#include "tools/gamehost/HostTexts.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;
constexpr size_t kTextLimit = 64;

void Require(bool condition) {
  if (!condition) std::abort();
}

void ReadTexts(const uint8_t* data, size_t size) {
  HostTextReader reader(kTextLimit);
  size_t textBytes = 0;
  for (size_t offset = 0; offset + 8 <= size; offset += 8) {
    uint32_t words[2];
    std::memcpy(words, data + offset, sizeof words);
    std::string text;
    if (!reader.Add(words[0], words[1], text)) continue;
    Require(text.size() <= kTextLimit);
    Require(text.find('\0') == std::string::npos);
    textBytes += text.size();
  }
  Require(textBytes <= size);
}

void ReadSteps(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(lines, line);) words.push_back(line);
  std::string error;
  const auto steps = ParseHostSteps(words, error);
  if (!steps) {
    Require(!error.empty() && error[0] == '"');
    return;
  }
  Require(steps->size() == words.size());
  for (const HostStep& step : *steps) {
    if (step.kind == HostStep::Kind::Send) Require(step.number >= kFirstHostCommand && step.number <= kLastHostCommand);
    if (step.kind == HostStep::Kind::Wait) Require(step.number <= kLongestWait);
    if (step.kind == HostStep::Kind::After) Require(!step.text.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  if (data[0] % 2 == 0) {
    ReadTexts(data + 1, size - 1);
  } else {
    ReadSteps(data + 1, size - 1);
  }
  return 0;
}
