#pragma once

#include <cstdint>
#include <vector>

class GameDriver;
class SteppedSoundWait;
namespace sys {
class ManualAudioDevice;
}

// What the game's software mixer plays in a driven game. While it lives, a
// game that starts gets its sound manager from here: one over a device
// without output, whose mix is rendered only as game time moves on, with
// the sound thread let run between blocks as it runs beside a real output.
// Every mixed block is kept, so the capture is exactly what a player would
// have heard over that game time.
class MixerCapture {
 public:
  static constexpr uint32_t kRate = 44100;

  MixerCapture();
  ~MixerCapture();
  MixerCapture(const MixerCapture&) = delete;
  MixerCapture& operator=(const MixerCapture&) = delete;

  // From now on, every move of the driver's game time is heard.
  void Follow(GameDriver& driver);
  // Interleaved 16-bit stereo at kRate.
  const std::vector<int16_t>& Samples() const { return mSamples; }
  double Seconds() const { return double(mSamples.size()) / (2.0 * kRate); }

 private:
  void Hear(uint32_t milliseconds);

  sys::ManualAudioDevice* mDevice = nullptr;
  SteppedSoundWait* mWait = nullptr;
  uint64_t mHeardMilliseconds = 0;
  uint64_t mRenderedFrames = 0;
  std::vector<int16_t> mSamples;
};
