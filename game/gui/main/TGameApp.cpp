/*
 * Holds the one application object and the per-player options, modes and scores behind the game's
 * narrow interfaces. The constructor runs once, at first use, and fills in what the platform
 * offers: the Lua functions, the preferences key setting and the hiscore mode. Init then builds
 * the preferences, the hiscore client, a fresh player, the level status table and the metrics, in
 * that order. Shutdown commits, saves and drops the metrics. Player-scoped values pass through
 * GetUserInt and SetUserInt, which are keyed by the current player, and each write is saved to
 * disk at once.
 */
#include "game/gui/main/TGameApp.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "game/gui/main/GameLuaFunctions.h"
#include "game/gui/progress/ProgressSave.h"
#include "game/gui/progress/SavedProgress.h"
#include "game/gui/progress/TWorldData.h"
#include "game/gui/sound/TSoundFactory.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "game/rules/control/ISoundFactoryView.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/level/TMedalTargets.h"
#include "online/THostBridge.h"
#include "online/TVqHiscores.h"
#include "platform/TPlatform.h"
#include "platform/prefs/TPrefs.h"
#include "platform/xml/TStringTable.h"
#include "windows/core/TWindowManager.h"

namespace {

// The level status value that IsAllJourneyExpert counts as a level whose target was reached.
constexpr int32_t kTargetReachedStatus = 2;

// A string-table value as a number; 0 without a table or the label.
double StringTableNumber(const char* label) {
  // atof reads text that is not a number as 0, so "abc" and an empty string both give 0.0, while
  // "0.6" gives 0.6.
  TPlatform* platform = TPlatform::Instance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? std::atof(table->GetString(label).CStr()) : 0.0;
}

// A string-table value as a 32-bit integer, truncated; 0 where it is not a
// number an integer can hold (nan, infinities, 1e10).
int32_t StringTableInteger(const char* label) {
  const double number = StringTableNumber(label);
  // 2^31. The open bounds keep the cast defined: 2147483647.9 truncates to 2147483647,
  // -2147483648.0 gives 0, and NaN fails both comparisons and gives 0.
  constexpr double kBound = 2147483648.0;
  return number > -kBound && number < kBound ? static_cast<int32_t>(number) : 0;
}

bool SettingIsNonZero(TPlatform* platform, const char* key) {
  // atoi reads a missing or non-numeric setting as 0, so such a setting counts as off.
  return std::atoi(platform->GetSetting(key).CStr()) != 0;
}

// The whole text as a decimal number, a leading blank allowed.
bool ParseDecimal(const TString& text, int32_t* number) {
  const char* start = text.CStr();
  // GetCommandLineValue can keep one blank: "-anon  2" yields " 2", which is skipped here and
  // parses as 2.
  if (*start == ' ') ++start;
  char* end = nullptr;
  // Cleared first, so an ERANGE seen below can only come from this strtol call.
  errno = 0;
  long value = std::strtol(start, &end, 10);
  // Rejects text with no digits (end == start), trailing text such as "2x", and an overflow of
  // long.
  if (end == start || *end != '\0' || errno != 0) return false;
  *number = static_cast<int32_t>(value);
  // The round trip fails where long is wider than 32 bits and the value does not fit, e.g.
  // 3000000000.
  return value == *number;
}

TString HiscoreKey(const GamePlay::TLevelKey& level) {
  // World 1, level 3 gives "HS0103".
  return TString::Format("HS%02u%02u", level.world, level.level);
}

TString TutorialKey(const GamePlay::TLevelKey& level) {
  return TString::Format("Tutorial%u%u", level.world, level.level);
}

}  // namespace

TGameApp& TGameApp::Instance() {
  // Built on the first call and destroyed at process exit.
  static TGameApp app;
  return app;
}

// The key must be set before Init: the preferences and the hiscore client
// refuse to work without it. The clock registry is made first so that it
// outlives this object: when the process ends without the game main's
// shut-down (a library that calls exit), the metrics still owned here take
// themselves off the registry as they go.
TGameApp::TGameApp() {
  GamePlay::TClockProxyRegistry::Instance();
  if (TPlatform* platform = TPlatform::Instance()) {
    TWindowManager* manager = platform->GetWindowManager();
    // The Lua functions are registered only if the window manager already has its script when the
    // object is first built.
    if (manager && manager->GetScript()) RegisterGameLuaFunctions(*manager->GetScript(), *this);
    platform->SetSetting("encryptionkey", kEncryptionKey);
    // Read once, from the settings; Init's "-anon " command-line value can still override it
    // through ParseCommandLine.
    mHiscoreMode = ChooseHiscoreMode(SettingIsNonZero(platform, "hiscoreanon"),
                                     SettingIsNonZero(platform, "hiscorelocal"));
  }
  // Made here rather than in Init, so the level status table built in Init always receives a
  // non-null pointer.
  mMedalTargets = std::make_unique<GamePlay::TMedalTargets>();
}

