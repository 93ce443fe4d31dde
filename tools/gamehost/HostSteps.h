#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the host does by itself, one step after the other, as its command
// line lists them (for tests and demonstrations):
//   after=TEXT   wait for an event text that holds TEXT (texts are taken in
//                the order they came, each by one step)
//   send=N       send the host command N, 1 to 10
//   sync         wait until the game has handled everything sent so far
//   wait=MS      let MS milliseconds pass, at most kLongestWait
//   close        close the host's window, as its close box does
//   destroy      destroy the window the game runs in, under the game
struct HostStep {
  enum class Kind : uint8_t { After, Send, Sync, Wait, Close, Destroy };
  Kind kind = Kind::Sync;
  std::string text;     // After
  uint32_t number = 0;  // Send: the command; Wait: milliseconds
};

constexpr uint32_t kFirstHostCommand = 1;
constexpr uint32_t kLastHostCommand = 10;
constexpr uint32_t kLongestWait = 600000;

// The steps of these words; nothing, with `error` saying which word and
// why, when one is not a step.
std::optional<std::vector<HostStep>> ParseHostSteps(const std::vector<std::string>& words, std::string& error);
