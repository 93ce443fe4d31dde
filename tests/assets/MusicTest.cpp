// The game's music, made by the build from recipes, and "music/music.xml",
// which names its pieces and the play code of every level: each piece loads
// as the loop player plays it (stereo at 44,100 Hz, so one hands over to the
// next without a gap), is 20 to 40 s long, is heard from its first half
// second, spreads its voices in stereo and runs into whichever piece follows
// it at full level, without a dip and without a click; in play it sits under
// the effects by its volume group; every code plays pieces that exist and
// keeps playing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "game/gui/sound/TSoundFactory.h"
#include "platform/text/Log.h"
#include "platform/xml/TStringTable.h"
#include "tests/assets/BuiltSounds.h"
#include "tests/assets/GameShape.h"
#include "tests/assets/ListeningLevels.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kMusicGroup = 2;
// A piece fades in and out over a millisecond only, so that the next one
// crosses at full level; its first and last samples stay this close to
// rest, so that the step from one piece to the next makes no click.
constexpr double kEdge = 0.0001;
constexpr int kNoStep = 1650;  // a twentieth of full scale

std::string Text(const TStringTable& table, const std::string& label) {
  return table.GetString(label.c_str()).CStr();
}

std::string LevelLabel(int world, int level) {
  char label[32];
  std::snprintf(label, sizeof label, "World%02d_%02d", world, level);
  return label;
}

std::string ZenLabel(int level) {
  char label[16];
  std::snprintf(label, sizeof label, "Zen%02d", level);
  return label;
}

class Music : public testing::Test {
 protected:
  void SetUp() override {
    SetLogFolder(mLogs.Path().c_str());
    mMusic.SetQuiet(true);
    ASSERT_TRUE(mMusic.Load("music/music.xml"));
    ASSERT_TRUE(mStrings.Load("strings.xml"));
    for (int track = 1; Text(mMusic, "M" + std::to_string(track)) != TStringTable::kMissing; ++track)
      mTracks.push_back(Text(mMusic, "M" + std::to_string(track)));
  }

  // Every piece's file, as the music bank reads them: the intro, the outro
  // and the tracks up to the first missing label.
  std::map<std::string, std::string> Pieces() const {
    std::map<std::string, std::string> pieces = {{"Intro", Text(mMusic, "Intro")},
                                                  {"Outro", Text(mMusic, "Outro")}};
    for (size_t index = 0; index < mTracks.size(); ++index) pieces["M" + std::to_string(index + 1)] = mTracks[index];
    return pieces;
  }

  // Every play code with its label: the Journey's levels, the Zen levels
  // and the main menu's (in "strings.xml").
  std::map<std::string, std::string> Codes() const {
    std::map<std::string, std::string> codes;
    for (uint32_t world = 1; world <= kWorlds; ++world)
      for (uint32_t level = 1; level <= kLevelsPerWorld; ++level)
        codes[LevelLabel(world, level)] = Text(mMusic, LevelLabel(world, level));
    for (uint32_t level = 1; level <= kZenLevels; ++level) codes[ZenLabel(level)] = Text(mMusic, ZenLabel(level));
    codes["Mainmenu Sound"] = Text(mStrings, "Mainmenu Sound");
    return codes;
  }

  // The pieces a code plays in turn; empty when it holds anything but the
  // intro, the outro and tracks that exist.
  std::vector<std::string> PlayList(const std::string& code) const {
    std::vector<std::string> list;
    for (char c : code) {
      if (c == 'I' || c == 'i') {
        list.push_back("Intro");
      } else if (c == 'O' || c == 'o') {
        list.push_back("Outro");
      } else if (c >= '1' && c <= '9' && size_t(c - '0') <= mTracks.size()) {
        list.push_back("M" + std::string(1, c));
      } else {
        return {};
      }
    }
    return list;
  }

  TempFolder mLogs;
  BuiltDataFolder mFolder;
  TStringTable mMusic;
  TStringTable mStrings;
  std::vector<std::string> mTracks;
};

// A code names a track by one digit, so there can be at most nine.
TEST_F(Music, FourToNineTracksFollowTheIntroAndOutro) {
  EXPECT_GE(mTracks.size(), 4u);
  EXPECT_LE(mTracks.size(), 9u);
  EXPECT_NE(Text(mMusic, "Intro"), TStringTable::kMissing);
  EXPECT_NE(Text(mMusic, "Outro"), TStringTable::kMissing);
}

TEST_F(Music, EveryPieceLoadsAsStereoOf20To40SecondsWithEdgesThatMakeNoStep) {
  for (const auto& [label, file] : Pieces()) {
    SCOPED_TRACE(label + ": " + file);
    const BuiltSound built = LoadBuiltSound("music/" + file, kMusicGroup);
    ASSERT_TRUE(built.sound);
    EXPECT_EQ(built.rate, 44100);
    EXPECT_EQ(built.channels, 2);
    EXPECT_GE(built.seconds, 20.0);
    EXPECT_LE(built.seconds, 40.0);
    const SoundLevels levels = MeasureLevels(built, kEdge);
    EXPECT_GT(levels.rms, kAudibleRms);
    EXPECT_LT(levels.peak, kBelowClipping);
    EXPECT_LT(levels.startPeak, kNoStep);
    EXPECT_LT(levels.endPeak, kNoStep);
  }
}

