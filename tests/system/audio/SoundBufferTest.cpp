/*
 * Tests the sound buffers a manual audio device makes: which formats and sizes it accepts, how a
 * new buffer starts, how lock regions wrap, how the play and write cursors move as the device
 * renders, and how buffers stop, loop, get lost and are restored. Each fixture test uses a device
 * that is opened in SetUp and whose stereo 16-bit mix is collected into `heard`. Per the cursor
 * test, the device's constructor argument is how many output frames one mix reads, so 441 frames
 * at 44100 Hz is 10 ms. Buffers are written through Lock and Unlock before Play, and are then
 * advanced only by Render.
 */
#include "system/audio/SoundBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "system/audio/ManualAudioDevice.h"

namespace {

using sys::AudioResult;
using sys::BufferRegion;
using sys::SoundBuffer;
using sys::WaveFormat;

// kStereo frames take 4 bytes and kMono22 frames take 2 bytes; at half the output rate, each
// kMono22 frame spans two output frames.
constexpr WaveFormat kStereo{.channels = 2, .rate = 44100, .bits = 16};
constexpr WaveFormat kMono22{.channels = 1, .rate = 22050, .bits = 16};

// An open manual device whose mix is kept.
class SoundBufferTest : public testing::Test {
 protected:
  void SetUp() override {
    // Opening has to come first, because a closed device refuses CreateBuffer with NoDevice.
    ASSERT_EQ(device.Open(), AudioResult::Ok);
    device.SetCaptureTap([this](const int16_t* samples, uint32_t frames) {
      // The mix is always stereo, so each rendered frame appends two samples.
      heard.insert(heard.end(), samples, samples + size_t{frames} * 2);
    });
  }

  std::unique_ptr<SoundBuffer> Make(const WaveFormat& format, uint32_t bytes) {
    std::unique_ptr<SoundBuffer> buffer;
    // EXPECT rather than ASSERT records a failure and still returns, so the pointer can come back
    // null.
    EXPECT_EQ(device.CreateBuffer(format, bytes, buffer), AudioResult::Ok);
    return buffer;
  }

  // Writes 16-bit samples from `offset` on through a lock.
  static void Write(SoundBuffer& buffer, uint32_t offset, const std::vector<int16_t>& samples) {
    BufferRegion region;
    ASSERT_EQ(buffer.Lock(offset, uint32_t(samples.size() * 2), region), AudioResult::Ok);
    std::memcpy(region.first, samples.data(), region.firstBytes);
    // A second region exists only when the lock runs past the buffer's end; its bytes continue the
    // samples right after the firstBytes copied into the first region.
    if (region.second)
      std::memcpy(region.second, reinterpret_cast<const uint8_t*>(samples.data()) + region.firstBytes,
                  region.secondBytes);
    ASSERT_EQ(buffer.Unlock(region), AudioResult::Ok);
  }

