/*
 * Tests TSoundFactory against a fake sound manager and the GameSoundKit rig: volumes reaching
 * their groups, string-table volumes turned into usable ones, each event's sound and the rules
 * some events keep (counts, a minimum gap, loops, once per level), StopAllSounds, one music at a
 * time, prepared music, release and the script functions. The fixture writes the string and music
 * tables and installs a window manager with a script before it builds the factory, and every check
 * reads what the factory did through the kit's sounds and manager. Counts are compared with a
 * value taken before the call, so earlier starts do not matter.
 */
#include "game/gui/sound/TSoundFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "media/sound/TSoundStream.h"
#include "tests/game/gui/sound/GameSoundKit.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeSoundManager.h"
#include "windows/core/TWindowManager.h"
#include "windows/script/TWindowScript.h"

namespace {

using GUI::TSoundFactory;

// Volumes are per mille: 700 reaches the music group as 0.7 and 250 reaches the effects and
// default groups as 0.25, but only once sound is on; while it is off the groups read 0 and the
// factory still reports the stored value.
TEST(TSoundFactoryVolumes, VolumesReachTheirGroupsOnlyWhileSoundIsOn) {
  FakePlatform platform;
  FakeSoundManager sound;
  // The platform pointer is the only link between the factory and the fake manager, so every
  // GetVolume below reads what the factory sent through it.
  platform.soundManager = &sound;
  TSoundFactory factory;
  factory.SetSoundEnabled(false);
  factory.SetMusicVolume(700);
  EXPECT_EQ(factory.GetMusicVolume(), 700) << "kept while off";
  EXPECT_FLOAT_EQ(sound.GetVolume(TSoundFactory::kMusicGroup), 0.0f);
  factory.SetEffectsVolume(250);
  EXPECT_FLOAT_EQ(sound.GetVolume(TSoundFactory::kEffectsGroup), 0.0f);
  factory.SetSoundEnabled(true);
  EXPECT_FLOAT_EQ(sound.GetVolume(TSoundFactory::kMusicGroup), 0.7f);
  EXPECT_FLOAT_EQ(sound.GetVolume(TSoundFactory::kDefaultGroup), 0.25f);
  EXPECT_FLOAT_EQ(sound.GetVolume(TSoundFactory::kEffectsGroup), 0.25f);
  EXPECT_TRUE(factory.IsSoundActive());
}

// The string table's volumes reach the streams, whose volume becomes an
// integer: a number beyond 0 to 1 is clamped and one that is no number gives
// full volume, each with a line naming the label.
TEST(TSoundFactoryVolumes, StringTableVolumesThatAreNoVolumesAreMadeVolumes) {
  // One text is written for both keys, so the music group, which is the rate times the master
  // volume, expects volume squared; level is what the playing buffer reports, 0 at full volume and
  // -10000 at none.
  struct Case {
    const char* text;
    float volume;
    int32_t level;  // of a playing effect's buffer
  };
  // "nan" gives full volume, "1e10" and "inf" are clamped to 1, "1e400" overflows a float to
  // infinity and is clamped to 1, and "-3" is clamped to 0, giving music 0 · 0 = 0 and buffer
  // level -10000.
  const Case cases[] = {{"nan", 1.0f, 0}, {"1e10", 1.0f, 0}, {"inf", 1.0f, 0}, {"1e400", 1.0f, 0}, {"-3", 0.0f, -10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh kit for each case keeps each case's tables and log lines apart.
    GameSoundKit kit;
    kit.WriteGameStrings({{"Rate of Background Sound", c.text}, {"Volume", c.text}});
    kit.WriteMusicTable({});
    TSoundFactory factory;
    EXPECT_FLOAT_EQ(kit.rig.manager->GetVolume(TSoundFactory::kMusicGroup), c.volume * c.volume);
    EXPECT_FLOAT_EQ(kit.rig.manager->GetVolume(TSoundFactory::kEffectsGroup), c.volume);
    factory.PlayClick();
    // The rig runs 100 ms before the click's stream is inspected.
    kit.rig.Run(100);
    const std::shared_ptr<TSound> click = kit.Effect("Click Sound");
    ASSERT_EQ(GameSoundKit::Playing(click), 1);
    // The first handle holds only a weak reference to its stream, so it is locked, and the check
    // below stops the case if the stream is gone.
    std::shared_ptr<TSoundStream> stream = click->Data().Handles().begin()->second.streamRef.lock();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetBuffer()->GetVolume(), c.level);
    // Each of the two keys logs its own line naming the text it refused.
    for (const char* label : {"\"Volume\"", "\"Rate of Background Sound\""})
      EXPECT_TRUE(kit.Logged(std::string(label) + " in the string table is " + c.text)) << label;
  }
}

// A factory over the kit's sounds: every label names a file of its own, the
// menu's music is track 1 and level (1, 1) plays track 1, level (2, 3)
// track 2.
class SoundFactoryTest : public testing::Test {
 protected:
  // "Mainmenu Sound" 1 makes the menu's music track 1; rate 0.5 and volume 0.8 give the music
  // group 0.4 and the effects group 0.8.
  SoundFactoryTest() {
    kit.WriteGameStrings({{"Mainmenu Sound", "1"}, {"Rate of Background Sound", "0.5"}, {"Volume", "0.8"}});
    kit.WriteSound("t1.ogg", GameSoundKit::kPieceSeconds, 31);
    kit.WriteSound("t2.ogg", GameSoundKit::kPieceSeconds, 32);
    kit.WriteMusicTable({{"M1", "t1.ogg"}, {"M2", "t2.ogg"}, {"World01_01", "1"}, {"World02_03", "2"}});
    // The script and window manager are installed before the factory is made; the scripting test
    // reaches the factory's functions through this script.
    manager.SetScript(std::make_unique<TWindowScript>());
    kit.rig.platform.windowManager = &manager;
    factory = std::make_unique<TSoundFactory>();
  }
  // The factory goes first, while the platform still points at the window manager, and only then
  // is that pointer cleared.
  ~SoundFactoryTest() override {
    factory.reset();
    kit.rig.platform.windowManager = nullptr;
  }

