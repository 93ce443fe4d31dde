#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/sound/TSound.h"

// A sound of the data folder the build made, as the game loads it and as
// the library decodes it.
struct BuiltSound {
  std::shared_ptr<TSound> sound;  // empty when the game cannot load it
  std::vector<int16_t> samples;   // interleaved
  int channels = 0;
  int rate = 0;
  double seconds = 0;
};

// Loads a file of the data folder ("music/..."), in memory, in a volume group.
BuiltSound LoadBuiltSound(const std::string& name, int32_t group);

// Levels in 16-bit sample units: over the whole sound, its loudest sample,
// and the loudest sample within the first and within the last `edge`
// seconds (what a loop's join or a sound's start and end can click with).
struct SoundLevels {
  double rms = 0;
  int peak = 0;
  int startPeak = 0;
  int endPeak = 0;
};
SoundLevels MeasureLevels(const BuiltSound& sound, double edge = 0.001);

// Loudness as a listener's meter reads it, in dB of full scale over every
// channel: the RMS between two times in seconds; the RMS of the loudest
// window of `seconds` (5 ms apart; the whole sound when it is shorter);
// and the RMS of what a two-pole high-pass at `hertz` lets through, as a
// share of the whole RMS.
double LevelDb(const BuiltSound& sound, double from, double to);
double LoudestWindowDb(const BuiltSound& sound, double seconds);
double HighBandShare(const BuiltSound& sound, double hertz);
// How loud the side (L-R)/2 of a stereo sound is against its mid (L+R)/2, dB.
double SideToMidDb(const BuiltSound& sound);
// How far the 10 ms across the join of one sound played into the next fall
// under the quieter of the 100 ms on either side, dB.
double JoinDipDb(const BuiltSound& first, const BuiltSound& second);

// Pitch on the first channel between two times in seconds, measured on the
// equal-tempered notes from C3 to C8 (semitones from A4): the note with the
// most power, and the power-weighted mean note.
int LoudestNote(const BuiltSound& sound, double from, double to);
double MeanNote(const BuiltSound& sound, double from, double to);
