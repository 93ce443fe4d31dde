/*
 * Tests TLoopMusic and TMusicBank against sounds of known samples written by GameSoundKit. Each
 * test writes pieces and a music table whose labels map either to files or to codes, builds a bank
 * over that table, starts a player and runs the sound rig. It then compares the captured samples
 * with the pieces joined in play-list order. In a code, "I" or "i" stands for the intro, "O" for
 * the outro and digits for tracks; characters that name nothing are skipped. The table is written
 * before each bank is built, since the bank reports a missing file as it is built.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/gui/sound/TLoopMusic.h"
#include "game/gui/sound/TMusicBank.h"
#include "tests/game/gui/sound/GameSoundKit.h"

namespace {

using GUI::TLoopMusic;
using GUI::TMusicBank;

// The bank's pieces, each of its own sound, and a few codes.
class LoopMusicTest : public testing::Test {
 protected:
  // Each piece gets its own seed, 21 to 25, so the pieces' samples differ and a wrong piece in the
  // capture shows up as a difference.
  void SetUp() override {
    for (const char* file : {"intro.ogg", "outro.ogg", "t1.ogg", "t2.ogg", "t3.ogg"})
      heard[file] = kit.WriteSound(file, GameSoundKit::kPieceSeconds, seed++);
    // World02_03 is the code for level {2, 3}, and ZenNN is the code for Zen level {0, NN}, as the
    // key test checks.
    kit.WriteMusicTable({{"Intro", "intro.ogg"},
                         {"Outro", "outro.ogg"},
                         {"M1", "t1.ogg"},
                         {"M2", "t2.ogg"},
                         {"M3", "t3.ogg"},
                         {"World02_03", "I12O"},
                         {"Zen01", "1"},
                         {"Zen02", "2"},
                         {"Zen03", "3"},
                         {"Zen04", "I3"}});
  }

  // Joins the named pieces' samples in the order given. An unknown name adds nothing, because
  // operator[] inserts an empty vector for it.
  std::vector<int16_t> Heard(std::initializer_list<const char*> pieces) {
    std::vector<int16_t> joined;
    for (const char* piece : pieces) joined.insert(joined.end(), heard[piece].begin(), heard[piece].end());
    return joined;
  }
  // Truncates toward zero, so 0.05 seconds becomes that fraction of kSamplesPerSecond, rounded
  // down.
  size_t Seconds(double seconds) const { return size_t(seconds * SoundRig::kSamplesPerSecond); }

  GameSoundKit kit;
  std::map<std::string, std::vector<int16_t>> heard;
  // Starts past the SetUp seeds once SetUp has used them, so every sound a test writes differs
  // from the five pieces.
  uint32_t seed = 21;
};

TEST_F(LoopMusicTest, APlayListGoesRoundWithoutAGapAtAnyJoin) {
  TMusicBank bank;
  {
    TLoopMusic music(GamePlay::TLevelKey{2, 3}, bank);
    // I12O gives four pieces: intro, track 1, track 2, outro.
    ASSERT_EQ(music.GetLength(), 4u);
    music.Start();
    kit.rig.Run(11600);
  }
  // One whole round and the start of the next. The capture only needs to be at least this long,
  // since FirstDifference returns the expected length only if every expected sample matches.
  const std::vector<int16_t> expected = Heard({"intro.ogg", "t1.ogg", "t2.ogg", "outro.ogg", "intro.ogg"});
  ASSERT_GE(kit.rig.captured.size(), expected.size());
  EXPECT_EQ(FirstDifference(kit.rig.captured, expected), expected.size())
      << "the first difference, in seconds: "
      << double(FirstDifference(kit.rig.captured, expected)) / SoundRig::kSamplesPerSecond;
  // The player's destructor, run at the closing brace, is what stopped both sounds.
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("intro.ogg")), 0) << "the player's end stopped the music";
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t1.ogg")), 0) << "and the piece queued after it";
}

// Pieces shorter than a stream's buffer, some shorter than half of it, so
// that one refill of a half holds several joins.
TEST_F(LoopMusicTest, PiecesShorterThanTheBufferGoRoundInOrderWithoutAGap) {
  struct Case {
    const char* what;
    std::vector<double> seconds;
  };
  const Case cases[] = {
      {"a quarter second, then nearly a whole buffer", {0.25, 1.9}},
      {"nearly a whole buffer first", {1.9, 0.25}},
      {"three short pieces within one half", {0.25, 0.3, 0.2, 1.9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableRows table;
    std::vector<int16_t> round;
    std::string code;
    for (size_t i = 0; i < c.seconds.size(); ++i) {
      // Naming each file after its seed keeps file names apart across the cases.
      const std::string file = "short" + std::to_string(seed) + ".ogg";
      const std::vector<int16_t> piece = kit.WriteSound(file, c.seconds[i], seed++);
      round.insert(round.end(), piece.begin(), piece.end());
      table.emplace_back("M" + std::to_string(i + 1), file);
      code += std::to_string(i + 1);
    }
    kit.WriteMusicTable(table);
    TMusicBank bank;
    // Clears the previous case's capture so that the comparison starts at this case's first
    // sample.
    kit.rig.captured.clear();
    {
      TLoopMusic music(code.c_str(), bank);
      music.Start();
      kit.rig.Run(9000);
    }
    std::vector<int16_t> expected;
    while (expected.size() < kit.rig.captured.size()) expected.insert(expected.end(), round.begin(), round.end());
    expected.resize(kit.rig.captured.size());
    const size_t same = FirstDifference(kit.rig.captured, expected);
    EXPECT_EQ(same, expected.size()) << "the first difference, in seconds: "
                                     << double(same) / SoundRig::kSamplesPerSecond;
  }
}

TEST_F(LoopMusicTest, ASinglePieceCodePlaysOnceAndThenSilence) {
  TMusicBank bank;
  TLoopMusic music("3", bank);
  music.Start();
  kit.rig.Run(5000);
  const std::vector<int16_t>& piece = heard["t3.ogg"];
  EXPECT_EQ(FirstDifference(kit.rig.captured, piece), piece.size());
  // Run(5000) yields exactly five seconds of samples, and everything after the piece must be
  // silence.
  EXPECT_EQ(kit.rig.captured.size(), Seconds(5.0));
  EXPECT_TRUE(std::all_of(kit.rig.captured.begin() + ptrdiff_t(piece.size()), kit.rig.captured.end(),
                          [](int16_t sample) { return sample == 0; }))
      << "nothing after the one piece";
  EXPECT_EQ(GameSoundKit::Starts(kit.Music("t3.ogg")), 1);
}

// What each code turns into: characters that name no piece, digits without
// a track and pieces whose file is missing are left out.
TEST_F(LoopMusicTest, CodesBecomePlayListsOfTheirPiecesOnly) {
  kit.WriteMusicTable({{"Intro", "intro.ogg"}, {"Outro", "gone.ogg"}, {"M1", "t1.ogg"}, {"M2", "t2.ogg"}});
  TMusicBank bank;
  // The bank logs the missing outro file while it is being built.
  EXPECT_TRUE(kit.Logged("OGG file not found: music/gone.ogg"));
  const std::shared_ptr<TSound> intro = kit.Music("intro.ogg");
  const std::shared_ptr<TSound> one = kit.Music("t1.ogg");
  const std::shared_ptr<TSound> two = kit.Music("t2.ogg");
  struct Case {
    const char* code;
    std::vector<std::shared_ptr<TSound>> list;
  };
  const Case cases[] = {
      {"I12O", {intro, one, two}},  // the outro did not load
      {"x1y2", {one, two}},
      {"i21", {intro, two, one}},
      {"1930", {one}},  // no tracks 9 and 3, and 0 is no track
      {"O", {}},
      {"#####", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Play lists are compared pointer by pointer, so each entry must be the very sound that
    // kit.Music returns.
    EXPECT_EQ(bank.MakePlayList(c.code), c.list);
  }
}

TEST_F(LoopMusicTest, KeysFindTheirLevelsCodeAndAZenKeyItsZenCode) {
  TMusicBank bank;
  EXPECT_STREQ(bank.GetCode({2, 3}).CStr(), "I12O");
  EXPECT_STREQ(bank.GetCode({0, 4}).CStr(), "I3") << "Zen04";
  // {1, 1} has no label, so the lookup gives the table's kMissing string, not an empty one.
  EXPECT_STREQ(bank.GetCode({1, 1}).CStr(), TStringTable::kMissing) << "a level without a label";
  EXPECT_STREQ(bank.GetCode({0, 9}).CStr(), "") << "past the last Zen label";
  EXPECT_STREQ(bank.GetCode({11, 1}).CStr(), "") << "no such world";
  // Only the three M labels count as tracks; Intro and Outro do not.
  EXPECT_EQ(bank.GetTracks().size(), 3u);
  // Zen04's code "I3" gives the intro and track 3, which makes two pieces.
  EXPECT_EQ(TLoopMusic(GamePlay::TLevelKey{0, 4}, bank).GetLength(), 2u);
}

TEST_F(LoopMusicTest, AnEmptyListPlaysNothingAndAGoneBankFailsNothing) {
  kit.WriteMusicTable({});
  TMusicBank bank;
  EXPECT_TRUE(bank.GetTracks().empty());
  TLoopMusic music(GamePlay::TLevelKey{2, 3}, bank);
  music.Start();
  kit.rig.Run(100);
  EXPECT_EQ(music.GetLength(), 0u);
  EXPECT_TRUE(std::all_of(kit.rig.captured.begin(), kit.rig.captured.end(), [](int16_t s) { return s == 0; }));
}

// Deleting the player stops it at once, wherever it is; a stop heard by its
// callback queues nothing, so nothing starts again.
TEST_F(LoopMusicTest, DeletingThePlayerStopsTheMusicAndNothingFollows) {
  TMusicBank bank;
  // Held in a unique_ptr so that the player can be deleted while it is mid-play.
  auto music = std::make_unique<TLoopMusic>("12", bank);
  music->Start();
  kit.rig.Run(3000);
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t2.ogg")), 1) << "track 2 plays, track 1 is queued after it";
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t1.ogg")), 1);
  music.reset();
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t1.ogg")), 0);
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t2.ogg")), 0);
  const size_t stopped = kit.rig.captured.size();
  kit.rig.Run(3000);
  // Allows 0.05 seconds after the stop for samples already mixed, then requires silence.
  EXPECT_TRUE(std::all_of(kit.rig.captured.begin() + ptrdiff_t(stopped) + ptrdiff_t(Seconds(0.05)),
                          kit.rig.captured.end(), [](int16_t s) { return s == 0; }));
}

// A piece stopped from outside (as StopAllSounds would) ends the round: the
// player hears the stop and queues nothing.
TEST_F(LoopMusicTest, APieceStoppedFromOutsideEndsTheRound) {
  TMusicBank bank;
  TLoopMusic music("12", bank);
  music.Start();
  kit.rig.Run(1000);
  // Stopping it from outside means the player must not queue its next piece.
  kit.Music("t1.ogg")->Stop(-1);
  kit.rig.Run(5000);
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t1.ogg")), 0);
  EXPECT_EQ(GameSoundKit::Playing(kit.Music("t2.ogg")), 0);
  // Track 1 was started once and never again.
  EXPECT_EQ(GameSoundKit::Starts(kit.Music("t1.ogg")), 1);
}

}  // namespace
