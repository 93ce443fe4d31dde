/*
 * Keeps each Journey level's status as a digit array and a map, the total score of the current
 * mode, and one pending level result. RecordLevelResult holds the result and marks the level in
 * memory; CommitPendingResult reloads from the preferences, then applies the result to the level
 * best, the status, and the furthest level or next Zen level. It then hands the total and digits
 * to the local hiscores when there are any, writes the player's entries and asks for a save.
 */
#include "game/gui/progress/TLevelStatusTable.h"

#include <algorithm>

#include "game/gui/progress/ILevelBests.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayerPrefs.h"
#include "game/gui/progress/ProgressSave.h"
#include "game/gui/progress/SavedProgress.h"
#include "game/rules/level/TMedalTargets.h"
#include "online/THostBridge.h"
#include "online/TVqHiscores.h"
#include "platform/prefs/TPrefs.h"
#include "platform/text/Log.h"

namespace {

constexpr uint8_t kCompleted = 1;
// Stored as the digits '1' and '3'; GetLevelStatus reports each minus one.
constexpr uint8_t kTargetReached = 3;
constexpr const char* kDigitsEntry = "AdvGameData";

size_t DigitIndex(const GamePlay::TLevelKey& key) {
  // With five levels per world, world 3 level 2 lands at index 2 x 5 + 1 = 11.
  return (key.world - 1) * GamePlay::kLevelsPerWorld + (key.level - 1);
}

// The world or level of the furthest Journey level, from 1 to the highest
// there is. A stored value out of that range (a negative one would otherwise
// stand past every level and hold the record back for good) reads as 1, the
// entry's default.
uint32_t FurthestLevelPart(TPrefs& prefs, const char* entry, uint32_t highest) {
  constexpr int32_t kDefault = 1;
  const int32_t stored = prefs.GetInt(entry, kDefault, TPrefs::kGlobalSection);
  // A stored 0, -3 or anything above highest reads as 1 and is logged.
  if (stored >= kDefault && static_cast<uint32_t>(stored) <= highest) return static_cast<uint32_t>(stored);
  LogPrintf("Level status: \"%s\" holds %d, out of 1 to %u; read as %d", entry, stored, highest, kDefault);
  return kDefault;
}

}  // namespace

TLevelStatusTable::TLevelStatusTable(const GamePlay::TMedalTargets* medalTargets, TVqHiscores* hiscores,
                                     const GUI::IPlayerPrefs& player, const GUI::IPlayModes& modes,
                                     GUI::ILevelBests& levelBests)
    : mHiscores(hiscores), mMedalTargets(medalTargets), mPlayer(player), mModes(modes), mLevelBests(levelBests) {
  Reload();
}

int32_t TLevelStatusTable::CurrentPlayer() const { return mPlayer.GetPrefs() ? mPlayer.GetCurrentUser() : -1; }

void TLevelStatusTable::Reload() {
  // Everything is cleared first, so no player, Zen mode or a rejected entry leaves every level at
  // not played and the total at 0.
  mDigits.fill('\0');
  mTotalScore = 0;
  int32_t player = CurrentPlayer();
  if (player >= 0) {
    TPrefs& prefs = *mPlayer.GetPrefs();
    if (mModes.IsZenMode()) {
      mTotalScore = prefs.GetInt("ZenTotalScore", 0, player);
    } else {
      mTotalScore = prefs.GetInt("AdvTotalScore", 0, player);
      int size = prefs.GetData(kDigitsEntry, nullptr, 0, player);
      // Only an entry of exactly kDigitCount bytes is read; any other size is logged, but a
      // negative one passes silently.
      if (size == static_cast<int>(kDigitCount)) {
        prefs.GetData(kDigitsEntry, mDigits.data(), size, player);
      } else if (size >= 0) {
        LogPrintf("Level status: \"%s\" holds %d bytes instead of %zu; ignored", kDigitsEntry, size, kDigitCount);
      }
    }
  }
  mStatus.clear();
  for (uint32_t world = 1; world <= GamePlay::kJourneyWorlds; ++world) {
    for (uint32_t level = 1; level <= GamePlay::kLevelsPerWorld; ++level) {
      char digit = mDigits[DigitIndex({world, level})];
      // Each Journey level gets a map entry, NUL reading as 0; a stored '1' becomes 1.
      mStatus[{world, level}] = digit == '\0' ? 0 : static_cast<uint8_t>(digit - '0');
    }
  }
}

int32_t TLevelStatusTable::GetTotalScore() {
  Reload();
  return mTotalScore;
}

int32_t TLevelStatusTable::GetLevelStatus(const GamePlay::TLevelKey& key) const {
  auto found = mStatus.find(key);
  // 0 becomes -1, 1 becomes 0, 3 becomes 2; a key with no entry, such as a Zen level, reads -1.
  return (found == mStatus.end() ? 0 : found->second) - 1;
}

int32_t TLevelStatusTable::GetExpertTarget(const GamePlay::TLevelKey& key) const {
  return mMedalTargets ? mMedalTargets->Find(key) : 0;
}

