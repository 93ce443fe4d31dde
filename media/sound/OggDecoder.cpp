/*
 * Adapts two byte sources, a buffer in memory and an open TFile, to libvorbisfile's callback
 * table, and turns the library's frame-sized output into reads and seeks of any byte count.
 * FromMemory and FromFile store the source in the decoder, then Open hands its pointer to
 * ov_open_callbacks, so the source lives as long as mFile, which the destructor clears before any
 * member is destroyed. Read hands out leftover bytes from mKept first, then whole frames through
 * ReadFrames, then splits one frame with ReadPartOfFrame and keeps the rest in mKept. Every seek
 * empties mKept, and a successful seek clears mFailed, so a failed stream can play again after a
 * seek.
 */
#include "media/sound/OggDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/text/Log.h"

namespace {

// libvorbisfile reads through these, with the C library's seek origins.
// There is no close: the decoder owns its source and frees it once, after
// the library is done with it.

size_t ReadMemory(void* into, size_t size, size_t count, void* source) {
  auto& memory = *static_cast<OggDecoder::MemorySource*>(source);
  // SeekMemory clamps position to [0, size] and reads never pass the end, so this subtraction
  // cannot wrap.
  const size_t left = memory.bytes.size() - size_t(memory.position);
  // Near the end only the remaining bytes are copied; at the end 0 is returned, which the library
  // takes as end of data.
  const size_t bytes = std::min(size * count, left);
  std::memcpy(into, memory.bytes.data() + memory.position, bytes);
  memory.position += int64_t(bytes);
  return bytes;
}

int SeekMemory(void* source, ogg_int64_t offset, int origin) {
  auto& memory = *static_cast<OggDecoder::MemorySource*>(source);
  const int64_t size = int64_t(memory.bytes.size());
  int64_t base = 0;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = memory.position; break;
    case SEEK_END: base = size; break;
    default: return -1;
  }
  // Cutting the offset to ±size first keeps base + offset from overflowing; e.g. size 100,
  // SEEK_CUR at 40 with a huge offset gives 40 + 100, which is then clamped to 100.
  if (offset > size || offset < -size) offset = offset < 0 ? -size : size;
  // A target outside the buffer lands on the nearer end, and the seek still reports success.
  memory.position = std::clamp<int64_t>(base + offset, 0, size);
  return 0;
}

long TellMemory(void* source) { return long(static_cast<OggDecoder::MemorySource*>(source)->position); }

// Whole elements only: a partial one at the end is read again next time.
size_t ReadFile(void* into, size_t size, size_t count, void* source) {
  auto* file = static_cast<TFile*>(source);
  if (size == 0) return 0;
  // TFile::Read takes an int32_t, so the request is capped at the most whole elements that fit;
  // e.g. size 4 caps at 2147483644 bytes.
  const size_t wanted = std::min<size_t>(size * count, size_t(std::numeric_limits<int32_t>::max()) / size * size);
  const int32_t got = std::max(file->Read(into, int32_t(wanted)), 0);
  const int32_t partial = int32_t(size_t(got) % size);
  // e.g. size 4 and 10 bytes read: the file steps back 2 bytes and 2 elements are reported.
  if (partial > 0) file->Seek(-partial, kSeekCurrent);
  return size_t(got) / size;
}

int SeekFile(void* source, ogg_int64_t offset, int origin) {
  auto* file = static_cast<TFile*>(source);
  // Offsets that do not fit TFile's int32_t are refused rather than truncated.
  if (offset > std::numeric_limits<int32_t>::max() || offset < std::numeric_limits<int32_t>::min()) return -1;
  switch (origin) {
    case SEEK_SET: file->Seek(int32_t(offset), kSeekStart); return 0;
    case SEEK_CUR: file->Seek(int32_t(offset), kSeekCurrent); return 0;
    case SEEK_END: file->Seek(int32_t(offset), kSeekEnd); return 0;
    default: return -1;
  }
}

long TellFile(void* source) { return long(static_cast<TFile*>(source)->Tell()); }

}  // namespace

std::unique_ptr<OggDecoder> OggDecoder::FromMemory(std::string bytes, const TString& name) {
  std::unique_ptr<OggDecoder> decoder(new OggDecoder);
  decoder->mMemory = std::make_unique<MemorySource>(MemorySource{std::move(bytes)});
  // No close callback is given, so the library never frees mMemory; the decoder's unique_ptr frees
  // it, along with the decoder itself if Open fails.
  if (!decoder->Open(decoder->mMemory.get(), ov_callbacks{ReadMemory, SeekMemory, nullptr, TellMemory}, name))
    return nullptr;
  return decoder;
}

std::unique_ptr<OggDecoder> OggDecoder::FromFile(std::unique_ptr<TFile> file, const TString& name) {
  std::unique_ptr<OggDecoder> decoder(new OggDecoder);
  decoder->mDisk = std::move(file);
  if (!decoder->Open(decoder->mDisk.get(), ov_callbacks{ReadFile, SeekFile, nullptr, TellFile}, name))
    return nullptr;
  return decoder;
}

