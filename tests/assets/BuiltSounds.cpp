/*
 * Measures sounds the build made: LoadBuiltSound pairs the game's sound handle with the file's
 * samples, decoded as interleaved 16-bit values, and every other public function reads only that
 * struct. Levels are sums of squares scaled so that full scale is 1, then turned into dB with -120
 * standing for silence. Pitch is the Goertzel power of each semitone from -21 to 39 over a
 * Hann-tapered slice of the first channel. Times in seconds become interleaved sample indices
 * through the sound's rate and channel count, clamped to the sample count.
 */
#include "tests/assets/BuiltSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/file/TFile.h"
#include "tests/support/OggFixture.h"

namespace {

// Notes count in semitones from A4 at 440 Hz, so the range holds 61 notes and NotePowers returns
// 61 powers, lowest note first.
constexpr int kLowestNote = -21;   // C3
constexpr int kHighestNote = 39;   // C8

// Power of one frequency over the window (Goertzel), the window tapered
// (Hann) so that neighbouring notes do not leak into each other.
double PowerAt(const std::vector<double>& window, double frequency, int rate) {
  // The recurrence s = x + 2cos(w)·s1 - s2 leaves the squared magnitude in the last two states
  // alone, and an empty window gives power 0.
  const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
  double previous = 0, beforePrevious = 0;
  for (double sample : window) {
    const double current = sample + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// The first channel between the two times, tapered.
std::vector<double> Window(const BuiltSound& sound, double from, double to) {
  const size_t frames = sound.samples.size() / size_t(sound.channels);
  // Both ends are clamped to the frame count, so a range that runs past the end gives a shorter or
  // empty window.
  const size_t first = std::min(frames, size_t(from * sound.rate));
  const size_t last = std::min(frames, size_t(to * sound.rate));
  std::vector<double> window;
  for (size_t frame = first; frame < last; ++frame) {
    const double taper = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(frame - first) / double(last - first));
    window.push_back(taper * sound.samples[frame * size_t(sound.channels)]);
  }
  return window;
}

std::vector<double> NotePowers(const BuiltSound& sound, double from, double to) {
  const std::vector<double> window = Window(sound, from, to);
  std::vector<double> powers;
  for (int note = kLowestNote; note <= kHighestNote; ++note)
    powers.push_back(PowerAt(window, 440.0 * std::pow(2.0, note / 12.0), sound.rate));
  return powers;
}

constexpr double kFullScale = 32768;
constexpr double kSilentDb = -120;

// A mean square of 0.01, such as a steady 3277, reads -20 dB; zero gives the silent floor instead
// of log10(0).
double Decibels(double meanSquare) { return meanSquare > 0 ? 10 * std::log10(meanSquare) : kSilentDb; }

// The mean square, full scale 1, of the interleaved samples from `begin` to `end`.
double MeanSquare(const std::vector<int16_t>& samples, size_t begin, size_t end) {
  end = std::min(end, samples.size());
  if (end <= begin) return 0;
  double sum = 0;
  for (size_t at = begin; at < end; ++at) sum += double(samples[at]) * samples[at];
  return sum / double(end - begin) / (kFullScale * kFullScale);
}

size_t SampleAt(const BuiltSound& sound, double seconds) {
  // At 44100 Hz stereo, 0.5 s is 22050 frames, which is index 44100; negative times clamp to 0 and
  // times past the end clamp to the sample count.
  return std::min(sound.samples.size(), size_t(std::max(0.0, seconds) * sound.rate) * size_t(sound.channels));
}

// A two-pole high-pass (Butterworth, as sox's "highpass" filters) over
// each channel.
std::vector<double> HighPassed(const BuiltSound& sound, double hertz) {
  // Standard biquad coefficients with Q = 1/√2, each divided by a0 so that the per-sample update
  // needs no division.
  constexpr double kQuality = std::numbers::sqrt2 / 2;
  const double omega = 2 * std::numbers::pi * hertz / sound.rate;
  const double alpha = std::sin(omega) / (2 * kQuality);
  const double a0 = 1 + alpha;
  const double b0 = (1 + std::cos(omega)) / 2 / a0, b1 = -(1 + std::cos(omega)) / a0, b2 = b0;
  const double a1 = -2 * std::cos(omega) / a0, a2 = (1 - alpha) / a0;
  std::vector<double> out(sound.samples.size());
  const auto channels = size_t(sound.channels);
  for (size_t channel = 0; channel < channels; ++channel) {
    // Each channel starts from rest and keeps its own past inputs and outputs, stepping through
    // the samples by the channel stride.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t at = channel; at < sound.samples.size(); at += channels) {
      const double x = sound.samples[at];
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      out[at] = y;
    }
  }
  return out;
}

int EdgePeak(const std::vector<int16_t>& samples, size_t begin, size_t end) {
  int peak = 0;
  for (size_t at = begin; at < end; ++at) peak = std::max(peak, std::abs(int(samples[at])));
  return peak;
}

}  // namespace

