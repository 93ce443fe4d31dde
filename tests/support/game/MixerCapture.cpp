#include "tests/support/game/MixerCapture.h"

#include <algorithm>
#include <memory>

#include "app/SoundManagerSource.h"
#include "media/sound/TSoundManager.h"
#include "system/audio/ManualAudioDevice.h"
#include "tests/support/SteppedSoundWait.h"
#include "tests/support/game/GameDriver.h"

namespace {

// The mix is rendered in blocks this long, the sound thread running after
// each: a real output asks for its blocks about as often.
constexpr uint32_t kBlockMilliseconds = 10;
constexpr uint32_t kBlockFrames = MixerCapture::kRate / 1000 * kBlockMilliseconds;

}  // namespace

MixerCapture::MixerCapture() {
  SetSoundManagerSource([this] {
    auto device = std::make_unique<sys::ManualAudioDevice>(kBlockFrames);
    auto wait = std::make_unique<SteppedSoundWait>();
    mDevice = device.get();
    mWait = wait.get();
    mDevice->SetCaptureTap([this](const int16_t* samples, uint32_t frames) {
      mSamples.insert(mSamples.end(), samples, samples + size_t{frames} * 2);
    });
    return std::make_unique<TSoundManager>(std::move(device), std::move(wait));
  });
}

MixerCapture::~MixerCapture() { SetSoundManagerSource(nullptr); }

void MixerCapture::Follow(GameDriver& driver) {
  driver.SetTimeListener([this](uint32_t milliseconds) { Hear(milliseconds); });
}

// A sound thread that does not come back (no manager was made, or it never
// started) is not waited for again.
void MixerCapture::Hear(uint32_t milliseconds) {
  if (!mDevice) return;
  mHeardMilliseconds += milliseconds;
  const uint64_t due = mHeardMilliseconds * kRate / 1000;
  while (mRenderedFrames < due) {
    const auto frames = uint32_t(std::min<uint64_t>(kBlockFrames, due - mRenderedFrames));
    mDevice->Render(frames);
    mRenderedFrames += frames;
    if (mWait && !mWait->Step()) mWait = nullptr;
  }
}
