/*
 * Keeps the open state of one sound output and makes the sound buffers that its shared Mixer
 * plays. Open and Close wrap the OpenOutput and CloseOutput that a subclass supplies. A result
 * forced for Open or CreateBuffer is returned once and then cleared. The primary buffer is only a
 * flag: it holds no samples, and its format is only checked.
 */
#include "system/audio/AudioDevice.h"

#include <new>

#include "system/os/LayerLog.h"

namespace sys {
namespace {

bool IsValidFormat(const WaveFormat& format) {
  return format.bits == 16 && (format.channels == 1 || format.channels == 2) &&
         format.rate >= SoundBuffer::kMinRate && format.rate <= SoundBuffer::kMaxRate;
}

// Hands out a forced result once: the next call finds Ok, so one forced failure fails exactly one
// call.
AudioResult Take(AudioResult& forced) {
  AudioResult result = forced;
  forced = AudioResult::Ok;
  return result;
}

}  // namespace

AudioDevice::AudioDevice(uint32_t blockFrames) : mMixer(std::make_shared<Mixer>(blockFrames)) {}

AudioResult AudioDevice::Open() {
  // A repeated Open while open succeeds without reopening the output or consuming a forced result.
  if (mOpen) return AudioResult::Ok;
  AudioResult result = Take(mForcedOpen);
  if (result == AudioResult::Ok) result = OpenOutput();
  mOpen = result == AudioResult::Ok;
  return result;
}

void AudioDevice::Close() {
  if (!mOpen) return;
  CloseOutput();
  mOpen = false;
  // Clearing the flag means that after a reopen CreatePrimaryBuffer succeeds again, and
  // SetPrimaryFormat returns NoDevice until it does.
  mPrimaryMade = false;
}

AudioResult AudioDevice::GetCaps(AudioCaps& caps) const {
  if (!mOpen) return AudioResult::NoDevice;
  caps = AudioCaps{Mixer::kOutputRate, Mixer::kOutputChannels, 16};
  return AudioResult::Ok;
}

AudioResult AudioDevice::SetCooperativeLevel(CooperativeLevel) {
  return mOpen ? AudioResult::Ok : AudioResult::NoDevice;
}

AudioResult AudioDevice::CreatePrimaryBuffer() {
  if (!mOpen) return AudioResult::NoDevice;
  if (mPrimaryMade) return AudioResult::InvalidParam;
  mPrimaryMade = true;
  return AudioResult::Ok;
}

AudioResult AudioDevice::SetPrimaryFormat(const WaveFormat& format) {
  if (!mPrimaryMade) return AudioResult::NoDevice;
  return IsValidFormat(format) ? AudioResult::Ok : AudioResult::InvalidParam;
}

AudioResult AudioDevice::CreateBuffer(const WaveFormat& format, uint32_t bytes,
                                      std::unique_ptr<SoundBuffer>& out) {
  out.reset();
  if (!mOpen) return AudioResult::NoDevice;
  if (!IsValidFormat(format) || bytes < SoundBuffer::kMinBytes || bytes > SoundBuffer::kMaxBytes)
    return AudioResult::InvalidParam;
  // The forced result is taken only after the parameters pass, so an invalid call leaves it
  // queued.
  if (AudioResult forced = Take(mForcedCreate); forced != AudioResult::Ok) return forced;
  auto voice = std::make_shared<MixVoice>();
  voice->format = format;
  voice->bytes = bytes;
  // Integer division drops a trailing partial frame, so those bytes are never mixed.
  voice->frames = bytes / static_cast<uint32_t>(format.BlockAlign());
  Mixer::Tune(*voice);
  try {
    // Rounds up so that an odd byte count still fits in 16-bit samples: 5 bytes take 3 samples.
    voice->samples.resize((bytes + 1) / 2);
  } catch (const std::bad_alloc&) {
    WriteLog("A sound buffer of %u bytes could not be had", bytes);
    return AudioResult::OutOfMemory;
  }
  // The SoundBuffer adds the voice to the mixer as it is built, so the voice is mixed from here
  // until the buffer is destroyed.
  out = std::make_unique<SoundBuffer>(mMixer, std::move(voice));
  return AudioResult::Ok;
}

void AudioDevice::LoseAllBuffers() { mMixer->LoseAll(); }

}  // namespace sys