BuiltSound LoadBuiltSound(const std::string& name, int32_t group) {
  BuiltSound built;
  built.sound = TSound::Get(name.c_str(), true, group);
  std::string bytes;
  if (!built.sound || !FileReadAll(name.c_str(), &bytes)) return built;
  built.samples = DecodeOgg(bytes);
  built.channels = built.sound->Data().Channels();
  built.rate = built.sound->Data().Rate();
  built.seconds = built.sound->Data().Length();
  return built;
}

SoundLevels MeasureLevels(const BuiltSound& sound, double edgeSeconds) {
  SoundLevels levels;
  const std::vector<int16_t>& samples = sound.samples;
  if (samples.empty()) return levels;
  double sum = 0;
  for (int16_t sample : samples) sum += double(sample) * sample;
  levels.rms = std::sqrt(sum / double(samples.size()));
  levels.peak = EdgePeak(samples, 0, samples.size());
  // edge counts interleaved samples: 0.001 s at 44100 Hz stereo is 44 frames, so 88 samples are
  // read at each end.
  const size_t edge = std::min(samples.size(), SampleAt(sound, edgeSeconds));
  levels.startPeak = EdgePeak(samples, 0, edge);
  levels.endPeak = EdgePeak(samples, samples.size() - edge, samples.size());
  return levels;
}

int LoudestNote(const BuiltSound& sound, double from, double to) {
  const std::vector<double> powers = NotePowers(sound, from, to);
  // max_element picks the first of equal maxima, so ties go to the lower note; when every power is
  // zero the result is -21.
  return kLowestNote + int(std::max_element(powers.begin(), powers.end()) - powers.begin());
}

double MeanNote(const BuiltSound& sound, double from, double to) {
  const std::vector<double> powers = NotePowers(sound, from, to);
  double weighted = 0, total = 0;
  for (size_t index = 0; index < powers.size(); ++index) {
    weighted += powers[index] * (kLowestNote + int(index));
    total += powers[index];
  }
  return total > 0 ? weighted / total : 0;
}

double LevelDb(const BuiltSound& sound, double from, double to) {
  return Decibels(MeanSquare(sound.samples, SampleAt(sound, from), SampleAt(sound, to)));
}

double LoudestWindowDb(const BuiltSound& sound, double seconds) {
  if (sound.seconds <= seconds) return LevelDb(sound, 0, sound.seconds);
  constexpr double kHop = 0.005;
  double loudest = kSilentDb;
  // Windows start every 5 ms and stop before one would pass the end; the loudest is kept, starting
  // from the -120 floor.
  for (double from = 0; from + seconds <= sound.seconds; from += kHop)
    loudest = std::max(loudest, LevelDb(sound, from, from + seconds));
  return loudest;
}

double HighBandShare(const BuiltSound& sound, double hertz) {
  const std::vector<double> high = HighPassed(sound, hertz);
  double highSum = 0, sum = 0;
  for (size_t at = 0; at < high.size(); ++at) {
    highSum += high[at] * high[at];
    sum += double(sound.samples[at]) * sound.samples[at];
  }
  // Gives an RMS ratio over all channels: 0.5 means the high band carries half the whole RMS.
  return sum > 0 ? std::sqrt(highSum / sum) : 0;
}

double SideToMidDb(const BuiltSound& sound) {
  double side = 0, mid = 0;
  // Samples pair as left and right. Halving side and mid would scale both sums alike and cancel in
  // the dB difference, so the halving is left out.
  for (size_t at = 0; at + 1 < sound.samples.size(); at += 2) {
    const double left = sound.samples[at], right = sound.samples[at + 1];
    side += (left - right) * (left - right);
    mid += (left + right) * (left + right);
  }
  return Decibels(side) - Decibels(mid);
}

double JoinDipDb(const BuiltSound& first, const BuiltSound& second) {
  constexpr double kAround = 0.1, kAcross = 0.005;
  // Takes the last 100 ms of the first sound followed by the first 100 ms of the second; join
  // indexes where the second sound starts.
  std::vector<int16_t> joined(first.samples.end() - ptrdiff_t(SampleAt(first, kAround)), first.samples.end());
  const size_t join = joined.size();
  joined.insert(joined.end(), second.samples.begin(), second.samples.begin() + ptrdiff_t(SampleAt(second, kAround)));
  const size_t across = SampleAt(first, kAcross);
  const double quieterSide = std::min(MeanSquare(joined, 0, join), MeanSquare(joined, join, joined.size()));
  // Sides at -20 and -18 dB, with the 10 ms across the join at -24 dB, give 4 dB; a positive
  // result means the join dips.
  return Decibels(quieterSide) - Decibels(MeanSquare(joined, join - across, join + across));
}
