#pragma once

#include <functional>
#include <string>
#include <vector>

// FIFOs where a program expects regular files. Opened the ordinary way, a
// FIFO holds the opener until another program opens its other end.

// Makes a FIFO at the path.
void MakeFifo(const std::string& path);

// Runs the action on a thread of its own: true when it ended by itself. An
// action still waiting when a bound that only a hang reaches has passed is
// freed by opening the other ends of the FIFOs (and closing them, so that a
// reader then reads their end and a writer fails as on a closed pipe), and
// the answer is false.
bool EndsWithoutWaitingOnFifos(const std::vector<std::string>& fifos, const std::function<void()>& action);
