/*
 * Builds the three kinds of metric record: the session, the end of a level, and the progress made
 * at a mark of total play. Each constructor registers its field methods with AddField, and that
 * order is the order of the columns written after the quoted name and the time stamp. The manager
 * formats a record as it is added, so every field reads the recorder as it stands at that moment,
 * not when the file is written.
 */
#include "game/gui/progress/MetricRecords.h"

#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayerPrefs.h"
#include "game/gui/progress/TMetrics.h"
#include "platform/TPlatform.h"
#include "platform/prefs/TPrefs.h"

namespace GamePlay {
namespace {

// Times and counts are unsigned: past 2^31 they stay positive.
TString UnsignedMetricField(uint32_t value) { return TString::Format("%u", value); }

// A furthest-level entry of the global preferences; 1 without preferences.
int32_t FurthestLevelEntry(const TMetrics& metrics, const char* name) {
  // Without preferences the entry reads 1, as if nothing had been finished; a stored value is used
  // as it stands.
  TPrefs* prefs = metrics.GetPlayer().GetPrefs();
  return prefs ? prefs->GetInt(name, 1, TPrefs::kGlobalSection) : 1;
}

}  // namespace

// The session record is added in the recorder's destructor, so these times cover the whole
// session.
TSessionData::TSessionData(const TMetrics& metrics) : TMetricData(metrics) {
  AddField(&TSessionData::Version);
  AddField(&TSessionData::SessionTime);
  AddField(&TSessionData::JourneyTime);
  AddField(&TSessionData::ZenTime);
  AddField(&TSessionData::ZenModeUnlocked);
  AddField(&TSessionData::Reserved);
}

TString TSessionData::Version() const {
  TPlatform* platform = TPlatform::Instance();
  // With no platform instance the version column is empty.
  return platform ? platform->GetVersionString() : TString("");
}

TString TSessionData::SessionTime() const { return UnsignedMetricField(Metrics().GetSessionTime()); }

TString TSessionData::JourneyTime() const { return UnsignedMetricField(Metrics().GetJourneySessionTime()); }

TString TSessionData::ZenTime() const { return UnsignedMetricField(Metrics().GetZenSessionTime()); }

TString TSessionData::ZenModeUnlocked() const {
  // Reads "0" without preferences, whatever the modes report.
  return Metrics().GetPlayer().GetPrefs() && Metrics().GetModes().IsZenModeUnlocked() ? "1" : "0";
}

TLevelComplete::TLevelComplete(const TMetrics& metrics, bool failed) : TMetricData(metrics), mFailed(failed) {
  AddField(&TLevelComplete::Level);
  AddField(&TLevelComplete::LevelTime);
  AddField(&TLevelComplete::Failed);
  AddField(&TLevelComplete::LevelScore);
  // The counters follow the LevelCount order from kLargeScores to kUnusedCount, one column each.
  AddField(&TLevelComplete::Counter<TMetrics::kLargeScores>);
  AddField(&TLevelComplete::Counter<TMetrics::kCombos>);
  AddField(&TLevelComplete::Counter<TMetrics::kPowerUpsTriggered>);
  AddField(&TLevelComplete::Counter<TMetrics::kPowerUpsClicked>);
  AddField(&TLevelComplete::Counter<TMetrics::kLocksShown>);
  AddField(&TLevelComplete::Counter<TMetrics::kLocksBroken>);
  AddField(&TLevelComplete::Counter<TMetrics::kGearsAndBlockersShown>);
  AddField(&TLevelComplete::Counter<TMetrics::kGearsBroken>);
  AddField(&TLevelComplete::Counter<TMetrics::kBlockersBroken>);
  AddField(&TLevelComplete::Counter<TMetrics::kUnusedCount>);
}

// World 0 holds the Zen levels.
TString TLevelComplete::GetName() const {
  const TLevelKey* level = Metrics().GetCurrentLevel();
  // With no current level the record is named as a Zen one.
  return level && level->world != 0 ? "LevelCompleteJourney" : "LevelCompleteZen";
}

TString TLevelComplete::Level() const {
  const TLevelKey* level = Metrics().GetCurrentLevel();
  if (!level) return QuotedField("");
  // Zen level 7 gives "07" and Journey world 3, level 4 gives "03-04", both quoted; no level gives
  // a pair of empty quotes.
  if (level->world == 0) return QuotedField(TString::Format("%02u", level->level));
  return QuotedField(TString::Format("%02u-%02u", level->world, level->level));
}

TString TLevelComplete::LevelTime() const { return UnsignedMetricField(Metrics().GetLevelTime()); }

TString TLevelComplete::LevelScore() const { return TString::Format("%d", Metrics().GetLevelScore()); }

template <size_t kCount>
TString TLevelComplete::Counter() const {
  // The template argument is a LevelCount value; it must stay below kLevelCountCount to index the
  // counters.
  return UnsignedMetricField(Metrics().GetLevelCount(static_cast<TMetrics::LevelCount>(kCount)));
}

TProgressMetric::TProgressMetric(const TMetrics& metrics, int32_t mark) : TMetricData(metrics), mMark(mark) {
  AddField(&TProgressMetric::FurthestJourneyLevel);
  AddField(&TProgressMetric::TotalJourneyTime);
  AddField(&TProgressMetric::FurthestZenLevel);
  AddField(&TProgressMetric::TotalZenTime);
}

// The level number is not padded, as the records always wrote it.
TString TProgressMetric::FurthestJourneyLevel() const {
  // World 4, level 2 gives "04-2", quoted.
  return QuotedField(
      TString::Format("%02d-%0d", FurthestLevelEntry(Metrics(), "LatestJourneyWorldId"),
                      FurthestLevelEntry(Metrics(), "LatestJourneyLevelId")));
}

TString TProgressMetric::TotalJourneyTime() const { return UnsignedMetricField(Metrics().GetTotalJourneyTime()); }

TString TProgressMetric::FurthestZenLevel() const {
  // A stored 3 gives "03"; without preferences, "01".
  return QuotedField(TString::Format("%02d", FurthestLevelEntry(Metrics(), "LatestZenLevel")));
}

TString TProgressMetric::TotalZenTime() const { return UnsignedMetricField(Metrics().GetTotalZenTime()); }

}  // namespace GamePlay