// The title menu opens with the intro, and a level with whichever piece its
// code names first: each is heard at once, above -30 dBFS over its first
// half second.
TEST_F(Music, EveryPieceIsHeardWithinItsFirstHalfSecond) {
  for (const auto& [label, file] : Pieces()) {
    SCOPED_TRACE(label + ": " + file);
    EXPECT_GT(LevelDb(LoadBuiltSound("music/" + file, kMusicGroup), 0, 0.5), -30.0);
  }
}

// Pads wide, harp and tune to either side, bass in the middle: the side of
// every piece is no more than 17 dB under its mid.
TEST_F(Music, EveryPieceSpreadsItsVoicesInStereo) {
  for (const auto& [label, file] : Pieces()) {
    SCOPED_TRACE(label + ": " + file);
    EXPECT_GT(SideToMidDb(LoadBuiltSound("music/" + file, kMusicGroup)), -17.0);
  }
}

// Every piece that a play code puts after another (its last piece before
// its first again) runs on from it at full level: the 10 ms across the
// join dip less than 3 dB.
TEST_F(Music, EveryJoinOfAPlayListDipsLessThan3Db) {
  std::map<std::string, BuiltSound> pieces;
  for (const auto& [label, file] : Pieces()) pieces[label] = LoadBuiltSound("music/" + file, kMusicGroup);
  std::set<std::pair<std::string, std::string>> joins;
  for (const auto& [label, code] : Codes()) {
    const std::vector<std::string> list = PlayList(code);
    for (size_t index = 0; index < list.size(); ++index) joins.insert({list[index], list[(index + 1) % list.size()]});
  }
  for (const auto& [first, second] : joins) {
    SCOPED_TRACE(first + " into " + second);
    EXPECT_LT(JoinDipDb(pieces[first], pieces[second]), 3.0);
  }
}

// The sound factory sets the music group to this rate and the master volume
// to "Volume" when it loads; a missing label would read as 0 and silence
// the game.
TEST_F(Music, TheMusicGroupStartsQuieterThanTheEffects) {
  const float rate = mStrings.GetString("Rate of Background Sound").ToFloat();
  EXPECT_GT(rate, 0.0f);
  EXPECT_LT(rate, 1.0f);
  const float volume = mStrings.GetString("Volume").ToFloat();
  EXPECT_GT(volume, 0.0f);
  EXPECT_LE(volume, 1.0f);
}

// In play the level music is heard at its group's starting rate, which the
// sound layer turns into -50 (1 - rate) dB, under the effects of every
// move. Measured from the mixer over a minute of level 1-1 (the
// "mixcapture" tool), the music sits 8 to 10 dB under the effects when its
// RMS here, so turned down, sits 11.5 to 13.5 dB under the frequent
// effects' momentary loudness (their loudest 50 ms): the effects overlap
// and fade in play, which a file alone does not show.
TEST_F(Music, InPlayTheMusicSitsUnderTheFrequentEffects) {
  double musicPower = 0;
  for (const std::string& file : mTracks) {
    const BuiltSound piece = LoadBuiltSound("music/" + file, kMusicGroup);
    musicPower += std::pow(10.0, LevelDb(piece, 0, piece.seconds) / 10);
  }
  const double rate = mStrings.GetString("Rate of Background Sound").ToFloat();
  const double musicInPlay = 10 * std::log10(musicPower / double(mTracks.size())) - 50 * (1 - rate);
  double effects = 0;
  for (const char* label : {"Jug Fill 1", "Jug Fill 4", "Match3 Sound", "Match5 Sound", "Piece Fall Sound",
                            "Ring Rotate Sound"}) {
    effects += LoudestWindowDb(LoadBuiltSound("music/" + Text(mStrings, label), GUI::TSoundFactory::kEffectsGroup), 0.05) / 6;
  }
  EXPECT_GT(effects - musicInPlay, 11.5) << "music " << musicInPlay << " dBFS, effects " << effects << " dBFS";
  EXPECT_LT(effects - musicInPlay, 13.5) << "music " << musicInPlay << " dBFS, effects " << effects << " dBFS";
}

// A list of one piece plays once and then stays silent, so every code
// names two pieces or more.
TEST_F(Music, EveryCodePlaysPiecesThatExistAndKeepsPlaying) {
  for (const auto& [label, code] : Codes()) {
    SCOPED_TRACE(label + ": " + code);
    EXPECT_GE(PlayList(code).size(), 2u);
  }
}

TEST_F(Music, EachWorldOfTheJourneyHasCodesOfItsOwn) {
  std::set<std::vector<std::string>> worlds;
  for (uint32_t world = 1; world <= kWorlds; ++world) {
    std::vector<std::string> codes;
    std::set<std::string> distinct;
    for (uint32_t level = 1; level <= kLevelsPerWorld; ++level) {
      codes.push_back(Text(mMusic, LevelLabel(world, level)));
      distinct.insert(codes.back());
    }
    EXPECT_GT(distinct.size(), 1u) << "world " << world;
    worlds.insert(codes);
  }
  EXPECT_EQ(worlds.size(), size_t(kWorlds));
}

}  // namespace