TGameApp::~TGameApp() = default;

int32_t TGameApp::ChooseHiscoreMode(bool anonymous, bool local) {
  if (anonymous) return 1;
  return local ? 2 : 0;
}

void TGameApp::Init(const TString& commandLine) {
  // Runs before anything else in Init, so a command-line hiscore mode replaces the one chosen in
  // the constructor.
  ParseCommandLine(commandLine);
  mPrefs = std::make_unique<TPrefs>(true);
  TPlatform* platform = TPlatform::Instance();
  // The hiscore client must exist before ReplaceTheLastPlayer, because SetCurrentUser sends the
  // player's name to it.
  mHiscores = std::make_unique<TVqHiscores>("quorvane", platform ? platform->GetVersionString() : TString(""), 0);
  ReplaceTheLastPlayer();
  mCountMode = true;
  // Starts in web Journey, i.e. kWebJourneyKey, which goes to the hiscore client and the host.
  SetGameMode(false, true);
  // The cache may hold scores read from earlier preferences, so it is dropped.
  mLevelHiscores.clear();
  GamePlay::TWorldData::Instance().SetPlayer(this, this);
  // Needs the preferences-backed player, the hiscore client and the medal targets, so it is built
  // after all three.
  mLevelStatusTable = std::make_unique<TLevelStatusTable>(mMedalTargets.get(), mHiscores.get(), *this, *this, *this);
  mMetrics = std::make_unique<GamePlay::TMetrics>(*this, *this);
}

void TGameApp::Shutdown() {
  // The commit runs before Save, so anything it stores through the preferences ends up in the
  // saved file.
  if (mLevelStatusTable) mLevelStatusTable->CommitPendingResult();
  if (mPrefs) mPrefs->Save();
  // After this, GetMetrics returns null, and the main loop no longer ticks it.
  mMetrics.reset();
}

// Every start plays as a fresh "Web" in place of the player of the last
// start. A start ended by a kill before its next save left its fresh player
// on disk without making it current ("curuser" still -1): nobody can reach
// such a player any more, so it goes as well.
void TGameApp::ReplaceTheLastPlayer() {
  if (GetCurrentUser() != -1) {
    DeleteUser(GetCurrentUser());
  } else {
    while (GetNumUsers() > 0) mPrefs->RemoveUser(GetNumUsers() - 1);
  }
  AddUser("Web");
  SetCurrentUser(GetCurrentUser());
}

GamePlay::TGameRecords TGameApp::GetGameRecords() {
  // The metrics pointer is null outside Init .. Shutdown.
  return {mMetrics.get(), &GamePlay::TWorldData::Instance(), this, this};
}

void TGameApp::ParseCommandLine(const TString& commandLine) {
  mDownloadLink = GetCommandLineValue(commandLine, "url=");
  int32_t mode = 0;
  if (ParseDecimal(GetCommandLineValue(commandLine, "-anon "), &mode)) SetHiscoreMode(mode);
  if (HasCommandLineSwitch(commandLine, "-msn")) {
    mPortalMode = 1;
  } else if (HasCommandLineSwitch(commandLine, "-aol")) {
    mPortalMode = 2;
  }
}

TString TGameApp::GetCommandLineValue(const TString& commandLine, const char* key) {
  std::string line = commandLine.CStr();
  size_t found = line.find(key);
  if (found == std::string::npos) return "";
  // Example: the key "-anon " in "-anon 2 x" gives start 6, end 7 and the value "2".
  size_t start = found + std::char_traits<char>::length(key);
  // A key at the very end of the line has nothing after it, so the value is "".
  if (start >= line.size()) return "";
  // The search starts one past start, so a blank at start stays in the value.
  size_t end = line.find(' ', start + 1);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str();
}

bool TGameApp::HasCommandLineSwitch(const TString& commandLine, const char* key) {
  // A plain substring test: "-msnx" also matches "-msn".
  return std::string(commandLine.CStr()).find(key) != std::string::npos;
}

void TGameApp::SetHiscoreMode(int32_t mode) {
  if (mode >= 0 && mode <= 2) mHiscoreMode = mode;
}

bool TGameApp::IsTutorialSeen(const GamePlay::TLevelKey& level) const {
  // With skip on, every tutorial reads as seen without looking at the player.
  return mSkipTutorials || GetUserInt(TutorialKey(level).CStr(), 0) != 0;
}

void TGameApp::SetTutorialSeen(const GamePlay::TLevelKey& level) { SetUserInt(TutorialKey(level).CStr(), 1); }