bool OggDecoder::Open(void* source, ov_callbacks callbacks, const TString& name) {
  // On failure mOpen stays false, so the destructor does not call ov_clear on a handle that was
  // never set up.
  if (ov_open_callbacks(source, &mFile, nullptr, 0, callbacks) < 0) {
    LogPrintf("OGG file could not be opened: %s", name.CStr());
    return false;
  }
  mOpen = true;
  // Without stream info, channels and rate stay 0, and FrameBytes still counts one channel.
  if (const vorbis_info* info = ov_info(&mFile, -1)) {
    mChannels = info->channels;
    mRate = int32_t(std::clamp<long>(info->rate, 0, std::numeric_limits<int32_t>::max()));
  }
  // ov_time_total returns a negative code when it cannot tell the length; clamping makes Length 0
  // then.
  mLength = std::max(ov_time_total(&mFile, -1), 0.0);
  return true;
}

OggDecoder::~OggDecoder() {
  if (mOpen) ov_clear(&mFile);
}

// Two bytes per 16-bit sample per channel, e.g. stereo gives 4; at least one channel, so divisions
// by this are never by zero.
int32_t OggDecoder::FrameBytes() const { return 2 * std::max(mChannels, 1); }

// Asked for less than a frame, the library fails for good; so the bytes it
// is asked for are whole frames, and a frame cut at the end is split.
int32_t OggDecoder::Read(uint8_t* buffer, int32_t bytes) {
  int32_t done = TakeKept(buffer, bytes);
  // Rounds what is left down to whole frames: stereo, 11 bytes asked, nothing kept, gives 8 here.
  const int32_t frames = (bytes - done) / FrameBytes() * FrameBytes();
  const int32_t decoded = ReadFrames(buffer + done, frames);
  done += decoded;
  // Only when every whole frame arrived can there be a next frame to split; a short ReadFrames
  // means the end or an error. In the example, 3 more bytes come from the next frame and its last
  // byte goes to mKept.
  if (decoded == frames && done < bytes) done += ReadPartOfFrame(buffer + done, bytes - done);
  return done;
}

int32_t OggDecoder::TakeKept(uint8_t* buffer, int32_t bytes) {
  // Asked for less than is kept, the rest stays for the next read, and Read then asks ReadFrames
  // for zero bytes.
  const int32_t taken = std::min(int32_t(mKept.size()), bytes);
  std::memcpy(buffer, mKept.data(), size_t(taken));
  mKept.erase(0, size_t(taken));
  return taken;
}

int32_t OggDecoder::ReadFrames(uint8_t* buffer, int32_t bytes) {
  int32_t done = 0;
  int holes = 0;
  int section = 0;
  // Once mFailed is set, this and every later read return at once until a successful seek clears
  // it.
  while (done < bytes && !mFailed) {
    // The arguments ask for little-endian, 16-bit, signed samples; the section number is not used.
    const long got = ov_read(&mFile, reinterpret_cast<char*>(buffer + done), bytes - done, 0, 2, 1, &section);
    if (got > 0) {
      done += int32_t(got);
      holes = 0;
    } else if (got == 0) {
      // End of stream leaves mFailed false, so seeking back replays the sound.
      break;
    } else if (got != OV_HOLE || ++holes > kMaxHoles) {
      LogPrintf("OGG decoding failed (%ld): the sound ends here", got);
      mFailed = true;
    }
  }
  return done;
}

int32_t OggDecoder::ReadPartOfFrame(uint8_t* buffer, int32_t bytes) {
  // A whole frame is decoded into scratch space, since the library must be asked for at least one
  // frame.
  std::string frame(size_t(FrameBytes()), '\0');
  const int32_t got = ReadFrames(reinterpret_cast<uint8_t*>(frame.data()), FrameBytes());
  const int32_t taken = std::min(got, bytes);
  std::memcpy(buffer, frame.data(), size_t(taken));
  // e.g. stereo, 3 bytes wanted, 4 decoded: 1 byte is kept. If the stream ends inside the frame,
  // fewer bytes come back and nothing is kept.
  mKept = frame.substr(size_t(taken), size_t(got - taken));
  return taken;
}

bool OggDecoder::SeekPcm(int64_t frame) {
  // Kept bytes belong to the old position, so they are dropped even if the seek fails.
  mKept.clear();
  const bool sought = ov_pcm_seek(&mFile, frame) == 0;
  if (sought) mFailed = false;
  return sought;
}

bool OggDecoder::SeekTime(double seconds) {
  mKept.clear();
  const bool sought = ov_time_seek(&mFile, seconds) == 0;
  if (sought) mFailed = false;
  return sought;
}

bool OggDecoder::SeekByte(int64_t byte) {
  // Seeks to the frame that holds the byte, then decodes and drops the bytes before it, leaving
  // the rest of that frame in mKept; e.g. stereo, byte 10 gives frame 2 and 2 bytes skipped.
  if (byte < 0 || !SeekPcm(byte / FrameBytes())) return false;
  const int32_t into = int32_t(byte % FrameBytes());
  if (into == 0) return true;
  std::string skipped(size_t(into), '\0');
  // Fails if the stream ends or breaks inside that frame.
  return ReadPartOfFrame(reinterpret_cast<uint8_t*>(skipped.data()), into) == into;
}

// The library stands after the last frame decoded, so kept bytes are subtracted; after the example
// above, 3 × 4 − 2 = 10.
int64_t OggDecoder::TellByte() { return ov_pcm_tell(&mFile) * FrameBytes() - int64_t(mKept.size()); }
