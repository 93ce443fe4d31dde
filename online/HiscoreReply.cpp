/*
 * Parses a service reply once in the constructor and keeps plain copies of its message, protocol
 * error, score list and category list, plus two flags found by a raw text search. The accessors
 * only read those copies, so Check, ReadScores and ReadTables may be called in any order and more
 * than once.
 */
#include "online/HiscoreReply.h"

#include <cstring>

#include "platform/text/Log.h"

namespace {

constexpr char kInvalidAccount[] = "hiscore.error.invalidUsernameOrPassword";
constexpr char kMissingType[] = "Missing required parameter: type";

TString FrameworkText(const std::string& text) { return TString(text.data(), static_cast<int>(text.size())); }

THiscoreRecord DownloadedRecord(const THiscoreReplyEntry& entry) {
  THiscoreRecord record;
  record.rank = entry.rank;
  record.score = entry.score;
  record.playerName = FrameworkText(entry.playerName);
  record.gameData = FrameworkText(entry.gameData);
  record.serverData = FrameworkText(entry.serverData);
  record.version = FrameworkText(entry.version);
  record.guid = FrameworkText(entry.guid);
  record.anonymous = entry.anonymous;
  return record;
}

}  // namespace

THiscoreReply::THiscoreReply(const char* text) {
  // A null text is read as an empty reply.
  const char* reply = text ? text : "";
  // The markers are searched for in the raw text before parsing, so they count even where the
  // document does not parse.
  mNamesInvalidAccount = std::strstr(reply, kInvalidAccount) != nullptr;
  mNamesMissingType = std::strstr(reply, kMissingType) != nullptr;
  THiscoreReplyDocument document(kMostScores);
  document.ParseString(reply);
  if (const THiscoreRootNode* root = document.Root()) Keep(*root);
}

void THiscoreReply::Keep(const THiscoreRootNode& root) {
  mHasRoot = true;
  if (TXmlNode* message = root.GetChild("message")) mMessage = HiscorePlainText(message->GetText());
  if (TXmlNode* protocolError = root.GetChild("protocolError")) {
    mProtocolError = HiscorePlainText(protocolError->GetText());
  }
  mHasScore = root.GetChild("score") != nullptr;
  mHasMedals = root.GetChild("medals") != nullptr;
  if (THiscoreScoresNode* scores = root.Scores()) {
    // The entries are moved out of the parsed document, which is destroyed when the constructor
    // ends.
    mScores = std::move(scores->entries);
    mOwnIndex = scores->ownIndex;
  }
  if (TXmlNode* tables = root.GetChild("tables")) KeepTables(tables);
}

void THiscoreReply::KeepTables(TXmlNode* list) {
  // Emplacing first makes the list present even with no table children, so ReadTables then
  // succeeds and adds nothing.
  mTables.emplace();
  TString name;
  TXmlNode* entry = nullptr;
  // The bound is checked before each next child, so at most kMostTables tables are kept and the
  // rest are not visited.
  for (list->BeginChildren(); mTables->size() < kMostTables && list->NextChild(&name, &entry);) {
    if (name != "table") continue;
    mTables->emplace_back(HiscorePlainText(entry->GetAttribute("table")),
                          HiscorePlainText(entry->GetAttribute("name")));
  }
}

bool THiscoreReply::Check(TString* message) const {
  *message = "";
  if (!mHasRoot) {
    LogPrintf("HiScore XML parsing error!");
    return false;
  }
  // A message is checked before a protocol error, so a reply with both fails with the message set.
  if (mMessage) {
    *message = FrameworkText(*mMessage);
    LogPrintf("HiScore User Message: %s", message->CStr());
    return false;
  }
  if (mProtocolError) {
    LogPrintf("HiScore Protocol Error: %s", mProtocolError->c_str());
    return false;
  }
  return true;
}

bool THiscoreReply::ReadScores(THiscoreList* list, int32_t* ownIndex) const {
  if (!mScores) {
    LogPrintf("HiScores parsed incorrectly");
    return false;
  }
  // The records replace the list's contents and keep the ranks the service sent; nothing renumbers
  // them.
  list->records.clear();
  list->records.reserve(mScores->size());
  for (const THiscoreReplyEntry& entry : *mScores) list->records.push_back(DownloadedRecord(entry));
  *ownIndex = mOwnIndex;
  return true;
}

bool THiscoreReply::ReadTables(std::vector<THiscoreTable>* tables) const {
  if (!mTables) {
    LogPrintf("HiScore Tables parsed incorrectly");
    return false;
  }
  // Tables are appended to what the vector already holds; it is not cleared first.
  for (const auto& [id, name] : *mTables) tables->push_back({FrameworkText(id), FrameworkText(name)});
  return true;
}
