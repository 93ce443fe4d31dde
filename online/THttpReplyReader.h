#pragma once

#include <string>

// Work on a reply kept in memory that the worker does once the reply has
// arrived whole, before the request's status says done: a reply of megabytes
// is then read off the owner's thread, and the owner finds it read. It runs
// on the worker's thread, so what it leaves for the owner holds plain values
// only, never framework texts (TString), whose counts are not shared safely
// between threads.
class THttpReplyReader {
 public:
  virtual ~THttpReplyReader() = default;
  virtual void Read(const std::string& reply) = 0;
};
