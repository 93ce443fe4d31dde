/*
 * Feeds a sound stream from a TSoundData, either by copying its decoded PCM or by reading its
 * shared decoder, and keeps its own byte position in mPosition. Read calls ReadOnce until the
 * buffer is full and starts over at the end when looping. With a decoder, positions below the kept
 * opening are served from that copy, and the first decoder read from position 0 is handed to the
 * sound to keep. The decoder is shared, so each read first seeks it back to this instance's
 * position if another instance moved it.
 */
#include "media/sound/TMemSpooler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/sound/TSoundData.h"

bool TMemSpooler::Read(int32_t bytes, uint8_t* buffer, int32_t& got, bool loop) {
  bytes = std::max(bytes, 0);
  // The buffer is zeroed first, so any part not read plays as silence.
  std::memset(buffer, 0, size_t(bytes));
  got = 0;
  // If a pass from the start ends without a single byte, the source is empty, and the rest is
  // reported as silence instead of looping for ever.
  bool heardSinceStart = true;
  while (got < bytes) {
    bool ended = false;
    const int32_t read = ReadOnce(buffer + got, bytes - got, ended);
    got += read;
    if (read > 0) heardSinceStart = true;
    if (!ended) continue;
    if (!loop) return false;
    if (!heardSinceStart) {
      got = bytes;
      return true;
    }
    StartOver();
    heardSinceStart = false;
  }
  return true;
}

int32_t TMemSpooler::ReadOnce(uint8_t* buffer, int32_t bytes, bool& ended) {
  OggDecoder* decoder = mData.Decoder();
  if (!decoder) {
    // Clamped to 0, so a position past the PCM copies nothing.
    const int64_t left = std::max<int64_t>(mData.PcmBytes() - mPosition, 0);
    const int32_t read = int32_t(std::min<int64_t>(bytes, left));
    std::memcpy(buffer, mData.Pcm() + mPosition, size_t(read));
    mPosition += read;
    ended = mPosition >= mData.PcmBytes();
    return read;
  }
  const std::vector<uint8_t>& opening = mData.Opening();
  if (mPosition < static_cast<int64_t>(opening.size())) return ReadOpening(opening, buffer, bytes);
  // TellByte counts kept bytes, so even a position inside a frame compares exactly.
  if (decoder->TellByte() != mPosition) decoder->SeekByte(mPosition);
  const int32_t read = decoder->Read(buffer, bytes);
  // Only a read from the very start is passed to KeepOpening.
  if (mPosition == 0 && read > 0) mData.KeepOpening(buffer, read);
  mPosition = decoder->TellByte();
  // A short read means the decoder reached its end or failed.
  ended = read < bytes;
  return read;
}

// What lies beyond the opening is read from the decoder on the next read.
int32_t TMemSpooler::ReadOpening(const std::vector<uint8_t>& opening, uint8_t* buffer, int32_t bytes) {
  const int32_t read = int32_t(std::min<int64_t>(bytes, int64_t(opening.size()) - mPosition));
  std::memcpy(buffer, opening.data() + mPosition, size_t(read));
  mPosition += read;
  return read;
}

void TMemSpooler::StartOver() {
  if (OggDecoder* decoder = mData.Decoder()) decoder->SeekPcm(0);
  mPosition = 0;
}

void TMemSpooler::SeekTime(float seconds) {
  if (OggDecoder* decoder = mData.Decoder()) {
    decoder->SeekTime(seconds);
    mPosition = decoder->TellByte();
    return;
  }
  const int64_t frameBytes = int64_t{2} * mData.Channels();
  // Bytes are 2 × rate × seconds × channels, e.g. 44100 Hz stereo at 1.5 s gives 264600; clamped
  // to the PCM, then rounded down to a 4-byte frame.
  const double byte = std::trunc(2.0 * mData.Rate() * double(seconds) * mData.Channels());
  const int64_t position = int64_t(std::clamp(byte, 0.0, double(mData.PcmBytes())));
  mPosition = frameBytes > 0 ? position / frameBytes * frameBytes : 0;
}

void TMemSpooler::Rewind() {
  // Only a decoder-backed source resets here; a PCM source keeps its position.
  if (mData.Decoder()) StartOver();
}
