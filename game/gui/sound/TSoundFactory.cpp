/*
 * The game's sound player, built once on first use. Construction binds two script functions and
 * then loads every effect whose file the string table names, plus the music bank. Most game events
 * look their sound up in mEvents by key, where each entry also holds its started flag and play
 * counter. A few sounds are kept as separate pointers. The music and effects volumes and the
 * on/off switch are pushed into the sound manager's groups through GroupVolume. Level music and
 * menu music each reset the other, so at most one of them loops.
 */
#include "game/gui/sound/TSoundFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/gui/sound/TLoopMusic.h"
#include "game/gui/sound/TMusicBank.h"
#include "media/sound/TSound.h"
#include "media/sound/TSoundManager.h"
#include "platform/TPlatform.h"
#include "platform/text/Log.h"
#include "platform/xml/TStringTable.h"
#include "windows/core/TWindowManager.h"
#include "windows/script/LuaBinding.h"
#include "windows/script/TWindowScript.h"

namespace GUI {
namespace {

// Each file path is this folder followed by the text of the sound's string-table label.
constexpr const char* kSoundFolder = "music/";
constexpr const char* kClickKey = "Click Sound";
constexpr const char* kGearKey = "Gear Rotating";
constexpr const char* kAlmostTimeOutKey = "Almost Time Out";
// PlayJugFill maps colours 0 to 5 onto "Jug Fill 1" to "Jug Fill 6", and colour 9 onto "Jug Fill
// White".
constexpr int32_t kJugColours = 6;
constexpr int32_t kWhiteJug = 9;

// The events in the order their sounds load: key, then the string-table
// label that names the file. The jugs of colours 1 to 6 load after
// "Expert Banner", with keys that are their labels.
struct TSoundEventName {
  const char* key;
  const char* label;
};
// Play calls must use the key column, which sometimes differs from the label: "Small Bomb" is the
// key, not "Small Bomb Sound".
constexpr TSoundEventName kEventsBeforeJugs[] = {
    {"Click Sound", "Click Sound"},
    {"Ring Rotate Sound", "Ring Rotate Sound"},
    {"Ring Snap Sound", "Ring Snap Sound"},
    {"Piece Fall Sound", "Piece Fall Sound"},
    {"Warning Sound", "Warning Sound"},
    {"Small Bomb", "Small Bomb Sound"},
    {"Big Bomb", "Big Bomb Sound"},
    {"Ring Bomb", "Ring Bomb Sound"},
    {"Color Change", "Color Change Bomb Sound"},
    {"Time Bomb", "Time Bomb Sound"},
    {"PowerUp Creation", "PowerUp Creation Sound"},
    {"Blocker Turn", "Blocker Turn Sound"},
    {"Blocker Break", "Blocker Break Sound"},
    {"Blocker Broken", "Blocker Broken Sound"},
    {"Blocker Blocked", "Blocker Blocked Sound"},
    {"Expert Banner", "Expert Banner Sound"},
};
constexpr TSoundEventName kEventsAfterJugs[] = {
    {"Jug Fill White", "Jug Fill White"},
    {"Jug Full", "Jug Full Sound"},
    {"Gear Rotating", "Gear Rotating Sound"},
    {"Gear Explode", "Gear Explode Sound"},
    {"Lock Explode", "Lock Explode Sound"},
    {"Metamap Zoom In", "Metamap Zoom In"},
    {"Metamap Zoom Out", "Metamap Zoom Out"},
    {"Match 3", "Match3 Sound"},
    {"Match 4", "Match4 Sound"},
    {"Match 5", "Match5 Sound"},
    {"Almost Time Out", "Almost Time Out Sound"},
    {"Fire Quote", "Fire Quote Sound"},
    {"Expert Transition", "Expert Transition Sound"},
};

// Null without a platform or without sound.
TSoundManager* SoundManager() {
  TPlatform* platform = TPlatform::Instance();
  return platform ? platform->GetSoundManager() : nullptr;
}

// The text of a label of the game's string table; without a table, every
// label is missing.
TString GameText(const char* label) {
  TPlatform* platform = TPlatform::Instance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  // A missing table returns the table's missing-label text, so the effect path is still built from
  // it.
  return table ? table->GetString(label) : TString(TStringTable::kMissing);
}

bool HasStringTable() {
  TPlatform* platform = TPlatform::Instance();
  return platform && platform->GetStringTable();
}

// Decoded while the loading screen shows, or at the first play.
std::shared_ptr<TSound> LoadEffect(const char* label) {
  return TSound::GetDecodedLater(TString(kSoundFolder) + GameText(label), TSoundFactory::kEffectsGroup);
}

}  // namespace

TSoundFactory& TSoundFactory::Instance() {
  static TSoundFactory factory;
  return factory;
}

TSoundFactory::TSoundFactory() {
  // Binding comes before loading, and it is skipped silently when there is no window manager or
  // script.
  RegisterScriptFunctions();
  LoadSounds();
}

TSoundFactory::~TSoundFactory() { ReleaseSounds(); }

void TSoundFactory::RegisterScriptFunctions() {
  TPlatform* platform = TPlatform::Instance();
  TWindowManager* manager = platform ? platform->GetWindowManager() : nullptr;
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (!script) return;
  BindMethod(script->GetState(), "PlayClickSound", this, &TSoundFactory::PlayClickSound);
  BindMethod(script->GetState(), "PlayMainmenuBackground", this, &TSoundFactory::PlayMainmenuBackground);
}

double TSoundFactory::ReadVolumeSetting(const char* label) {
  const TString text = GameText(label);
  // atof reads non-numeric or missing text as 0, which is in range and so is not logged. A NaN
  // fails both comparisons and falls through to the next line.
  const double value = std::atof(text.CStr());
  if (value >= 0.0 && value <= 1.0) return value;
  // For example, "1.5" is clamped to 1 and "-2" to 0, each with a log line; a NaN gives 1.
  const double used = std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0);
  LogPrintf("\"%s\" in the string table is %s, no volume from 0 to 1: %g is used", label, text.CStr(), used);
  return used;
}

