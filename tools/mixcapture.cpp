// Hears the game as a player does: the tour's first level (1-1, with the
// tour's seed) played headless by the tower bot for a minute of game time,
// after a few seconds of the title menu, its mix taken from the software
// mixer block by block. It plays the same game three times: as it is, with
// the music alone (the effects' volume at 0) and with the effects alone,
// and writes each as WAV files into the folder named on the command line
// (<run>-menu.wav and <run>-level.wav). Then it says, in dBFS, how loud the
// level's music and its effects are and how far the music sits under the
// effects, and where the music's loudness dips most.
//
//   mixcapture <folder> [<folder holding the data folder "assets">]
//
// Exits 1 when a game fails, 2 on a wrong command line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/gui/sound/TSoundFactory.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WavFile.h"
#include "tests/support/game/ForkedGame.h"
#include "tests/support/game/LevelBotPlay.h"
#include "tests/support/game/MixerCapture.h"
#include "tests/support/game/StartScreenPlay.h"

namespace {

constexpr uint32_t kMenuMilliseconds = 8000;
constexpr uint32_t kLevelMilliseconds = 60000;
constexpr uint32_t kSettle = 600;
constexpr int kMostStepsToTheMap = 60;
// The bot makes about one move at a time with a pause after it, about as
// often as a person moves, so that the level lasts and its effects come as
// densely as in a person's play.
constexpr uint32_t kBotBurst = 100;
constexpr uint32_t kPlayerPause = 3400;
constexpr size_t kFramesPerMillisecond = MixerCapture::kRate / 1000;
// Effects are heard in windows of this length, the short-term loudness of
// a listener's meter; a window counts as sounding above kSounding.
constexpr size_t kEffectWindow = 400;
constexpr size_t kEffectHop = 100;
constexpr double kSounding = -45;
// A dip is the loudness of a short window against its surroundings.
constexpr size_t kDipWindow = 10;
constexpr size_t kDipHop = 5;
constexpr size_t kDipSurroundings = 100;
constexpr size_t kDipsShown = 3;

enum class Run { Mix, Music, Effects };

const char* NameOf(Run run) {
  switch (run) {
    case Run::Mix:
      return "mix";
    case Run::Music:
      return "music";
    case Run::Effects:
      return "effects";
  }
  return "";
}

std::string StintFile(const std::string& name, int stint) { return name + "-level-" + std::to_string(stint) + ".wav"; }

void Silence(Run run) {
  GUI::TSoundFactory& sound = GUI::TSoundFactory::Instance();
  if (run == Run::Music) sound.SetEffectsVolume(0);
  if (run == Run::Effects) sound.SetMusicVolume(0);
}

std::vector<int16_t> Stretch(const std::vector<int16_t>& samples, size_t from, size_t to) {
  return {samples.begin() + ptrdiff_t(std::min(from, samples.size())),
          samples.begin() + ptrdiff_t(std::min(to, samples.size()))};
}

// Level 1-1 chosen on the map, its start screen and pre-game dialog clicked
// through; false when it does not start.
bool StartTheLevel(GameDriver& driver) {
  driver.Click("level1");
  driver.AdvanceTime(kSettle);
  ClickThroughStartScreen(driver, kSettle);
  if (!driver.WaitForWindow("playWindow")) return false;
  if (driver.FindWindow("pregameContinueButton")) driver.Click("pregameContinueButton");
  return true;
}

// A level that has ended, left through its tables to the map.
bool BackToTheMap(GameDriver& driver) {
  for (int step = 0; step < kMostStepsToTheMap && !driver.FindWindow("worldName"); ++step) {
    for (const char* button : {"hurryButton", "continueButton"}) {
      if (driver.FindWindow(button)) driver.Click(button);
    }
    driver.AdvanceTime(kSettle);
  }
  return driver.FindWindow("worldName") != nullptr;
}

// Plays on until the level ends or the minute is full; what the mixer made
// meanwhile is written as the stint's WAV file.
size_t PlayAStint(GameDriver& driver, MixerCapture& capture, size_t framesToPlay, const std::string& file) {
  const size_t start = capture.Samples().size();
  while ((capture.Samples().size() - start) / 2 < framesToPlay) {
    if (PlayLevelWithBot(driver, kBotBurst).ended) break;
    driver.AdvanceTime(kPlayerPause);
  }
  const std::vector<int16_t> stint = Stretch(capture.Samples(), start, capture.Samples().size());
  driver.Check(WriteWav(file, stint), "cannot write " + file);
  return stint.size() / 2;
}

// The title menu for a while, then level 1-1 played by the bot, again and
// again until a minute of play is heard; the menu and each stint of play
// are written out.
void PlayAndCapture(GameDriver& driver, MixerCapture& capture, Run run, const std::string& folder) {
  if (!driver.WaitForWindow("playButton")) return;
  Silence(run);
  const size_t menuStart = capture.Samples().size();
  driver.AdvanceTime(kMenuMilliseconds);
  const std::string name = folder + "/" + NameOf(run);
  driver.Check(WriteWav(name + "-menu.wav", Stretch(capture.Samples(), menuStart, capture.Samples().size())),
               "cannot write " + name + "-menu.wav");
  driver.Click("playButton");
  if (!driver.WaitForWindow("worldName")) return;
  driver.AdvanceTime(kSettle);
  const size_t framesToPlay = size_t(kLevelMilliseconds) * kFramesPerMillisecond;
  size_t played = 0;
  for (int stint = 1; played < framesToPlay; ++stint) {
    if (!StartTheLevel(driver)) return;
    played += PlayAStint(driver, capture, framesToPlay - played, StintFile(name, stint));
    if (played < framesToPlay && !driver.Check(BackToTheMap(driver), "the level does not lead back to the map")) return;
  }
}

double Decibels(double meanSquare) { return meanSquare > 0 ? 10 * std::log10(meanSquare) : -120; }

// The mean square, full scale 1, of the frames from `frame` on, `frames` long.
double MeanSquare(const std::vector<int16_t>& samples, size_t frame, size_t frames) {
  const size_t begin = std::min(samples.size(), frame * 2);
  const size_t end = std::min(samples.size(), (frame + frames) * 2);
  if (end <= begin) return 0;
  double sum = 0;
  for (size_t at = begin; at < end; ++at) sum += double(samples[at]) * samples[at];
  return sum / double(end - begin) / (32768.0 * 32768.0);
}

size_t Frames(const std::vector<int16_t>& samples) { return samples.size() / 2; }

// The loudness of every window of the sound, hop apart, in dBFS.
std::vector<double> WindowLevels(const std::vector<int16_t>& samples, size_t windowMs, size_t hopMs) {
  std::vector<double> levels;
  const size_t window = windowMs * kFramesPerMillisecond;
  for (size_t frame = 0; frame + window <= Frames(samples); frame += hopMs * kFramesPerMillisecond)
    levels.push_back(Decibels(MeanSquare(samples, frame, window)));
  return levels;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return -120;
  std::sort(values.begin(), values.end());
  return values[size_t(share * double(values.size() - 1))];
}

struct Dip {
  double seconds;
  double depth;
};

// The deepest dips of the music: how far each short window falls under the
// loudness of the time around it.
std::vector<Dip> DeepestDips(const std::vector<int16_t>& samples) {
  std::vector<Dip> dips;
  const size_t window = kDipWindow * kFramesPerMillisecond;
  const size_t around = kDipSurroundings * kFramesPerMillisecond;
  for (size_t frame = around; frame + window + around <= Frames(samples); frame += kDipHop * kFramesPerMillisecond) {
    const double before = MeanSquare(samples, frame - around, around);
    const double after = MeanSquare(samples, frame + window, around);
    const double depth = Decibels(std::min(before, after)) - Decibels(MeanSquare(samples, frame, window));
    dips.push_back({double(frame) / MixerCapture::kRate, depth});
  }
  std::sort(dips.begin(), dips.end(), [](const Dip& a, const Dip& b) { return a.depth > b.depth; });
  std::vector<Dip> deepest;
  for (const Dip& dip : dips) {
    const bool apart = std::none_of(deepest.begin(), deepest.end(),
                                    [&](const Dip& kept) { return std::abs(kept.seconds - dip.seconds) < 0.5; });
    if (apart) deepest.push_back(dip);
    if (deepest.size() == kDipsShown) break;
  }
  return deepest;
}

// Every stint of a run's play, in order.
std::vector<std::vector<int16_t>> Stints(const std::string& name) {
  std::vector<std::vector<int16_t>> stints;
  for (int stint = 1;; ++stint) {
    std::vector<int16_t> samples = ReadWav(StintFile(name, stint));
    if (samples.empty()) return stints;
    stints.push_back(std::move(samples));
  }
}

void Report(const std::string& folder) {
  const std::vector<std::vector<int16_t>> music = Stints(folder + "/music");
  const std::vector<std::vector<int16_t>> effects = Stints(folder + "/effects");
  double musicSum = 0;
  size_t musicFrames = 0;
  for (const std::vector<int16_t>& stint : music) {
    musicSum += MeanSquare(stint, 0, Frames(stint)) * double(Frames(stint));
    musicFrames += Frames(stint);
  }
  const double musicLevel = Decibels(musicFrames ? musicSum / double(musicFrames) : 0);
  std::vector<double> sounding;
  for (const std::vector<int16_t>& stint : effects) {
    for (double level : WindowLevels(stint, kEffectWindow, kEffectHop))
      if (level > kSounding) sounding.push_back(level);
  }
  const double effectsLevel = Percentile(sounding, 0.5);
  std::printf("level: %.1f s of play in %zu stints\n", double(musicFrames) / MixerCapture::kRate, music.size());
  std::printf("music: %.1f dBFS RMS over the level\n", musicLevel);
  std::printf("effects: %.1f dBFS short-term while they sound (median of %zu windows of %zu ms; %.1f to %.1f from "
              "the 10th to the 90th percentile)\n",
              effectsLevel, sounding.size(), kEffectWindow, Percentile(sounding, 0.1), Percentile(sounding, 0.9));
  std::printf("the music sits %.1f dB under the effects\n", effectsLevel - musicLevel);
  const std::vector<int16_t> menu = ReadWav(folder + "/music-menu.wav");
  std::printf("title menu: %.1f dBFS RMS over its first %.1f s\n", Decibels(MeanSquare(menu, 0, Frames(menu))),
              double(Frames(menu)) / MixerCapture::kRate);
  for (size_t stint = 0; stint < music.size(); ++stint) {
    for (const Dip& dip : DeepestDips(music[stint]))
      std::printf("music dips %.1f dB for %zu ms at %.2f s of stint %zu\n", dip.depth, kDipWindow, dip.seconds,
                  stint + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: mixcapture <folder> [<folder holding the data folder>]\n");
    return 2;
  }
  const std::string folder = std::filesystem::absolute(argv[1]).string();
  std::filesystem::create_directories(folder);
  bool failed = false;
  for (Run run : {Run::Mix, Run::Music, Run::Effects}) {
    TempFolder home;
    GameStart start;
    start.commandLine = "--multiple options=randomseed=93";
    start.programFolder = argc == 3 ? std::filesystem::absolute(argv[2]).string() : QUORVANE_BUILD_FOLDER;
    start.home = home.Path();
    MixerCapture capture;
    start.opening = [&capture](GameDriver& driver) { capture.Follow(driver); };
    const GameRun played = PlayGame(start, [&](GameDriver& driver) { PlayAndCapture(driver, capture, run, folder); });
    std::fputs(played.failures.c_str(), stderr);
    failed = failed || !played.failures.empty() || played.exitCode != 0;
  }
  if (!failed) Report(folder);
  return failed ? 1 : 0;
}