bool TGameApp::IsTutorialLevel(int32_t world, int32_t level) {
  return GamePlay::HasTutorialSettings({static_cast<uint32_t>(world), static_cast<uint32_t>(level)}, *this);
}

// -1 when there are no preferences or no "curuser" entry.
int32_t TGameApp::GetCurrentUser() const { return mPrefs ? mPrefs->GetInt("curuser", -1, TPrefs::kGlobalSection) : -1; }

int32_t TGameApp::GetNumUsers() const { return mPrefs ? mPrefs->GetUserCount() : 0; }

TString TGameApp::GetUserName(int32_t user) const { return mPrefs ? mPrefs->GetValue("name", "", user) : ""; }

void TGameApp::AddUser(const TString& name) {
  if (!mPrefs) return;
  // The new player is appended, so with 2 players it takes index 2.
  int32_t user = GetNumUsers();
  mPrefs->SetValue("name", name, user, true);
  SetCurrentUser(user);
}

void TGameApp::SetCurrentUser(int32_t user) {
  // -1 passes this check and is stored, leaving no current player; the hiscore name is then left
  // unchanged.
  if (!mPrefs || user >= GetNumUsers()) return;
  mPrefs->SetInt("curuser", user, TPrefs::kGlobalSection, false);
  if (user >= 0 && mHiscores) mHiscores->SetParameter(TVqHiscores::kPlayerName, GetUserName(user));
}

void TGameApp::DeleteUser(int32_t user) {
  if (!mPrefs || user < 0 || user >= GetNumUsers()) return;
  mPrefs->RemoveUser(user);
  // Deleting player 0 of 3 leaves 2 and makes index 1 current. Deleting the only player makes -1
  // current.
  SetCurrentUser(user - 1 >= 0 ? user - 1 : GetNumUsers() - 1);
}

void TGameApp::SetGameMode(bool zen, bool web) {
  if (web) {
    mGameMode = zen ? kWebZenKey : kWebJourneyKey;
  } else {
    mGameMode = zen ? kZenKey : kJourneyKey;
  }
  if (mHiscores) mHiscores->SetParameter(TVqHiscores::kGameMode, mGameMode);
  THostBridge::Instance().SendGameReady(mGameMode);
}

// Tests the mode key that SetGameMode stored, which is one of the four constants.
bool TGameApp::IsZenMode() const { return mGameMode == kWebZenKey || mGameMode == kZenKey; }

bool TGameApp::IsWebMode() const { return mGameMode == kWebZenKey || mGameMode == kWebJourneyKey; }

// The counter and timer variants keep separate stored progress.
int32_t TGameApp::GetCurrentZenLevel() const { return GetUserInt(mCountMode ? "ZenLevelCount" : "ZenLevelTime", 0); }

bool TGameApp::IsZenModeUnlocked() const {
  for (int32_t user = 0; user < GetNumUsers(); ++user) {
    // A missing entry counts as locked, so the answer is true only if some player has stored 0.
    if (mPrefs->GetInt("zenmodelocked", 1, user) == 0) return true;
  }
  return false;
}

bool TGameApp::GetFullScreenOption() const {
  // Without a stored choice, the string table's "Full Screen" value is the default.
  return GetUserInt("fullscreen", StringTableInteger("Full Screen")) != 0;
}

void TGameApp::SaveFullScreenOption() {
  TPlatform* platform = TPlatform::Instance();
  if (platform) SetUserInt("fullscreen", platform->IsFullScreen() ? 1 : 0);
}

bool TGameApp::ToggleFullScreen() {
  TPlatform* platform = TPlatform::Instance();
  // The option is saved only when the platform actually switched modes.
  if (!platform || !platform->SetFullScreen(!platform->IsFullScreen())) return false;
  SaveFullScreenOption();
  return true;
}

bool TGameApp::ToggleMuteAllSound() {
  if (!mSoundFactory) return false;
  bool enabled = !mSoundFactory->IsSoundEnabled();
  mSoundFactory->SetSoundEnabled(enabled);
  // The new switch is stored at once, so it survives a restart.
  SetUserInt("enableallsound", enabled ? 1 : 0);
  return true;
}

void TGameApp::SaveVolumes() {
  if (!mSoundFactory) return;
  SetUserInt("music", mSoundFactory->GetMusicVolume());
  SetUserInt("soundfx", mSoundFactory->GetEffectsVolume());
}

