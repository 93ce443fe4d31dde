/*
 * Keeps each score list best first with ranks 1..n. Add inserts one record, Reorder sorts records
 * taken in wholesale, and both trim to kMaxRecords and renumber.
 */
#include "online/HiscoreRecords.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

void THiscoreList::Add(THiscoreRecord record, bool replaceOwn) {
  if (replaceOwn) {
    auto own = std::find_if(records.begin(), records.end(),
                            [&](const THiscoreRecord& kept) { return kept.playerName == record.playerName; });
    if (own != records.end()) {
      // An equal or lower score returns at once, leaving the records and their ranks untouched.
      if (record.score <= own->score) return;
      record.guid = own->guid;
      records.erase(own);
    }
  }
  auto place = std::find_if(records.begin(), records.end(),
                            [&](const THiscoreRecord& kept) { return kept.score < record.score; });
  records.insert(place, std::move(record));
  if (records.size() > kMaxRecords) records.pop_back();
  Renumber();
}

const THiscoreRecord* THiscoreList::FindUnsubmitted(const TString& playerName) const {
  auto found = std::find_if(records.begin(), records.end(), [&](const THiscoreRecord& kept) {
    return kept.playerName == playerName && !kept.submitted;
  });
  return found == records.end() ? nullptr : &*found;
}

void THiscoreList::Reorder() {
  std::stable_sort(records.begin(), records.end(),
                   [](const THiscoreRecord& a, const THiscoreRecord& b) { return a.score > b.score; });
  if (records.size() > kMaxRecords) records.resize(kMaxRecords);
  Renumber();
}

// Ranks always count 1..n, also after a record was taken out, so that the
// best is always rank 1.
void THiscoreList::Renumber() {
  for (size_t i = 0; i < records.size(); ++i) records[i].rank = static_cast<int32_t>(i + 1);
}

int32_t HiscoreNumber(const TString& text) {
  long long value = std::strtoll(text.CStr(), nullptr, 10);
  // The value is clamped to 32 bits before the cast; e.g. "9999999999" gives 2147483647, and "abc"
  // gives 0.
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}
