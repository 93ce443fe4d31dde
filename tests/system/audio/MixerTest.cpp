#include "system/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "system/audio/ManualAudioDevice.h"

namespace {

using sys::AudioResult;
using sys::SoundBuffer;
using sys::WaveFormat;

// Buffers filled with given samples on an open manual device; what the
// device mixes is kept.
class MixerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(device.Open(), AudioResult::Ok);
    device.SetCaptureTap([this](const int16_t* samples, uint32_t frames) {
      heard.insert(heard.end(), samples, samples + size_t{frames} * 2);
    });
  }

  SoundBuffer& Playing(const WaveFormat& format, const std::vector<int16_t>& samples, bool looping = false) {
    std::unique_ptr<SoundBuffer> buffer;
    EXPECT_EQ(device.CreateBuffer(format, uint32_t(samples.size() * 2), buffer), AudioResult::Ok);
    sys::BufferRegion region;
    EXPECT_EQ(buffer->Lock(0, buffer->Size(), region), AudioResult::Ok);
    std::memcpy(region.first, samples.data(), region.firstBytes);
    buffer->Unlock(region);
    buffer->Play(looping);
    buffers.push_back(std::move(buffer));
    return *buffers.back();
  }

  sys::ManualAudioDevice device{441};
  std::vector<std::unique_ptr<SoundBuffer>> buffers;
  std::vector<int16_t> heard;
};

TEST_F(MixerTest, EqualRatesAreCopiedExactly) {
  std::vector<int16_t> samples;
  for (int i = 0; i < 2000; ++i) samples.push_back(int16_t(i * 37 - 30000));
  Playing({.channels = 2, .rate = 44100, .bits = 16}, samples);
  device.Render(1000);
  EXPECT_EQ(heard, samples);
}

TEST_F(MixerTest, LoudSumsSaturateInsteadOfWrapping) {
  const WaveFormat stereo{.channels = 2, .rate = 44100, .bits = 16};
  Playing(stereo, {30000, -30000, 20000, 100});
  Playing(stereo, {30000, -30000, -25000, 100});
  Playing(stereo, {30000, -30000, 0, 100});
  device.Render(2);
  EXPECT_EQ(heard, (std::vector<int16_t>{32767, -32768, -5000, 300}));
}

TEST_F(MixerTest, Mono22050IsInterpolatedIntoBothChannelsAt44100) {
  Playing({.channels = 1, .rate = 22050, .bits = 16}, {0, 1000, -1000, 3000});
  device.Render(9);
  // Each buffer frame lasts two output frames; the second lies halfway to
  // the next frame, and past the end comes silence.
  EXPECT_EQ(heard, (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 0, 0, -1000, -1000, 1000, 1000, 3000, 3000,
                                         1500, 1500, 0, 0}));
}

TEST_F(MixerTest, ALoopingBufferAtAnotherRateInterpolatesAcrossItsSeam) {
  Playing({.channels = 2, .rate = 22050, .bits = 16}, {100, -100, 300, -300}, true);
  device.Render(6);
  EXPECT_EQ(heard, (std::vector<int16_t>{100, -100, 200, -200, 300, -300, 200, -200, 100, -100, 200, -200}));
}

TEST_F(MixerTest, HigherRatesSkipFrames) {
  Playing({.channels = 1, .rate = 88200, .bits = 16}, {0, 10, 20, 30, 40, 50, 60, 70});
  device.Render(4);
  EXPECT_EQ(heard, (std::vector<int16_t>{0, 0, 20, 20, 40, 40, 60, 60}));
}

// What a buffer of `frames` frames gives when played for `render` output
// frames, holding `samples` from frame `at` on and silence elsewhere: written
// where the sound lies only, or after a sound that once reached the buffer's
// end and was silenced again.
std::vector<int16_t> HeardOf(const WaveFormat& format, uint32_t frames, uint32_t at,
                             const std::vector<int16_t>& samples, bool looping, uint32_t render,
                             bool soundedToTheEnd) {
  sys::ManualAudioDevice device;
  std::vector<int16_t> heard;
  device.SetCaptureTap([&heard](const int16_t* mixed, uint32_t count) {
    heard.insert(heard.end(), mixed, mixed + size_t{count} * 2);
  });
  EXPECT_EQ(device.Open(), AudioResult::Ok);
  const auto align = uint32_t(format.BlockAlign());
  std::unique_ptr<SoundBuffer> buffer;
  EXPECT_EQ(device.CreateBuffer(format, frames * align, buffer), AudioResult::Ok);
  auto write = [&buffer](uint32_t offset, const std::vector<int16_t>& values) {
    sys::BufferRegion region;
    ASSERT_EQ(buffer->Lock(offset, uint32_t(values.size() * 2), region), AudioResult::Ok);
    std::memcpy(region.first, values.data(), region.firstBytes);
    ASSERT_EQ(buffer->Unlock(region), AudioResult::Ok);
  };
  if (soundedToTheEnd) {
    write((frames - 1) * align, std::vector<int16_t>(size_t(format.channels), 1234));
    write((frames - 1) * align, std::vector<int16_t>(size_t(format.channels), 0));
  }
  write(at * align, samples);
  buffer->Play(looping);
  device.Render(render);
  return heard;
}

// Past the end of what was written a buffer holds silence, and it is heard
// as silence whether or not it was ever read: at equal rates and
// interpolated, played once and looping across the seam, with silence
// before the sound as well as after it.
TEST(MixerSilence, ABufferSoundsTheSameWhereverItsSoundEnds) {
  const WaveFormat stereo{.channels = 2, .rate = 44100, .bits = 16};
  const WaveFormat mono{.channels = 1, .rate = 44100, .bits = 16};
  const WaveFormat mono22{.channels = 1, .rate = 22050, .bits = 16};
  const WaveFormat stereo32{.channels = 2, .rate = 32000, .bits = 16};
  struct Case {
    WaveFormat format;
    uint32_t frames, at, soundFrames;
    bool looping;
    uint32_t render;
  };
  const Case cases[] = {
      {stereo, 3000, 0, 100, false, 3100},   {stereo, 3000, 0, 100, true, 7000},
      {mono, 5000, 4000, 100, true, 12000},  {mono22, 5000, 0, 500, true, 12000},
      {stereo32, 4000, 10, 1001, false, 6000}, {mono22, 2050, 2000, 50, true, 9000},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < c.soundFrames * uint32_t(c.format.channels); ++i)
      samples.push_back(int16_t(int(i * 37 % 2001) - 1000));
    const std::vector<int16_t> heard = HeardOf(c.format, c.frames, c.at, samples, c.looping, c.render, false);
    EXPECT_EQ(heard, HeardOf(c.format, c.frames, c.at, samples, c.looping, c.render, true))
        << c.format.channels << " channels at " << c.format.rate << " Hz, sound at frame " << c.at;
    EXPECT_NE(heard, std::vector<int16_t>(heard.size(), 0));
  }
}

TEST_F(MixerTest, ABufferLeavesTheMixWhenDestroyed) {
  Playing({.channels = 2, .rate = 44100, .bits = 16}, {1000, 1000, 1000, 1000}, true);
  device.Render(1);
  buffers.clear();
  device.Render(1);
  EXPECT_EQ(heard, (std::vector<int16_t>{1000, 1000, 0, 0}));
}

}  // namespace
