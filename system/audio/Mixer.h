#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "system/audio/AudioTypes.h"
#include "system/os/ZeroedMemory.h"

namespace sys {

// One buffer as the mixer sees it. Every field is guarded by the mixer's
// mutex.
struct MixVoice {
  WaveFormat format;
  // The buffer's bytes, zero at creation without being written.
  std::vector<int16_t, ZeroedAllocator<int16_t>> samples;
  uint32_t bytes = 0;
  // From here on the bytes have held silence since the buffer was made and
  // are neither read nor written, so that their pages are never had from the
  // system: a short sound played once fills only the start of its buffer.
  uint32_t soundEnd = 0;
  uint32_t frames = 0;           // whole frames in the buffer
  uint64_t position = 0;         // in frames, 32.32 fixed point: the next frame to mix
  uint64_t step = 0;             // frames advanced per output frame, 32.32 fixed point
  int32_t volume = kVolumeFull;  // hundredths of a decibel
  int32_t gain = 0;              // 16.16 fixed point, from the volume
  bool playing = false;
  bool looping = false;
  bool lost = false;

  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(samples.data()); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(samples.data()); }
  // The frames up to the sound's end, a frame it ends inside included.
  uint32_t SoundFrames() const {
    const auto align = static_cast<uint32_t>(format.BlockAlign());
    return std::min(frames, (soundEnd + align - 1) / align);
  }
  uint32_t PlayCursor() const { return static_cast<uint32_t>(position >> 32) * format.BlockAlign(); }
};

// The program's software mixer: sums every playing buffer into 16-bit stereo
// at the output rate. Equal rates copy samples exactly; other rates are
// linearly interpolated; a mono buffer goes to both channels; sums are 32-bit
// and saturate to 16 bits. It takes only its own mutex, briefly, so whatever
// locks the callers hold it never waits on them.
class Mixer {
 public:
  static constexpr int32_t kOutputRate = 44100;
  static constexpr int32_t kOutputChannels = 2;
  // The most a write cursor leads its play cursor.
  static constexpr int32_t kMaxLeadMilliseconds = 50;

  explicit Mixer(uint32_t blockFrames) : mBlockFrames(blockFrames) {}

  std::mutex& Mutex() { return mMutex; }

  void Add(const std::shared_ptr<MixVoice>& voice);
  void Remove(const MixVoice* voice);
  // Output frames mixed per block: what one mix reads ahead.
  void SetBlockFrames(uint32_t frames);
  // Every voice loses its memory and stops.
  void LoseAll();

  // Mixes the next frames into `out` (interleaved stereo) and advances every
  // playing buffer.
  void Mix(int16_t* out, uint32_t frames);

  // Under the mutex: the bytes of the voice the next mix reads, at most
  // kMaxLeadMilliseconds of it; 0 while it is stopped.
  uint32_t WriteLead(const MixVoice& voice) const;
  // Under the mutex: the playback step and gain for the voice's format and volume.
  static void Tune(MixVoice& voice);

  // Under the mutex: room for the bytes a buffer's lock hands out, and its
  // return once the buffer is unlocked. A buffer holds it only while locked,
  // and the mixer keeps what is returned for the next lock: one for each
  // lock held at once, where every buffer kept its own before, and with no
  // memory had from the system again at each refill of a streaming buffer.
  std::vector<uint8_t> TakeStaging();
  void ReturnStaging(std::vector<uint8_t> staging);

 private:
  void MixVoiceInto(MixVoice& voice, int32_t* sums, uint32_t frames);

  std::mutex mMutex;
  uint32_t mBlockFrames;
  std::vector<std::shared_ptr<MixVoice>> mVoices;
  std::vector<int32_t> mSums;
  std::vector<std::vector<uint8_t>> mStagings;
};

}  // namespace sys