  sys::ManualAudioDevice device{441};
  std::vector<int16_t> heard;
};

TEST_F(SoundBufferTest, ABufferIsMadeOnlyForFormatsAndSizesTheMixerPlays) {
  struct Case {
    WaveFormat format;
    uint32_t bytes;
    AudioResult result;
  };
  // Three bytes is not a whole 4-byte stereo frame. The remaining cases are just over kMaxBytes, 3
  // or 0 channels, 8 bits, and rates of 0 or 200001 Hz, and each is refused.
  const Case cases[] = {
      {kStereo, 4, AudioResult::Ok},
      {kStereo, 3, AudioResult::InvalidParam},
      {kStereo, SoundBuffer::kMaxBytes + 1, AudioResult::InvalidParam},
      {{.channels = 3, .rate = 44100, .bits = 16}, 4800, AudioResult::InvalidParam},
      {{.channels = 0, .rate = 44100, .bits = 16}, 4800, AudioResult::InvalidParam},
      {{.channels = 2, .rate = 44100, .bits = 8}, 4800, AudioResult::InvalidParam},
      {{.channels = 1, .rate = 0, .bits = 16}, 4800, AudioResult::InvalidParam},
      {{.channels = 1, .rate = 200001, .bits = 16}, 4800, AudioResult::InvalidParam},
  };
  for (const Case& c : cases) {
    std::unique_ptr<SoundBuffer> buffer;
    EXPECT_EQ(device.CreateBuffer(c.format, c.bytes, buffer), c.result)
        << c.format.channels << " channels, " << c.format.rate << " Hz, " << c.bytes << " bytes";
    // An out buffer is handed back exactly when the result is Ok.
    EXPECT_EQ(buffer != nullptr, c.result == AudioResult::Ok);
  }
}

TEST_F(SoundBufferTest, AClosedDeviceMakesNoBuffersAndForcedResultsComeOnce) {
  std::unique_ptr<SoundBuffer> buffer;
  // A forced result applies to the next call only, so the following CreateBuffer succeeds again.
  device.ForceCreateResult(AudioResult::OutOfMemory);
  EXPECT_EQ(device.CreateBuffer(kStereo, 64, buffer), AudioResult::OutOfMemory);
  EXPECT_EQ(device.CreateBuffer(kStereo, 64, buffer), AudioResult::Ok);
  device.Close();
  EXPECT_EQ(device.CreateBuffer(kStereo, 64, buffer), AudioResult::NoDevice);
  device.ForceOpenResult(AudioResult::Refused);
  EXPECT_EQ(device.Open(), AudioResult::Refused);
  EXPECT_EQ(device.Open(), AudioResult::Ok);
}

TEST_F(SoundBufferTest, ANewBufferIsSilentStoppedAtTheStartAndAtFullVolume) {
  auto buffer = Make(kStereo, 4000);
  BufferRegion region;
  ASSERT_EQ(buffer->Lock(0, 4000, region), AudioResult::Ok);
  EXPECT_EQ(std::vector<uint8_t>(region.first, region.first + 4000), std::vector<uint8_t>(4000, 0));
  buffer->Unlock(region);
  // The cursors are preset to 1 so that GetCursors visibly writes the zeros. Status 0 means
  // neither playing nor looping, and volume 0 is full.
  uint32_t play = 1;
  uint32_t write = 1;
  buffer->GetCursors(play, write);
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(write, 0u);
  EXPECT_EQ(buffer->GetStatus(), 0u);
  EXPECT_EQ(buffer->GetVolume(), 0);
}

TEST_F(SoundBufferTest, TheWriteCursorLeadsByWhatTheNextMixReadsAtMost50Milliseconds) {
  auto fast = Make(kStereo, 88200);
  auto slow = Make(kMono22, 44100);
  sys::ManualAudioDevice coarse(4096);
  ASSERT_EQ(coarse.Open(), AudioResult::Ok);
  std::unique_ptr<SoundBuffer> capped;
  ASSERT_EQ(coarse.CreateBuffer(kStereo, 88200, capped), AudioResult::Ok);
  for (SoundBuffer* buffer : {fast.get(), slow.get()}) buffer->Play(true);
  capped->Play(true);
  // The fixture device renders 441 frames (10 ms at 44100 Hz), and the coarse device does the
  // same, but its next mix would read 4096 frames.
  device.Render(441);
  coarse.Render(441);

  uint32_t play = 0;
  uint32_t write = 0;
  fast->GetCursors(play, write);
  // The stereo 44100 buffer moved 441 frames of 4 bytes, and its write cursor leads by one more
  // mix of 441 frames.
  EXPECT_EQ(play, 441u * 4);
  EXPECT_EQ(write, play + 441 * 4);
  slow->GetCursors(play, write);
  EXPECT_EQ(play, 440u);  // 220.5 frames of 2 bytes: the frame half played is the next to mix
  // The write cursor leads by 221 frames, which is the 220.5 frames the next mix reads, rounded
  // up.
  EXPECT_EQ(write, play + 221 * 2);
  capped->GetCursors(play, write);
  // The cap is 50 ms: 2205 frames at 44100 Hz, or 8820 bytes, instead of the 4096 frames the
  // coarse mix reads.
  EXPECT_EQ(write, play + 2205 * 4) << "4096 frames would be 93 ms";
  fast->Stop();
  fast->GetCursors(play, write);
  EXPECT_EQ(write, play) << "stopped";
}

TEST_F(SoundBufferTest, ALockPastTheEndWrapsToTheStart) {
  auto buffer = Make(kStereo, 16);
  BufferRegion region;
  // In a 16-byte buffer, 8 bytes from offset 12 split into bytes 12–15 and then bytes 0–3 from the
  // start.
  ASSERT_EQ(buffer->Lock(12, 8, region), AudioResult::Ok);
  EXPECT_EQ(region.firstBytes, 4u);
  EXPECT_EQ(region.secondBytes, 4u);
  BufferRegion second;
  EXPECT_EQ(buffer->Lock(0, 4, second), AudioResult::InvalidParam) << "one lock at a time";
  std::memcpy(region.first, std::vector<int16_t>{5, 6}.data(), 4);
  std::memcpy(region.second, std::vector<int16_t>{1, 2}.data(), 4);
  ASSERT_EQ(buffer->Unlock(region), AudioResult::Ok);
  buffer->Play(false);
  device.Render(4);
  // Frame 0 holds {1,2} from the wrapped part and frame 3 holds {5,6}; the frames between stay
  // silent.
  EXPECT_EQ(heard, (std::vector<int16_t>{1, 2, 0, 0, 0, 0, 5, 6}));
  // An offset equal to the size is refused, and so is a length of 17 bytes, one past the 16-byte
  // size.
  EXPECT_EQ(buffer->Lock(16, 4, region), AudioResult::InvalidParam);
  EXPECT_EQ(buffer->Lock(0, 17, region), AudioResult::InvalidParam);
}

TEST_F(SoundBufferTest, PlayedOnceABufferStopsAtItsEndBackAtTheStart) {
  auto buffer = Make(kStereo, 16);
  Write(*buffer, 0, {1, 2, 3, 4, 5, 6, 7, 8});
  buffer->Play(false);
  device.Render(6);
  // Four frames of sound play, then two output frames of silence follow once the buffer has
  // stopped.
  EXPECT_EQ(heard, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}));
  EXPECT_EQ(buffer->GetStatus(), 0u);
  uint32_t play = 1;
  uint32_t write = 1;
  buffer->GetCursors(play, write);
  EXPECT_EQ(play, 0u);
}