void TLevelStatusTable::RecordLevelResult(int32_t levelScore, int32_t totalScore,
                                          const GamePlay::TLevelKey& key) {
  // A second call before the commit drops the earlier result.
  mPending = std::make_unique<TPendingResult>(TPendingResult{levelScore, totalScore, key});
  // The status changes in memory only; Commit reloads the digits and sets it again before saving.
  if (key.world != 0) SetStatus(levelScore, key);
}

// Only the fifty Journey levels have a digit: the game-end screen (world 99)
// is scored like a level but has none.
void TLevelStatusTable::SetStatus(int32_t levelScore, const GamePlay::TLevelKey& key) {
  if (!GamePlay::IsJourneyLevel(key)) return;
  // With target 5000, a score of 4999 stores '1' and 5000 stores '3'; a level with target 0 is
  // reached by any score of 0 or more.
  uint8_t status = GetExpertTarget(key) > levelScore ? kCompleted : kTargetReached;
  mStatus[key] = status;
  mDigits[DigitIndex(key)] = static_cast<char>('0' + status);
}

void TLevelStatusTable::CommitPendingResult() {
  if (!mPending) return;
  Commit(*mPending);
  // Both host messages carry the committed total, and the result is dropped only after they are
  // sent.
  THostBridge::Instance().SendScoreSubmit(mPending->totalScore);
  THostBridge::Instance().SendScoreBroadcast(mPending->totalScore);
  mPending.reset();
}

void TLevelStatusTable::Commit(const TPendingResult& result) {
  // Reloading first picks up the current player and mode, so the result lands on the entries as
  // they now stand.
  Reload();
  mTotalScore = result.totalScore;
  // The level best only rises; an equal score leaves it.
  if (result.levelScore > mLevelBests.GetLevelHiscore(result.key)) {
    mLevelBests.SetLevelHiscore(result.key, result.levelScore);
  }
  if (result.key.world == 0) {
    CommitZenLevel(result.key.level);
  } else {
    SetStatus(result.levelScore, result.key);
    CommitFurthestLevel(result.key);
  }
  SaveResult();
}

// The next Zen level opens in the sub-mode played, and the furthest Zen level
// only moves forward.
void TLevelStatusTable::CommitZenLevel(uint32_t level) {
  TPrefs* prefs = mPlayer.GetPrefs();
  if (!prefs) return;
  int32_t player = CurrentPlayer();
  int32_t next = static_cast<int32_t>(level) + 1;
  // Finishing Zen level 4 writes 5 only when the open level is below 5; the entry depends on the
  // count or time sub-mode.
  if (player >= 0 && next > mModes.GetCurrentZenLevel()) {
    prefs->SetInt(mModes.IsCountMode() ? "ZenLevelCount" : "ZenLevelTime", next, player, false);
  }
  if (static_cast<int32_t>(level) > prefs->GetInt("LatestZenLevel", 1, TPrefs::kGlobalSection)) {
    prefs->SetInt("LatestZenLevel", static_cast<int32_t>(level), TPrefs::kGlobalSection, false);
  }
}

// Only Journey levels move the furthest Journey level, and only forward.
void TLevelStatusTable::CommitFurthestLevel(const GamePlay::TLevelKey& key) {
  TPrefs* prefs = mPlayer.GetPrefs();
  if (!prefs || !GamePlay::IsJourneyLevel(key)) return;
  const GamePlay::TLevelKey furthest{FurthestLevelPart(*prefs, "LatestJourneyWorldId", GamePlay::kJourneyWorlds),
                                     FurthestLevelPart(*prefs, "LatestJourneyLevelId", GamePlay::kLevelsPerWorld)};
  // Compared with TLevelKey's own ordering; an equal or earlier key leaves both entries.
  if (key <= furthest) return;
  prefs->SetInt("LatestJourneyWorldId", static_cast<int32_t>(key.world), TPrefs::kGlobalSection, false);
  prefs->SetInt("LatestJourneyLevelId", static_cast<int32_t>(key.level), TPrefs::kGlobalSection, false);
}

void TLevelStatusTable::SaveResult() {
  bool zen = mModes.IsZenMode();
  // In Zen the digits are cleared so the local score carries no game data.
  if (zen) mDigits.fill('\0');
  if (mHiscores) mHiscores->AddLocalScore(mTotalScore, true, zen ? TString("") : DigitText());
  TPrefs* prefs = mPlayer.GetPrefs();
  // The local score above is added even without preferences.
  if (!prefs) return;
  int32_t player = CurrentPlayer();
  if (player >= 0 && zen) {
    prefs->SetInt("ZenTotalScore", mTotalScore, player, false);
  } else if (player >= 0) {
    prefs->SetInt("AdvTotalScore", mTotalScore, player, false);
    prefs->SetData(kDigitsEntry, mDigits.data(), static_cast<int>(kDigitCount), player, false);
  }
  // The file is written through SaveProgress, after the current frame when a window manager
  // exists.
  GUI::SaveProgress(*prefs);
}

TString TLevelStatusTable::DigitText() const {
  // Digits after the first NUL are left out: '1', '3', NUL, '1' gives "13".
  auto end = std::find(mDigits.begin(), mDigits.end(), '\0');
  return TString(mDigits.data(), static_cast<int>(end - mDigits.begin()));
}