void TSoundFactory::LoadSounds() {
  // This rate reaches the music group only at the end of loading. A later SetMusicVolume replaces
  // it with the stored music volume.
  mBackgroundRate = static_cast<float>(ReadVolumeSetting("Rate of Background Sound"));
  mClick = LoadEffect("Click Sound");
  mUnlock = LoadEffect("Unlock Zen Mode");
  mWorldComplete = LoadEffect("Complete World Effect");
  mWorldCompleteFlash = LoadEffect("Complete World Flash Effect");
  mChangeWorld = LoadEffect("Change World Effect");
  for (const TSoundEventName& event : kEventsBeforeJugs) LoadEvent(event.key, event.label);
  // Here the key equals the label, from "Jug Fill 1" to "Jug Fill 6".
  for (int32_t jug = 1; jug <= kJugColours; ++jug) {
    const TString name = TString::Format("Jug Fill %d", jug);
    LoadEvent(name, name);
  }
  for (const TSoundEventName& event : kEventsAfterJugs) LoadEvent(event.key, event.label);
  // The bank is made even without a sound manager, so the music calls still work on it.
  mMusicBank = std::make_unique<TMusicBank>();
  TSoundManager* manager = SoundManager();
  // Without a manager or a string table, the group and master volumes are left as the manager has
  // them.
  if (!manager || !HasStringTable()) return;
  manager->SetGroupVolume(kMusicGroup, mBackgroundRate);
  manager->SetVolume(static_cast<float>(ReadVolumeSetting("Volume")));
}

void TSoundFactory::LoadEvent(const TString& key, const TString& label) {
  // operator[] creates the entry on first use. A repeated key would only replace the sound and
  // keep the entry's flag and counter.
  mEvents[key].sound = LoadEffect(label.CStr());
}

// The players go before the bank, whose sounds their callbacks wait on.
void TSoundFactory::ReleaseSounds() {
  mMenuMusic.reset();
  mLevelMusic.reset();
  mMusicBank.reset();
  mClick.reset();
  mUnlock.reset();
  mWorldComplete.reset();
  mWorldCompleteFlash.reset();
  mChangeWorld.reset();
  mEvents.clear();
}

void TSoundFactory::SetSoundEnabled(bool enabled) {
  mEnabled = enabled;
  // The stored volumes survive a switch-off because GroupVolume alone gives 0 while disabled. For
  // example, effects at 500 come back as 0.5 when sound is switched on again.
  SetMusicVolume(mMusicVolume);
  SetEffectsVolume(mEffectsVolume);
}

void TSoundFactory::SetMusicVolume(int32_t volume) {
  mMusicVolume = volume;
  // The volume is not clamped here. For example, 1000 gives a group volume of 1.0.
  if (TSoundManager* manager = SoundManager()) manager->SetGroupVolume(kMusicGroup, GroupVolume(volume));
}

void TSoundFactory::SetEffectsVolume(int32_t volume) {
  mEffectsVolume = volume;
  if (TSoundManager* manager = SoundManager()) {
    // Effects live in both the default group and the effects group, so both follow the effects
    // volume.
    manager->SetGroupVolume(kDefaultGroup, GroupVolume(volume));
    manager->SetGroupVolume(kEffectsGroup, GroupVolume(volume));
  }
}

void TSoundFactory::StartMusic(const GamePlay::TLevelKey& level) {
  mMenuMusic.reset();
  // A second level's call keeps the first level's music until PlayMainmenuBackground resets it.
  if (mLevelMusic || !mMusicBank) return;
  mLevelMusic = std::make_unique<TLoopMusic>(level, *mMusicBank);
  mLevelMusic->Start();
}

