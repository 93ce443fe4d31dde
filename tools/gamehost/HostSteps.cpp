/*
 * Turns command-line words into steps. Each word is split at its first '=' into name and value;
 * after, send and wait need the '=', while sync, close and destroy must not have it, and the first
 * word that fits none stops parsing with an error naming it.
 */
#include "tools/gamehost/HostSteps.h"

#include <charconv>

namespace {

// A decimal number from `least` to `most`, all of `text`.
std::optional<uint32_t> ReadNumber(const std::string& text, uint32_t least, uint32_t most) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  // from_chars takes no sign, and stop != end rejects anything trailing: "12x" and "+5" fail, as
  // does a number too large for 32 bits.
  if (text.empty() || failure != std::errc() || stop != end || value < least || value > most) return std::nullopt;
  return value;
}

std::optional<HostStep> ParseStep(const std::string& word, std::string& why) {
  const size_t equals = word.find('=');
  const std::string name = word.substr(0, equals);
  // Split at the first '=' only, so after=a=b waits for a text holding "a=b".
  const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
  const bool hasValue = equals != std::string::npos;
  // An empty after= falls through to the general error.
  if (name == "after" && hasValue && !value.empty()) return HostStep{HostStep::Kind::After, value, 0};
  if (name == "send" && hasValue) {
    if (auto command = ReadNumber(value, kFirstHostCommand, kLastHostCommand)) {
      return HostStep{HostStep::Kind::Send, "", *command};
    }
    why = "a host command is a number from 1 to 10";
    return std::nullopt;
  }
  if (name == "wait" && hasValue) {
    if (auto milliseconds = ReadNumber(value, 0, kLongestWait)) return HostStep{HostStep::Kind::Wait, "", *milliseconds};
    why = "a wait is a number of milliseconds up to 600000";
    return std::nullopt;
  }
  // sync= with an empty value still has a value and is not a step.
  if (!hasValue && name == "sync") return HostStep{HostStep::Kind::Sync, "", 0};
  if (!hasValue && name == "close") return HostStep{HostStep::Kind::Close, "", 0};
  if (!hasValue && name == "destroy") return HostStep{HostStep::Kind::Destroy, "", 0};
  why = "not a step (after=TEXT, send=N, sync, wait=MS, close, destroy)";
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<HostStep>> ParseHostSteps(const std::vector<std::string>& words, std::string& error) {
  std::vector<HostStep> steps;
  for (const std::string& word : words) {
    std::string why;
    std::optional<HostStep> step = ParseStep(word, why);
    if (!step) {
      error = "\"" + word + "\": " + why;
      return std::nullopt;
    }
    steps.push_back(*step);
  }
  return steps;
}