  std::shared_ptr<TSound> Effect(const char* label) { return kit.Effect(label); }

  // Declared before the window manager and the factory, so the kit outlives both.
  GameSoundKit kit;
  TWindowManager manager;
  std::unique_ptr<TSoundFactory> factory;
};

// 0.5 rate × 0.8 master = 0.4 for music, and effects take the master volume as it stands.
TEST_F(SoundFactoryTest, LoadingSetsTheMusicGroupToTheRateAndTheMasterVolume) {
  EXPECT_FLOAT_EQ(kit.rig.manager->GetVolume(TSoundFactory::kMusicGroup), 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(kit.rig.manager->GetVolume(TSoundFactory::kEffectsGroup), 0.8f);
  EXPECT_EQ(Effect("Click Sound")->Data().Group(), TSoundFactory::kEffectsGroup);
  EXPECT_TRUE(Effect("Click Sound")->Data().IsOpen()) << "loaded by the factory from music/";
}

// Its short sounds wait to be decoded while the loading screen shows; each
// plays all the same before its turn.
TEST_F(SoundFactoryTest, ItsSoundsWaitToBeDecodedInTurn) {
  // Draining the queue counts what was waiting; a count above zero shows the factory queued sounds
  // for later decoding.
  int waiting = 0;
  while (TSound::DecodeNextWaiting()) ++waiting;
  EXPECT_GT(waiting, 0);
}

// Each event operation plays the sound of its label once.
TEST_F(SoundFactoryTest, EveryEventPlaysTheSoundItsLabelNames) {
  struct Case {
    const char* label;
    std::function<void(TSoundFactory&)> play;
  };
  // Indexed events map to labels: PlayMatch(3) and (5) play "Match3" and "Match5", and PlayJugFill
  // counts from 0, so 0 plays "Jug Fill 1", 5 "Jug Fill 6" and 9 "Jug Fill White".
  const Case cases[] = {
      {"Click Sound", [](TSoundFactory& f) { f.PlayClick(); }},
      {"Ring Rotate Sound", [](TSoundFactory& f) { f.PlayRingRotate(); }},
      {"Ring Snap Sound", [](TSoundFactory& f) { f.PlayRingSnap(); }},
      {"PowerUp Creation Sound", [](TSoundFactory& f) { f.PlayPowerUpCreation(); }},
      {"Piece Fall Sound", [](TSoundFactory& f) { f.PlayPieceFall(); }},
      {"Small Bomb Sound", [](TSoundFactory& f) { f.PlaySmallBomb(); }},
      {"Big Bomb Sound", [](TSoundFactory& f) { f.PlayBigBomb(); }},
      {"Time Bomb Sound", [](TSoundFactory& f) { f.PlayTimeBomb(); }},
      {"Ring Bomb Sound", [](TSoundFactory& f) { f.PlayRingBomb(); }},
      {"Color Change Bomb Sound", [](TSoundFactory& f) { f.PlayColorChange(); }},
      {"Match3 Sound", [](TSoundFactory& f) { f.PlayMatch(3); }},
      {"Match5 Sound", [](TSoundFactory& f) { f.PlayMatch(5); }},
      {"Blocker Turn Sound", [](TSoundFactory& f) { f.PlayBlockerTurn(); }},
      {"Blocker Break Sound", [](TSoundFactory& f) { f.PlayBlockerBreak(); }},
      {"Blocker Broken Sound", [](TSoundFactory& f) { f.PlayBlockerBroken(); }},
      {"Jug Fill 1", [](TSoundFactory& f) { f.PlayJugFill(0); }},
      {"Jug Fill 6", [](TSoundFactory& f) { f.PlayJugFill(5); }},
      {"Jug Fill White", [](TSoundFactory& f) { f.PlayJugFill(9); }},
      {"Jug Full Sound", [](TSoundFactory& f) { f.PlayJugFull(); }},
      {"Lock Explode Sound", [](TSoundFactory& f) { f.PlayLockExplode(); }},
      {"Gear Explode Sound", [](TSoundFactory& f) { f.PlayGearExplode(); }},
      {"Expert Banner Sound", [](TSoundFactory& f) { f.PlayExpertBanner(); }},
      {"Change World Effect", [](TSoundFactory& f) { f.PlayChangeWorld(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case is measured against its own count before the call, so a label that earlier cases
    // played still counts right.
    const int before = GameSoundKit::Starts(Effect(c.label));
    c.play(*factory);
    EXPECT_EQ(GameSoundKit::Starts(Effect(c.label)), before + 1);
  }
}

// Indices outside the table (match 6 and 2, jug 6 and -1) and the two events OnMatchFound and
// OnColorBomb start none of the listed sounds.
TEST_F(SoundFactoryTest, EventsWithoutASoundPlayNothing) {
  factory->PlayMatch(6);
  factory->PlayMatch(2);
  factory->PlayJugFill(6);
  factory->PlayJugFill(-1);
  factory->OnMatchFound();
  factory->OnColorBomb();
  for (const char* label : {"Match3 Sound", "Match4 Sound", "Match5 Sound", "Jug Fill 1", "Jug Fill 6",
                            "Jug Fill White", "Warning Sound", "Unlock Zen Mode", "Metamap Zoom In"})
    EXPECT_EQ(GameSoundKit::Starts(Effect(label)), 0) << label;
}

TEST_F(SoundFactoryTest, WithSoundOffEventsStartNothing) {
  factory->SetSoundEnabled(false);
  factory->PlayRingRotate();
  factory->PlayBlockerBlocked();
  factory->PlayGearRotating();
  factory->PlayClickSound();
  factory->PlayChangeWorld();
  // After 200 ms the gear is tried again, so the check covers a call made past the gear's minimum
  // gap as well.
  kit.rig.Run(200);
  factory->PlayGearRotating();
  for (const char* label : {"Ring Rotate Sound", "Blocker Blocked Sound", "Gear Rotating Sound", "Click Sound",
                            "Change World Effect"})
    EXPECT_EQ(GameSoundKit::Starts(Effect(label)), 0) << label;
  factory->PlayFireQuote();
  EXPECT_EQ(GameSoundKit::Starts(Effect("Fire Quote Sound")), 1) << "silenced by its group's volume alone";
}

// At most two instances play at once: three calls give 2 starts; stopping one lets a fourth call
// start a third; after 1500 ms all have ended, two calls give 5 and a third stays at 5;
// StopAllSounds drops the counts, so two more give 7.
TEST_F(SoundFactoryTest, ACountedEventPlaysTwiceAtOnceAndAgainOnceAnInstanceEnds) {
  const std::shared_ptr<TSound> blocked = Effect("Blocker Blocked Sound");
  factory->PlayBlockerBlocked();
  factory->PlayBlockerBlocked();
  factory->PlayBlockerBlocked();
  EXPECT_EQ(GameSoundKit::Starts(blocked), 2) << "the third call finds two playing";
  // Stops the first instance by its handle's key.
  blocked->Stop(blocked->Data().Handles().begin()->first);
  factory->PlayBlockerBlocked();
  EXPECT_EQ(GameSoundKit::Starts(blocked), 3) << "a stopped instance is no longer counted";
  kit.rig.Run(1500);
  EXPECT_EQ(GameSoundKit::Playing(blocked), 0);
  factory->PlayBlockerBlocked();
  factory->PlayBlockerBlocked();
  EXPECT_EQ(GameSoundKit::Starts(blocked), 5) << "instances that played out are no longer counted";
  factory->PlayBlockerBlocked();
  EXPECT_EQ(GameSoundKit::Starts(blocked), 5);
  factory->StopAllSounds();
  factory->PlayBlockerBlocked();
  factory->PlayBlockerBlocked();
  EXPECT_EQ(GameSoundKit::Starts(blocked), 7) << "StopAllSounds drops the counts";
}

TEST_F(SoundFactoryTest, TheGearStartsAtMostOncePer101Milliseconds) {
  const std::shared_ptr<TSound> gear = Effect("Gear Rotating Sound");
  std::vector<int> startedAt;
  // With a call every 50 ms, 50 and 100 lie within 101 ms of 0 and 150 is past it; after the start
  // at 150, 200 and 250 lie within 101 ms, so the next start is at 300, then 450 and 600.
  for (int now = 0; now <= 600; now += 50) {
    const int before = GameSoundKit::Starts(gear);
    factory->StartGearRotating();
    if (GameSoundKit::Starts(gear) > before) startedAt.push_back(now);
    kit.rig.Run(50);
  }
  EXPECT_EQ(startedAt, (std::vector<int>{150, 300, 450, 600}));
  factory->StopGearRotating();
  kit.rig.Run(1500);
  EXPECT_EQ(GameSoundKit::Playing(gear), 0) << "never looped: nothing needs to stop it";
}

// A second start while the alarm plays starts nothing; the loop runs until StopAlmostTimeOut, and
// a later start plays it afresh, giving 2 starts.
TEST_F(SoundFactoryTest, AlmostTimeOutLoopsFromItsFirstStartUntilItsStop) {
  const std::shared_ptr<TSound> alarm = Effect("Almost Time Out Sound");
  factory->StartAlmostTimeOut();
  factory->StartAlmostTimeOut();
  EXPECT_EQ(GameSoundKit::Starts(alarm), 1);
  kit.rig.Run(1500);
  EXPECT_EQ(GameSoundKit::Playing(alarm), 1) << "looped past its 0.3 seconds";
  factory->StopAlmostTimeOut();
  EXPECT_EQ(GameSoundKit::Playing(alarm), 0);
  factory->StartAlmostTimeOut();
  EXPECT_EQ(GameSoundKit::Starts(alarm), 2);
}

// StopAllSounds counts as the start of a new level, so after it the once-only event plays again.
TEST_F(SoundFactoryTest, OnceOnlyEventsPlayOncePerLevel) {
  for (const char* label : {"Fire Quote Sound", "Expert Transition Sound"}) {
    SCOPED_TRACE(label);
    const auto play = [&] {
      if (std::string(label) == "Fire Quote Sound") factory->PlayFireQuote();
      else factory->PlayExpertTransition();
    };
    const int before = GameSoundKit::Starts(Effect(label));
    play();
    play();
    EXPECT_EQ(GameSoundKit::Starts(Effect(label)), before + 1);
    factory->StopAllSounds();
    play();
    EXPECT_EQ(GameSoundKit::Starts(Effect(label)), before + 2) << "the next level plays it again";
  }
}

// Two click instances, one from PlayClick and one from PlayClickSound, survive StopAllSounds; the
// snap and the looping alarm stop.
TEST_F(SoundFactoryTest, StopAllSoundsSparesTheClick) {
  factory->PlayClick();
  factory->PlayClickSound();
  factory->PlayRingSnap();
  factory->StartAlmostTimeOut();
  factory->StopAllSounds();
  EXPECT_EQ(GameSoundKit::Playing(Effect("Click Sound")), 2);
  EXPECT_EQ(GameSoundKit::Playing(Effect("Ring Snap Sound")), 0);
  EXPECT_EQ(GameSoundKit::Playing(Effect("Almost Time Out Sound")), 0);
}

// Level music keeps playing through every frame's call; the menu's music
// replaces it, and the next level's call starts that level's music.
TEST_F(SoundFactoryTest, OneMusicAtATimeLevelMusicStaysUntilTheMenuTakesOver) {
  // Repeated StartMusic for the level already playing restarts nothing, and a call for another
  // level leaves it playing; only the menu's music gives way to level music, and the menu's call
  // restarts track 1, bringing its starts to 2.
  const std::shared_ptr<TSound> one = kit.Music("t1.ogg");
  const std::shared_ptr<TSound> two = kit.Music("t2.ogg");
  factory->StartMusic({1, 1});
  factory->StartMusic({1, 1});
  factory->StartMusic({2, 3});
  EXPECT_EQ(GameSoundKit::Starts(one), 1);
  EXPECT_EQ(GameSoundKit::Starts(two), 0) << "level (1, 1) keeps playing";
  factory->PlayMainmenuBackground();
  EXPECT_EQ(GameSoundKit::Playing(one), 1) << "the menu's music is track 1 afresh";
  EXPECT_EQ(GameSoundKit::Starts(one), 2);
  factory->PlayMainmenuBackground();
  EXPECT_EQ(GameSoundKit::Starts(one), 2) << "already playing";
  factory->StartMusic({2, 3});
  EXPECT_EQ(GameSoundKit::Playing(one), 0) << "the menu's music stops";
  EXPECT_EQ(GameSoundKit::Playing(two), 1);
  EXPECT_EQ(two->Data().Group(), TSoundFactory::kMusicGroup);
}

// A level set up has the start of its music decoded, so that its first
// frame only copies it; nothing starts playing, and nothing is decoded for
// a level while another level's music plays on.
TEST_F(SoundFactoryTest, PreparedMusicHasItsOpeningDecodedAndPlaysNothing) {
  // Preparing level (1, 1) decodes the opening of track 1 alone and starts nothing; preparing (2,
  // 3) while (1, 1) plays decodes nothing.
  const std::shared_ptr<TSound> one = kit.Music("t1.ogg");
  const std::shared_ptr<TSound> two = kit.Music("t2.ogg");
  factory->PrepareMusic({1, 1});
  EXPECT_FALSE(one->Data().Opening().empty());
  EXPECT_TRUE(two->Data().Opening().empty());
  EXPECT_EQ(GameSoundKit::Starts(one), 0);
  factory->StartMusic({1, 1});
  factory->PrepareMusic({2, 3});
  EXPECT_TRUE(two->Data().Opening().empty()) << "level (1, 1) plays on";
  EXPECT_EQ(GameSoundKit::Starts(one), 1);
}

// After ReleaseSounds no call starts anything: the ring sound never starts and the menu music
// keeps its single start from before the release.
TEST_F(SoundFactoryTest, ReleasingStopsTheMusicAndLeavesNothingToPlay) {
  const std::shared_ptr<TSound> menuMusic = kit.Music("t1.ogg");
  const std::shared_ptr<TSound> ring = Effect("Ring Rotate Sound");
  factory->PlayMainmenuBackground();
  factory->ReleaseSounds();
  EXPECT_EQ(GameSoundKit::Playing(menuMusic), 0);
  factory->PlayRingRotate();
  factory->PlayClickSound();
  factory->StartMusic({1, 1});
  factory->PlayMainmenuBackground();
  factory->StopAllSounds();
  EXPECT_EQ(GameSoundKit::Starts(ring), 0);
  EXPECT_EQ(GameSoundKit::Starts(menuMusic), 1);
}

// Three statements in one chunk give two clicks and the menu's music; a call with arguments still
// plays once and returns nothing, so "result" is nil and GetNumber falls back to -1.
TEST_F(SoundFactoryTest, ScriptsPlayTheClickAndTheMenusMusic) {
  TWindowScript& script = *manager.GetScript();
  script.DoLuaString("PlayClickSound() PlayMainmenuBackground() PlayClickSound()");
  EXPECT_EQ(GameSoundKit::Starts(Effect("Click Sound")), 2);
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t1.ogg")), 1);
  script.DoLuaString("result = PlayClickSound(1, 2)");
  EXPECT_EQ(GameSoundKit::Starts(Effect("Click Sound")), 3) << "arguments are ignored";
  EXPECT_EQ(script.GetNumber("result", -1), -1) << "and nothing is returned";
}

// Labels missing from the string table: nothing loads, nothing plays,
// nothing fails.
TEST(SoundFactoryWithoutFiles, MissingLabelsPlayNothingAndFailNothing) {
  // No string table is written, so no label has a file; the script functions and every event still
  // run and nothing plays.
  GameSoundKit kit;
  TWindowManager manager;
  manager.SetScript(std::make_unique<TWindowScript>());
  kit.rig.platform.windowManager = &manager;
  {
    TSoundFactory factory;
    manager.GetScript()->DoLuaString("PlayClickSound() PlayMainmenuBackground() ok = true");
    EXPECT_TRUE(manager.GetScript()->GetBool("ok", false));
    factory.PlayRingRotate();
    factory.PlayBlockerBlocked();
    factory.PlayFireQuote();
    factory.StartAlmostTimeOut();
    factory.StopAlmostTimeOut();
    factory.PlayGearRotating();
    factory.StartMusic({1, 1});
    factory.PlayChangeWorld();
    factory.StopAllSounds();
    kit.rig.Run(100);
    EXPECT_EQ(kit.rig.manager->GetPlayingCount(), 0u);
  }
  // Cleared only after the inner scope has destroyed the factory.
  kit.rig.platform.windowManager = nullptr;
}

}  // namespace
