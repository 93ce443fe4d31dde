/*
 * Measures play time with seven clocks and counts per-level events, writes records through a
 * TMetricDataMgr, and keeps installation totals in the global preferences. The constructor resumes
 * the three totals from the preferences and starts the session and overall total clocks. The
 * Journey and Zen clocks are started by StartLevel or EnterZenMenu and paused by EndLevel or
 * LeaveZenMenu. Tick makes a progress record as total play passes each mark, and the destructor
 * writes the session record, appends all records to the file and stores the totals.
 */
#include "game/gui/progress/TMetrics.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "game/gui/progress/IPlayerPrefs.h"
#include "game/gui/progress/MetricRecords.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "platform/prefs/TPrefs.h"
#include "platform/text/Log.h"

namespace GamePlay {
namespace {

constexpr uint32_t kMillisecondsPerMinute = 60000;
constexpr char kTotalPlayEntry[] = "TotalGamePlayTime";
constexpr char kTotalJourneyEntry[] = "TotalJourneyModeTime";
constexpr char kTotalZenEntry[] = "TotalZenModeTime";

// Mark 15 gives the entry "Min15ProcessMetricAdded".
TString MarkEntryName(int32_t mark) { return TString::Format("Min%02dProcessMetricAdded", mark); }

// The totals are unsigned milliseconds, so that more than 2^31 of them
// (some 25 days of play) still read back as they were. Anything but a
// plain unsigned number counts as 0.
uint32_t ReadStoredTotal(TPrefs* prefs, const char* name) {
  if (!prefs) return 0;
  TString text = prefs->GetValue(name, "0", TPrefs::kGlobalSection);
  std::string_view digits(text.CStr(), static_cast<size_t>(text.Length()));
  uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Text such as "12x", "-5" or a number past 2^32 - 1 fails here and counts as 0.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    LogPrintf("The preference %s is not a time in milliseconds (%s); counting from 0", name, text.CStr());
    return 0;
  }
  return value;
}

void StoreTotalTime(TPrefs* prefs, const char* name, uint32_t value) {
  if (prefs) prefs->SetValue(name, TString::Format("%u", value), TPrefs::kGlobalSection, true);
}

bool IsMarkRecorded(TPrefs* prefs, int32_t mark) {
  return prefs && prefs->GetInt(MarkEntryName(mark), 0, TPrefs::kGlobalSection) != 0;
}

void StoreMarkRecorded(TPrefs* prefs, int32_t mark) {
  if (prefs) prefs->SetInt(MarkEntryName(mark), 1, TPrefs::kGlobalSection, true);
}

// A running clock that shows the value from now on.
void StartClockFrom(TClock& clock, uint32_t value) {
  clock.Start();
  clock.SetTime(value);
}

}  // namespace

TMetrics::TMetrics(const GUI::IPlayerPrefs& player, const GUI::IPlayModes& modes)
    : mPlayer(player), mModes(modes), mRecords(std::make_unique<TMetricDataMgr>()) {
  mSessionClock.Reset();
  mSessionClock.Start();
  mJourneySessionClock.Reset();
  mZenSessionClock.Reset();
  mLevelClock.Reset();
  StartClockFrom(mTotalClock, ReadStoredTotal(mPlayer.GetPrefs(), kTotalPlayEntry));
  StartClockFrom(mTotalJourneyClock, ReadStoredTotal(mPlayer.GetPrefs(), kTotalJourneyEntry));
  mTotalJourneyClock.Pause();
  StartClockFrom(mTotalZenClock, ReadStoredTotal(mPlayer.GetPrefs(), kTotalZenEntry));
  mTotalZenClock.Pause();
  // Marks already stored as made are not recorded again in a later session.
  for (int32_t mark : kMarks) mMarks[mark] = IsMarkRecorded(mPlayer.GetPrefs(), mark);
}

// The global pause of the game clocks must not reach a recorder that is
// gone, should a level outlive it.
TMetrics::~TMetrics() {
  TClockProxyRegistry& registry = TClockProxyRegistry::Instance();
  while (registry.GetMetrics() == this) registry.DetachMetrics(this);
  // The session record is added before the append so that it reaches the file; the records are
  // then cleared.
  mRecords->Add(std::make_unique<TSessionData>(*this));
  mRecords->AppendTo(kFileName);
  mRecords->Clear();
  StoreTotals();
}

void TMetrics::StoreTotals() {
  StoreTotalTime(mPlayer.GetPrefs(), kTotalPlayEntry, mTotalClock.GetTime());
  StoreTotalTime(mPlayer.GetPrefs(), kTotalJourneyEntry, mTotalJourneyClock.GetTime());
  StoreTotalTime(mPlayer.GetPrefs(), kTotalZenEntry, mTotalZenClock.GetTime());
}

// Marks passed together are all recorded in the same pass.
void TMetrics::Tick() {
  ++mTicks;
  const uint32_t total = mTotalClock.GetTime();
  std::vector<int32_t> recorded;
  for (const auto& [mark, made] : mMarks) {
    // Mark 15 is recorded once total play exceeds 900000 milliseconds; a total of exactly 900000
    // waits.
    if (made || total <= static_cast<uint32_t>(mark) * kMillisecondsPerMinute) continue;
    mRecords->Add(std::make_unique<TProgressMetric>(*this, mark));
    // Storing the mark keeps the next session's constructor from recording it again.
    StoreMarkRecorded(mPlayer.GetPrefs(), mark);
    recorded.push_back(mark);
  }
  for (int32_t mark : recorded) mMarks[mark] = true;
}

void TMetrics::StartLevel(const TLevelKey& level, bool keepMode) {
  // The counters and level clock restart even in keep-mode.
  mLevelCounts.fill(0);
  mLevelClock.Reset();
  mLevelClock.Start();
  if (keepMode) return;
  // World 0 starts the Zen clocks, any other world the Journey ones.
  StartModeClocks(level.world != 0);
  mCurrentLevel = std::make_unique<TLevelKey>(level);
}

void TMetrics::EndLevel() {
  mLevelClock.Reset();
  if (!mCurrentLevel) return;
  // Pauses the clocks of the level's own mode, as StartLevel chose them.
  PauseModeClocks(mCurrentLevel->world != 0);
  mCurrentLevel.reset();
}

void TMetrics::AddLevelRecord(bool failed) {
  if (mCurrentLevel) mRecords->Add(std::make_unique<TLevelComplete>(*this, failed));
}

void TMetrics::EnterZenMenu() { StartModeClocks(false); }

void TMetrics::LeaveZenMenu() {
  // While a level is current its mode clocks keep running, so leaving the menu for a Zen level
  // keeps Zen time going.
  if (!mCurrentLevel) PauseModeClocks(false);
}

void TMetrics::StartModeClocks(bool journey) {
  (journey ? mJourneySessionClock : mZenSessionClock).Start();
  (journey ? mTotalJourneyClock : mTotalZenClock).Start();
}

void TMetrics::PauseModeClocks(bool journey) {
  (journey ? mJourneySessionClock : mZenSessionClock).Pause();
  (journey ? mTotalJourneyClock : mTotalZenClock).Pause();
}

void TMetrics::OnScore(int32_t size, int32_t combo, int32_t, int32_t, int32_t, bool) {
  // A match of three or more counts once as large, and any nonzero combo counts once as a combo;
  // ring, slot, points and side are ignored.
  if (size >= 3) Count(kLargeScores);
  if (combo != 0) Count(kCombos);
}

}  // namespace GamePlay