void TGameApp::LoadSoundOptions() {
  // Set before the sound factory check, so this flag is read even when there is no factory.
  mDisplayTimeMode = StringTableNumber("Enable Time Mode") != 0.0;
  if (!mSoundFactory) return;
  const double musicRate = GUI::TSoundFactory::ReadVolumeSetting("Rate of Background Sound");
  bool enabled = GetUserInt("enableallsound", 1) == 1;
  int32_t effects = GetUserInt("soundfx", 1000);
  // The default music volume is the table rate × 1000, e.g. 0.5 gives 500; the default effects
  // volume is 1000.
  int32_t music = GetUserInt("music", static_cast<int32_t>(musicRate * 1000.0));
  mSoundFactory->SetSoundEnabled(enabled);
  mSoundFactory->SetEffectsVolume(effects);
  mSoundFactory->SetMusicVolume(music);
}

void TGameApp::SetCompletedJourneyMode(bool completed) { SetUserInt("CompletedJourneyMode", completed ? 1 : 0); }

bool TGameApp::IsCompletedJourneyMode() const { return GetUserInt("CompletedJourneyMode", 0) != 0; }

bool TGameApp::IsCompletedZenMode() const { return GetUserInt("CompletedZenMode", 0) != 0; }

void TGameApp::SetSubmittedJourneyMedal() { SetUserInt("SubmittedCompletedJourneyModeMedal", 1); }

void TGameApp::SetSubmittedExpertMedal() { SetUserInt("SubmittedCompletedExpertMedal", 1); }

void TGameApp::SetSubmittedZenMedal() { SetUserInt("SubmittedCompletedZenModeMedal", 1); }

bool TGameApp::IsAllJourneyExpert() const {
  if (!IsCompletedJourneyMode() || !mLevelStatusTable) return false;
  for (uint32_t world = 1; world <= GamePlay::kJourneyWorlds; ++world) {
    for (uint32_t level = 1; level <= GamePlay::kLevelsPerWorld; ++level) {
      // Checks all kJourneyWorlds × kLevelsPerWorld levels; a single level below status 2 answers
      // false.
      if (mLevelStatusTable->GetLevelStatus({world, level}) != kTargetReachedStatus) return false;
    }
  }
  return true;
}

void TGameApp::LoadCurrentUserProgress() { GamePlay::TWorldData::Instance().LoadProgress(); }

bool TGameApp::IsCheatMode() const { return StringTableInteger("Cheat Mode") != 0; }

void TGameApp::GameEnd() {
  // Only the "-msn" portal reports the game's end.
  if (mPortalMode == 1) THostBridge::Instance().SendGameEnd();
}

void TGameApp::GoDownloadLink() {
  if (mPortalMode == 1) {
    THostBridge::Instance().SendCustomEvent();
  } else if (TPlatform* platform = TPlatform::Instance()) {
    platform->OpenURL(mDownloadLink);
  }
}

int32_t TGameApp::GetLevelHiscore(const GamePlay::TLevelKey& level) {
  TString key = HiscoreKey(level);
  auto cached = mLevelHiscores.find(key);
  if (cached != mLevelHiscores.end()) return cached->second;
  // The first read fills the cache; later reads of the same level skip the preferences.
  int32_t score = mPrefs ? mPrefs->GetInt(key, 0, TPrefs::kGlobalSection) : 0;
  mLevelHiscores[key] = score;
  return score;
}

void TGameApp::SetLevelHiscore(const GamePlay::TLevelKey& level, int32_t score) {
  // Any write clears the whole cache, so the next read of each level goes back to the preferences.
  mLevelHiscores.clear();
  if (mPrefs) mPrefs->SetInt(HiscoreKey(level), score, TPrefs::kGlobalSection, false);
}

int32_t TGameApp::GetTotalScore() const {
  return mLevelStatusTable ? mLevelStatusTable->GetTotalScore() : 0;
}

int32_t TGameApp::GetTargetScore(const GamePlay::TLevelKey& level) const {
  return mLevelStatusTable ? mLevelStatusTable->GetExpertTarget(level) : 0;
}

void TGameApp::RecordLevelResult(int32_t levelScore, int32_t totalScore,
                                 const GamePlay::TLevelKey& level) {
  if (mLevelStatusTable) mLevelStatusTable->RecordLevelResult(levelScore, totalScore, level);
}

// Without a current player the entries read as their defaults and are not
// kept: the store would take the player -1 for its global section.
int32_t TGameApp::GetUserInt(const char* name, int32_t defaultValue) const {
  int32_t user = GetCurrentUser();
  return user >= 0 ? mPrefs->GetInt(name, defaultValue, user) : defaultValue;
}

void TGameApp::SetUserInt(const char* name, int32_t value) {
  int32_t user = GetCurrentUser();
  if (user < 0) return;
  mPrefs->SetInt(name, value, user, false);
  // Every single write saves the progress immediately, rather than waiting for Shutdown.
  GUI::SaveProgress(*mPrefs);
}