TEST_F(SoundBufferTest, ALoopingBufferGoesRoundAndStopKeepsItsPlace) {
  auto buffer = Make(kStereo, 8);
  Write(*buffer, 0, {1, 2, 3, 4});
  buffer->Play(true);
  EXPECT_EQ(buffer->GetStatus(), uint32_t(sys::kBufferPlaying | sys::kBufferLooping));
  // The 8-byte buffer holds 2 frames, so 3 rendered frames play frames 0, 1, 0. Stop keeps the
  // place at frame 1, so after 2 silent frames, Play resumes with {3,4}.
  device.Render(3);
  buffer->Stop();
  device.Render(2);
  buffer->Play(true);
  device.Render(1);
  EXPECT_EQ(heard, (std::vector<int16_t>{1, 2, 3, 4, 1, 2, 0, 0, 0, 0, 3, 4}));
}

TEST_F(SoundBufferTest, ALostBufferRefusesLockAndPlayUntilRestoredZeroed) {
  auto buffer = Make(kStereo, 8);
  Write(*buffer, 0, {1, 2, 3, 4});
  buffer->Play(true);
  device.LoseAllBuffers();
  // Loss clears the playing and looping flags, leaving only kBufferLost.
  EXPECT_EQ(buffer->GetStatus(), uint32_t(sys::kBufferLost));
  BufferRegion region;
  EXPECT_EQ(buffer->Lock(0, 8, region), AudioResult::BufferLost);
  EXPECT_EQ(buffer->Play(true), AudioResult::BufferLost);
  EXPECT_EQ(buffer->SetVolume(-100), AudioResult::BufferLost);
  EXPECT_EQ(buffer->Restore(), AudioResult::Ok);
  EXPECT_EQ(buffer->GetStatus(), 0u);
  ASSERT_EQ(buffer->Lock(0, 8, region), AudioResult::Ok);
  // Restore brings the buffer back zeroed, not with the {1,2,3,4} written before the loss.
  EXPECT_EQ(std::vector<uint8_t>(region.first, region.first + 8), std::vector<uint8_t>(8, 0));
  buffer->Unlock(region);
}

TEST_F(SoundBufferTest, ABufferLostWhileLockedKeepsItsZeroes) {
  auto buffer = Make(kStereo, 8);
  BufferRegion region;
  ASSERT_EQ(buffer->Lock(0, 8, region), AudioResult::Ok);
  std::memset(region.first, 1, 8);
  device.LoseAllBuffers();
  // Bytes written under a lock that was held across a loss are dropped, so the buffer later plays
  // 2 silent frames (4 samples).
  EXPECT_EQ(buffer->Unlock(region), AudioResult::BufferLost);
  buffer->Restore();
  buffer->Play(false);
  device.Render(2);
  EXPECT_EQ(heard, std::vector<int16_t>(4, 0));
}

