/*
 * Holds one process-wide copy of the Journey progress and keeps it in step with the current
 * player's preferences. LoadProgress reads three entries through ParseSavedProgress and takes a
 * default for any that is missing. CompleteLevel and SetLastPlayingLevel change the copy and then
 * call Save, which writes all three entries back. SetPlayer must be called first: until then,
 * loading gives defaults and saving only logs.
 */
#include "game/gui/progress/TWorldData.h"

#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayerPrefs.h"
#include "game/gui/progress/ProgressSave.h"
#include "platform/prefs/TPrefs.h"
#include "platform/text/Log.h"

namespace GamePlay {
namespace {

constexpr const char* kWorldDataEntry = "WorldData";
constexpr const char* kMappingIdsEntry = "WorldMappingIDs";
constexpr const char* kLastPlayingLevelEntry = "LastPlayingLevel";

TMappingIds DefaultMappingIds() {
  TMappingIds ids;
  for (uint32_t id = 1; id <= kJourneyWorlds; ++id) ids.push_back(id);
  return ids;
}

// The entry's bytes; empty when the store lacks it.
std::optional<TBytes> ReadEntry(TPrefs& prefs, int32_t player, const char* name) {
  // Asked with no buffer, GetData gives the entry's size, or a negative value when the entry is
  // absent; a present entry of zero length yields an empty vector, not nullopt.
  int size = prefs.GetData(name, nullptr, 0, player);
  if (size < 0) return std::nullopt;
  TBytes bytes(static_cast<size_t>(size));
  if (size > 0 && prefs.GetData(name, bytes.data(), size, player) != 0) return std::nullopt;
  return bytes;
}

void WriteEntry(TPrefs& prefs, int32_t player, const char* name, const TBytes& bytes) {
  prefs.SetData(name, bytes.data(), static_cast<int>(bytes.size()), player, false);
}

TProgressEntries ReadEntries(TPrefs* prefs, int32_t player) {
  // With no preferences or no current user, every entry is left out, the same as for an empty
  // store.
  if (!prefs || player < 0) return {};
  return {ReadEntry(*prefs, player, kWorldDataEntry), ReadEntry(*prefs, player, kMappingIdsEntry),
          ReadEntry(*prefs, player, kLastPlayingLevelEntry)};
}

void CompleteWorld(TWorldRecord& world) {
  // Sets exactly what CountCompletedWorlds asks for: every level from 1 to kLevelsPerWorld, plus
  // the all-done state.
  for (uint32_t level = 1; level <= kLevelsPerWorld; ++level) world.completed.insert(level);
  world.state = TWorldData::kAllDone;
}

}  // namespace

TWorldData& TWorldData::Instance() {
  static TWorldData worldData;
  return worldData;
}

TWorldData::TWorldData() : mMappingIds(DefaultMappingIds()) { mWorlds[0].state = kOpen; }

void TWorldData::SetPlayer(const GUI::IPlayerPrefs* player, const GUI::IPlayModes* modes) {
  mPlayer = player;
  mModes = modes;
}

void TWorldData::LoadProgress() {
  TSavedProgress saved =
      ParseSavedProgress(mPlayer ? ReadEntries(mPlayer->GetPrefs(), mPlayer->GetCurrentUser()) : TProgressEntries{});
  mWorlds = saved.records.value_or(TWorldRecords{});
  // The test unlocks run before the last playing level is worked out, so FindNextLevel sees the
  // unlocked worlds.
  if (mPlayer && mModes && mModes->IsCheatMode()) UnlockForTest();
  mMappingIds = saved.mappingIds.value_or(DefaultMappingIds());
  mLastPlayingLevel = saved.lastPlayingLevel.value_or(FindNextLevel());
}

// Test players that skip the worlds a test needs done.
void TWorldData::UnlockForTest() {
  TString name = mPlayer->GetCurrentUserName();
  if (name == "BRAXULE") {
    for (TWorldRecord& world : mWorlds) CompleteWorld(world);
  } else if (name == "VORTELIAN") {
    CompleteWorld(mWorlds[0]);
    CompleteWorld(mWorlds[1]);
    TWorldRecord& third = mWorlds[2];
    // World 3 gets levels 1 to 5, with only the fifth new and its state 3 rather than 2, so
    // CountCompletedWorlds gives 2 for this player.
    third.completed = {1, 2, 3, 4, 5};
    third.previouslyCompleted = {1, 2, 3, 4};
    third.progress = 1.0f;
    third.lastCompleted = 5;
    third.state = kJustCompleted;
    for (size_t world = 3; world < kJourneyWorlds; ++world) mWorlds[world] = TWorldRecord{};
  }
}

void TWorldData::Save() {
  TPrefs* prefs = mPlayer ? mPlayer->GetPrefs() : nullptr;
  int32_t player = mPlayer ? mPlayer->GetCurrentUser() : -1;
  if (!prefs || player < 0) {
    LogPrintf("World data not saved: no current player");
    return;
  }
  WriteEntry(*prefs, player, kWorldDataEntry, WriteWorldData(mWorlds));
  WriteEntry(*prefs, player, kMappingIdsEntry, WriteMappingIds(mMappingIds));
  WriteEntry(*prefs, player, kLastPlayingLevelEntry, WriteLastPlayingLevel(mLastPlayingLevel));
  // The flag is only cleared here, never set.
  if (CountCompletedWorlds() != 0) prefs->SetInt("zenmodelocked", 0, player, false);
  GUI::SaveProgress(*prefs);
}

void TWorldData::CompleteLevel(uint32_t world, uint32_t level, uint32_t state) {
  if (!IsJourneyLevel({world, level})) {
    LogPrintf("CompleteLevel: (%u, %u) is no Journey level", world, level);
    return;
  }
  TWorldRecord& record = mWorlds[world - 1];
  record.state = state;
  if (state == kAllDone) {
    record.state = kJustCompleted;
    record.progress = 1.0f;
    record.lastCompleted = level;
    // The snapshot is taken before the insert, so the two sets differ by the new level: completed
    // {1, 2} and level 3 give previouslyCompleted {1, 2}, completed {1, 2, 3}, lastCompleted 3 and
    // state 3. Any other state is stored as given, with the levels untouched.
    record.previouslyCompleted = record.completed;
    record.completed.insert(level);
  }
  mLastPlayingLevel = {world, level};
  Save();
}

void TWorldData::SetLastPlayingLevel(uint32_t world, uint32_t level) {
  mLastPlayingLevel = {world, level};
  Save();
}

std::set<uint32_t> TWorldData::GetCompletedLevels(uint32_t world) const {
  if (world < 1 || world > kJourneyWorlds) return {};
  return mWorlds[world - 1].completed;
}

bool TWorldData::IsLevelOpen(uint32_t world, uint32_t level) const {
  if (world < 1 || world > kJourneyWorlds) return false;
  const std::set<uint32_t>& completed = mWorlds[world - 1].completed;
  uint32_t highest = completed.empty() ? 0 : *completed.rbegin();
  // Example: completed {1, 2} gives reachable 3, so only level 3 is open. With nothing completed,
  // only level 1 is open. With all five completed, reachable stays at 5, which is already
  // completed, so no level is open. A gap counts: {3} opens 1, 2 and 4.
  uint32_t reachable = std::min(highest + 1, kLevelsPerWorld);
  return level >= 1 && level <= reachable && !completed.contains(level);
}

TLevelKey TWorldData::FindNextLevel() const {
  for (uint32_t world = 1; world <= kJourneyWorlds; ++world) {
    for (uint32_t level = 1; level <= kLevelsPerWorld; ++level) {
      if (IsLevelOpen(world, level)) return {world, level};
    }
  }
  return {kJourneyWorlds, kLevelsPerWorld};
}

uint32_t TWorldData::CountCompletedWorlds() const {
  uint32_t count = 0;
  for (const TWorldRecord& world : mWorlds) {
    // Both conditions must hold, so a world with every level completed but state 3 is not counted.
    if (world.state == kAllDone && world.completed.size() == kLevelsPerWorld) ++count;
  }
  return count;
}

}  // namespace GamePlay
