/*
 * Reads a hiscore reply while it is parsed. The document node takes only its first top element
 * "hiscore" as the root. The root turns its first "scores" child into a list node and keeps its
 * other children as plain elements. The list node hands each of its first `most` "score" children
 * to one reused entry node, which fills a new plain entry through a table of attribute setters.
 * Whatever is not read goes to ignored nodes, which return themselves for children and drop all
 * text and attributes.
 */
#include "online/HiscoreReplyReader.h"

#include <cstring>
#include <iterator>

#include "online/HiscoreRecords.h"

namespace {

// The attributes of a downloaded score and where each goes.
struct TDownloadedAttribute {
  const char* name;
  void (*read)(THiscoreReplyEntry* entry, const TString& value);
};
// The row order gives each name its bit in mSeen, from "name" at bit 0 to "rank" at bit 7. Names
// that match no row are dropped.
constexpr TDownloadedAttribute kDownloadedAttributes[] = {
    {"name", [](THiscoreReplyEntry* entry, const TString& value) { entry->playerName = HiscorePlainText(value); }},
    {"data", [](THiscoreReplyEntry* entry, const TString& value) { entry->gameData = HiscorePlainText(value); }},
    {"serverData",
     [](THiscoreReplyEntry* entry, const TString& value) { entry->serverData = HiscorePlainText(value); }},
    {"ver", [](THiscoreReplyEntry* entry, const TString& value) { entry->version = HiscorePlainText(value); }},
    {"guid", [](THiscoreReplyEntry* entry, const TString& value) { entry->guid = HiscorePlainText(value); }},
    {"anonymous", [](THiscoreReplyEntry* entry, const TString& value) { entry->anonymous = value == "true"; }},
    {"score", [](THiscoreReplyEntry* entry, const TString& value) { entry->score = HiscoreNumber(value); }},
    {"rank", [](THiscoreReplyEntry* entry, const TString& value) { entry->rank = HiscoreNumber(value); }},
};
// The attribute that marks the asking account's entry.
constexpr char kAccountAttribute[] = "account";
// This is the bit just past the table's, here 1 << 8. The assertion keeps that shift inside 32
// bits.
constexpr uint32_t kAccountSeen = uint32_t{1} << std::size(kDownloadedAttributes);
static_assert(std::size(kDownloadedAttributes) < 32, "one bit per attribute");

}  // namespace

std::string HiscorePlainText(const TString& text) {
  return std::string(text.CStr(), static_cast<size_t>(text.Length()));
}

void THiscoreEntryNode::Begin(THiscoreReplyEntry* entry, int32_t index, int32_t* ownIndex) {
  mEntry = entry;
  mIndex = index;
  mOwnIndex = ownIndex;
  mSeen = 0;
}

void THiscoreEntryNode::AddAttribute(const TString& name, const TString& value, bool) {
  if (std::strcmp(name.CStr(), kAccountAttribute) == 0) {
    // Only the first "account" attribute of an entry counts, and only an exact "true" while no
    // earlier entry has claimed the own index.
    if (!(mSeen & kAccountSeen) && value == "true" && *mOwnIndex == THiscoreScoresNode::kNoEntry) *mOwnIndex = mIndex;
    mSeen |= kAccountSeen;
    return;
  }
  for (size_t i = 0; i < std::size(kDownloadedAttributes); ++i) {
    const uint32_t bit = uint32_t{1} << i;
    if ((mSeen & bit) || std::strcmp(name.CStr(), kDownloadedAttributes[i].name) != 0) continue;
    mSeen |= bit;
    kDownloadedAttributes[i].read(mEntry, value);
    return;
  }
}

TXmlNode* THiscoreScoresNode::CreateChild(const TString& name) {
  // Entries past the limit still parse, but into the ignored node, so nothing of them is kept.
  if (name != "score" || entries.size() >= mMost) return &mIgnored;
  THiscoreReplyEntry& entry = entries.emplace_back();
  mEntry.Begin(&entry, static_cast<int32_t>(entries.size()) - 1, &ownIndex);
  return &mEntry;
}

TXmlNode* THiscoreRootNode::CreateChild(const TString& name) {
  if (name != "scores" || mScores) return AddChild(name);
  mScores = std::make_unique<THiscoreScoresNode>(mMostScores);
  return mScores.get();
}

TXmlNode* THiscoreReplyDocument::CreateChild(const TString& name) {
  if (name != "hiscore" || mRoot) return &mIgnored;
  mRoot = std::make_unique<THiscoreRootNode>(mMostScores);
  return mRoot.get();
}
