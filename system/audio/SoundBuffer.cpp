#include "system/audio/SoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "system/os/BigBlocks.h"

namespace sys {
namespace {

// Appends the voice's bytes [from, from + count) to `staging`; those past
// the sound's end are silence, staged without being read.
void Stage(const MixVoice& voice, uint32_t from, uint32_t count, std::vector<uint8_t>& staging) {
  const uint32_t sounding = from < voice.soundEnd ? std::min(count, voice.soundEnd - from) : 0;
  const uint8_t* bytes = voice.Bytes() + from;
  staging.insert(staging.end(), bytes, bytes + sounding);
  staging.resize(staging.size() + (count - sounding));
}

// The length of the piece of a write of `count` bytes from `at` that lies
// in one page of the voice.
uint32_t PieceAt(const MixVoice& voice, uint32_t at, uint32_t count) {
  static const uintptr_t page = PageBytes();
  const uintptr_t inPage = page - (reinterpret_cast<uintptr_t>(voice.Bytes() + at) & (page - 1));
  return static_cast<uint32_t>(std::min<uintptr_t>(count, inPage));
}

// Whether the piece changes the voice: up to the sound's end, what it
// holds; past it, silence, which is not read.
bool Changes(const MixVoice& voice, uint32_t at, const uint8_t* from, uint32_t piece) {
  static const std::vector<uint8_t> silence(PageBytes(), 0);
  const uint8_t* held = at < voice.soundEnd ? voice.Bytes() + at : silence.data();
  return std::memcmp(held, from, piece) != 0;
}

// Writes `count` staged bytes into the voice from `at` on, from the first
// page of the voice they change to the last, passing over the pages they
// would leave as they are around them: up to the sound's end those that
// already hold them, past it those they leave silent, unread. A stream
// writes silence after a short sound's end into every buffer it plays once:
// those pages are never had from the system. A write past the sound's end
// moves the end past it. The pages it changes are had at once: a new buffer
// has none, and the half of a second of music that a stream's start writes
// trapped into the system page by page, on the frame that started it.
void WriteBack(MixVoice& voice, uint32_t at, const uint8_t* from, uint32_t count) {
  uint32_t firstChanged = count, changedEnd = 0;
  for (uint32_t done = 0; done < count;) {
    const uint32_t piece = PieceAt(voice, at + done, count - done);
    if (Changes(voice, at + done, from + done, piece)) {
      firstChanged = std::min(firstChanged, done);
      changedEnd = done + piece;
    }
    done += piece;
  }
  if (firstChanged >= changedEnd) return;
  uint8_t* to = voice.Bytes() + at + firstChanged;
  ReadyPagesForWriting(to, changedEnd - firstChanged);
  std::memcpy(to, from + firstChanged, changedEnd - firstChanged);
  voice.soundEnd = std::max(voice.soundEnd, at + changedEnd);
}

}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<MixVoice> voice)
    : mMixer(std::move(mixer)), mVoice(std::move(voice)), mFormat(mVoice->format), mBytes(mVoice->bytes) {
  mMixer->Add(mVoice);
}

SoundBuffer::~SoundBuffer() { mMixer->Remove(mVoice.get()); }

AudioResult SoundBuffer::SetNotificationPositions(std::span<const uint32_t> positions) {
  for (uint32_t position : positions)
    if (position >= mBytes) return AudioResult::InvalidParam;
  mNotifications.assign(positions.begin(), positions.end());
  return AudioResult::Ok;
}

AudioResult SoundBuffer::GetCursors(uint32_t& play, uint32_t& write) {
  std::lock_guard lock(mMixer->Mutex());
  play = mVoice->PlayCursor();
  write = static_cast<uint32_t>((uint64_t{play} + mMixer->WriteLead(*mVoice)) % mBytes);
  return AudioResult::Ok;
}

AudioResult SoundBuffer::Lock(uint32_t offset, uint32_t bytes, BufferRegion& region) {
  region = BufferRegion{};
  if (mLocked || offset >= mBytes || bytes == 0 || bytes > mBytes) return AudioResult::InvalidParam;
  std::lock_guard lock(mMixer->Mutex());
  if (mVoice->lost) return AudioResult::BufferLost;
  const uint32_t firstBytes = std::min(bytes, mBytes - offset);
  mStaging = mMixer->TakeStaging();
  mStaging.reserve(bytes);
  Stage(*mVoice, offset, firstBytes, mStaging);
  Stage(*mVoice, 0, bytes - firstBytes, mStaging);
  region.first = mStaging.data();
  region.firstBytes = firstBytes;
  if (bytes > firstBytes) {
    region.second = mStaging.data() + firstBytes;
    region.secondBytes = bytes - firstBytes;
  }
  mLocked = true;
  mLockOffset = offset;
  mLockBytes = bytes;
  return AudioResult::Ok;
}

// Only what the lock handed out goes back; a buffer lost meanwhile keeps its
// zeroes. The staging goes back to the mixer with the lock.
AudioResult SoundBuffer::Unlock(const BufferRegion& region) {
  if (!mLocked || region.first != mStaging.data()) return AudioResult::InvalidParam;
  mLocked = false;
  const uint32_t firstBytes = std::min(mLockBytes, mBytes - mLockOffset);
  const uint32_t written = std::min(region.firstBytes, firstBytes);
  const uint32_t wrapped = std::min(region.secondBytes, mLockBytes - firstBytes);
  std::lock_guard lock(mMixer->Mutex());
  const bool lost = mVoice->lost;
  if (!lost) {
    WriteBack(*mVoice, mLockOffset, mStaging.data(), written);
    WriteBack(*mVoice, 0, mStaging.data() + firstBytes, wrapped);
  }
  mMixer->ReturnStaging(std::move(mStaging));
  return lost ? AudioResult::BufferLost : AudioResult::Ok;
}

AudioResult SoundBuffer::Play(bool looping) {
  std::lock_guard lock(mMixer->Mutex());
  if (mVoice->lost) return AudioResult::BufferLost;
  mVoice->playing = true;
  mVoice->looping = looping;
  return AudioResult::Ok;
}

AudioResult SoundBuffer::Stop() {
  std::lock_guard lock(mMixer->Mutex());
  mVoice->playing = false;
  return AudioResult::Ok;
}

AudioResult SoundBuffer::SetVolume(int32_t volume) {
  if (volume < kVolumeSilent || volume > kVolumeFull) return AudioResult::InvalidParam;
  std::lock_guard lock(mMixer->Mutex());
  if (mVoice->lost) return AudioResult::BufferLost;
  mVoice->volume = volume;
  Mixer::Tune(*mVoice);
  return AudioResult::Ok;
}

int32_t SoundBuffer::GetVolume() {
  std::lock_guard lock(mMixer->Mutex());
  return mVoice->volume;
}

uint32_t SoundBuffer::GetStatus() {
  std::lock_guard lock(mMixer->Mutex());
  uint32_t status = 0;
  if (mVoice->playing) status |= kBufferPlaying;
  if (mVoice->playing && mVoice->looping) status |= kBufferLooping;
  if (mVoice->lost) status |= kBufferLost;
  return status;
}

AudioResult SoundBuffer::Restore() {
  std::lock_guard lock(mMixer->Mutex());
  if (!mVoice->lost) return AudioResult::Ok;
  std::fill_n(mVoice->Bytes(), mVoice->soundEnd, uint8_t{0});
  mVoice->lost = false;
  return AudioResult::Ok;
}

}  // namespace sys
