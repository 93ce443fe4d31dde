#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/HiscoreRecords.h"
#include "online/HiscoreReplyReader.h"
#include "online/THttpReplyReader.h"
#include "platform/text/TString.h"

// A reply of the hiscore service, a document with the root "hiscore". It
// comes from outside: lists are read only as far as the client ever asks,
// numbers are held to 32 bits, and texts are kept as plain text.
//
// The document is parsed when the reply is made, and only what the client
// uses of it is kept, in plain values: a reply may be read on the thread
// that received it, and its lists are handed over and logged on the one that
// uses it.
class THiscoreReply {
 public:
  // As many scores as a score request asks for.
  static constexpr size_t kMostScores = 500;
  // Far more categories than a game has.
  static constexpr size_t kMostTables = 256;

  explicit THiscoreReply(const char* text);

  // False, with a log line, for a reply without the root, with a "message"
  // (whose text becomes the message) or with a "protocolError" (the message
  // stays empty).
  bool Check(TString* message) const;
  // Whether the root has a "score" or a "medals".
  bool HasScore() const { return mHasScore; }
  bool HasMedals() const { return mHasMedals; }
  // Whether the reply's text names the fault of a wrong account name or
  // password, or of a missing game mode, anywhere.
  bool NamesInvalidAccount() const { return mNamesInvalidAccount; }
  bool NamesMissingType() const { return mNamesMissingType; }
  // The "scores" list in document order, and the position of the first
  // entry marked as the asking account's (kNoEntry for none); false, with a
  // log line, without the list.
  bool ReadScores(THiscoreList* list, int32_t* ownIndex) const;
  // The "tables" list of categories; false, with a log line, without it.
  bool ReadTables(std::vector<THiscoreTable>* tables) const;

  static constexpr int32_t kNoEntry = THiscoreScoresNode::kNoEntry;

 private:
  void Keep(const THiscoreRootNode& root);
  void KeepTables(TXmlNode* list);

  bool mHasRoot = false;
  std::optional<std::string> mMessage;
  std::optional<std::string> mProtocolError;
  bool mHasScore = false;
  bool mHasMedals = false;
  bool mNamesInvalidAccount = false;
  bool mNamesMissingType = false;
  std::optional<std::vector<THiscoreReplyEntry>> mScores;
  int32_t mOwnIndex = kNoEntry;
  std::optional<std::vector<std::pair<std::string, std::string>>> mTables;  // id and display name
};

// The reply of one request, read on the worker that received it.
class THiscoreReplyReading : public THttpReplyReader {
 public:
  void Read(const std::string& reply) override { mReply.emplace(reply.c_str()); }
  // Null until the reply was read.
  const THiscoreReply* Reply() const { return mReply ? &*mReply : nullptr; }

 private:
  std::optional<THiscoreReply> mReply;
};