TEST_F(SoundBufferTest, VolumeIsHundredthsOfADecibelFromSilentToFull) {
  auto buffer = Make(kStereo, 8);
  Write(*buffer, 0, {20000, -20000, 20000, -20000});
  struct Case {
    int32_t volume;
    int16_t left;
  };
  // gain 10^(volume / 2000)
  for (const Case& c : {Case{0, 20000}, Case{-600, 10024}, Case{-2000, 2000}, Case{-10000, 0}}) {
    heard.clear();
    ASSERT_EQ(buffer->SetVolume(c.volume), AudioResult::Ok);
    buffer->Play(false);
    device.Render(2);
    EXPECT_EQ(heard[0], c.left) << c.volume;
    EXPECT_EQ(heard[1], -c.left) << c.volume;
  }
  EXPECT_EQ(buffer->SetVolume(1), AudioResult::InvalidParam);
  EXPECT_EQ(buffer->SetVolume(-10001), AudioResult::InvalidParam);
  // The refused values 1 and -10001 leave the last accepted volume in place.
  EXPECT_EQ(buffer->GetVolume(), -10000);
}

TEST_F(SoundBufferTest, ASilentBufferStillMovesOn) {
  auto buffer = Make(kStereo, 8);
  buffer->SetVolume(sys::kVolumeSilent);
  buffer->Play(false);
  device.Render(1);
  uint32_t play = 0;
  uint32_t write = 0;
  buffer->GetCursors(play, write);
  // Even at kVolumeSilent, the play cursor advances one 4-byte frame per output frame.
  EXPECT_EQ(play, 4u);
  device.Render(1);
  EXPECT_EQ(buffer->GetStatus(), 0u) << "played to its end";
}

// Unlock writes back only the pages whose bytes changed: whatever a lock
// changes, silence over sound and over silence alike, the buffer then holds
// every byte written, pages and wrap-around notwithstanding.
TEST_F(SoundBufferTest, EveryByteWrittenThroughALockIsKeptAcrossPages) {
  // The buffer is six whole 4096-byte pages plus a partial page of 1000 bytes. The cases cross
  // page edges, zero whole pages, write silence over sound, and wrap past the end.
  constexpr uint32_t kBytes = 6 * 4096 + 1000;
  struct Case {
    uint32_t offset;
    uint32_t bytes;
    uint8_t value;  // 0: silence
  };
  const Case cases[] = {
      {4000, 300, 7},         {4090, 8, 0},        {0, 4096, 0},        {4100, 9000, 9}, {8000, 200, 9},
      {kBytes - 100, 300, 5}, {kBytes - 8, 16, 0}, {4096, 3 * 4096, 0}, {0, kBytes, 3},  {0, kBytes, 0},
  };
  auto buffer = Make(kStereo, kBytes);
  std::vector<uint8_t> expected(kBytes, 0);
  for (const Case& c : cases) {
    BufferRegion region;
    ASSERT_EQ(buffer->Lock(c.offset, c.bytes, region), AudioResult::Ok);
    std::memset(region.first, c.value, region.firstBytes);
    if (region.second) std::memset(region.second, c.value, region.secondBytes);
    ASSERT_EQ(buffer->Unlock(region), AudioResult::Ok);
    // The modulo mirrors the lock's wrap-around. For example, kBytes - 100 plus 300 bytes sets the
    // last 100 bytes and the first 200.
    for (uint32_t i = 0; i < c.bytes; ++i) expected[(c.offset + i) % kBytes] = c.value;

    // After every case the whole buffer is read back, so a page that was not written back shows up
    // at once.
    ASSERT_EQ(buffer->Lock(0, kBytes, region), AudioResult::Ok);
    EXPECT_EQ(std::vector<uint8_t>(region.first, region.first + kBytes), expected)
        << c.bytes << " bytes of " << int(c.value) << " from " << c.offset;
    ASSERT_EQ(buffer->Unlock(region), AudioResult::Ok);
  }
}

TEST_F(SoundBufferTest, NotificationPositionsAreKeptWhenInsideTheBuffer) {
  auto buffer = Make(kStereo, 16);
  const uint32_t positions[] = {0, 8};
  EXPECT_EQ(buffer->SetNotificationPositions(positions), AudioResult::Ok);
  EXPECT_EQ(buffer->NotificationPositions(), (std::vector<uint32_t>{0, 8}));
  const uint32_t outside[] = {16};
  // An offset equal to the 16-byte size lies outside the buffer and is refused.
  EXPECT_EQ(buffer->SetNotificationPositions(outside), AudioResult::InvalidParam);
}

}  // namespace