void TSoundFactory::PrepareMusic(const GamePlay::TLevelKey& level) {
  if (mLevelMusic || !mMusicBank) return;
  const std::vector<std::shared_ptr<TSound>> playList = mMusicBank->MakePlayList(mMusicBank->GetCode(level));
  // Only the first track's opening is decoded; an empty play list decodes nothing.
  if (!playList.empty()) playList.front()->DecodeOpening();
}

void TSoundFactory::PlayMainmenuBackground() {
  mLevelMusic.reset();
  if (mMenuMusic || !mMusicBank) return;
  mMenuMusic = std::make_unique<TLoopMusic>(GameText("Mainmenu Sound"), *mMusicBank);
  mMenuMusic->Start();
}

TSoundEvent* TSoundFactory::FindEvent(const TString& key) {
  auto found = mEvents.find(key);
  // An entry whose sound failed to load counts as absent, so callers can dereference the sound of
  // any event found.
  return found != mEvents.end() && found->second.sound ? &found->second : nullptr;
}

void TSoundFactory::PlaySound(const TString& key, int32_t limit) {
  if (!mEnabled) return;
  TSoundEvent* event = FindEvent(key);
  if (!event) return;
  // A negative limit plays without counting.
  if (limit < 0) {
    event->sound->Play(false);
    return;
  }
  PlayCounted(*event, limit);
}

// Only an instance that plays is counted: its end is what takes it off.
void TSoundFactory::PlayCounted(TSoundEvent& event, int32_t limit) {
  // The test is "more than limit". With a limit of 1, a start is allowed while 0 or 1 instances
  // play, so up to two can overlap; at 2 playing the call is refused.
  if (event.playing > static_cast<uint32_t>(limit)) return;
  // One counter per event is made lazily and reused as the callback queued after every counted
  // instance.
  if (!event.counter) event.counter = std::make_unique<TSoundCounter>(event);
  const int32_t handle = event.sound->Play(false);
  // A negative handle means no instance started, so nothing is counted or queued.
  if (handle < 0) return;
  ++event.playing;
  event.sound->QueueNext(handle, event.counter.get(), nullptr);
}

void TSoundFactory::PlayOnce(const TString& key) {
  TSoundEvent* event = FindEvent(key);
  // Unlike PlaySound, this ignores mEnabled. While sound is off the play is silenced only by the
  // effects group volume, yet it still uses up the one start. Only StopAllSounds clears the flag
  // again.
  if (!event || event->started) return;
  event->sound->Play(false);
  event->started = true;
}

void TSoundFactory::PlayDirect(const std::shared_ptr<TSound>& sound) {
  if (mEnabled && sound) sound->Play(false);
}

void TSoundFactory::PlayJugFill(int32_t colour) {
  // Any other colour, such as 6, builds a key such as "Jug Fill 7" that was never loaded, so
  // FindEvent returns null and nothing plays.
  PlaySound(colour == kWhiteJug ? TString("Jug Fill White") : TString::Format("Jug Fill %d", colour + 1));
}

void TSoundFactory::PlayGearRotating() {
  // The first request only starts the clock, so that call plays nothing. The first sound comes on
  // a request made at least kGearInterval clock units later, and mGearRequested is never cleared.
  if (!mGearRequested) {
    mGearRequested = true;
    mGearClock.Reset();
    mGearClock.Start();
  }
  if (!mEnabled || !FindEvent(kGearKey) || mGearClock.GetTime() < kGearInterval) return;
  FindEvent(kGearKey)->sound->Play(false);
  // Restarting the clock after each play spaces the starts by at least the interval.
  mGearClock.Reset();
  mGearClock.Start();
}

void TSoundFactory::StartAlmostTimeOut() {
  TSoundEvent* event = FindEvent(kAlmostTimeOutKey);
  if (!event || event->started) return;
  // Played looped; the started flag keeps repeated starts from stacking extra loops.
  event->sound->Play(true);
  event->started = true;
}

void TSoundFactory::StopAlmostTimeOut() {
  TSoundEvent* event = FindEvent(kAlmostTimeOutKey);
  if (!event || !event->started) return;
  // Clearing the flag lets the next StartAlmostTimeOut loop it again.
  event->sound->Stop(-1);
  event->started = false;
}

// Without a sound manager nothing plays, and each stop would only log that.
void TSoundFactory::StopAllSounds() {
  const bool canStop = SoundManager() != nullptr;
  for (auto& [key, event] : mEvents) {
    // Flags are cleared for every event, the click included, even when nothing can be stopped.
    event.started = false;
    // The click is left playing, so a button's click survives the stop.
    if (canStop && key != kClickKey && event.sound) event.sound->Stop(-1);
  }
}

}  // namespace GUI
