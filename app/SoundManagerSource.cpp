/*
 * Holds one process-wide source; MakeSoundManager calls it when one is set, and otherwise builds a
 * plain TSoundManager.
 */
#include "app/SoundManagerSource.h"

#include "media/sound/TSoundManager.h"

namespace {

SoundManagerSource& InstalledSource() {
  static SoundManagerSource source;
  return source;
}

}  // namespace

void SetSoundManagerSource(SoundManagerSource source) { InstalledSource() = std::move(source); }

std::unique_ptr<TSoundManager> MakeSoundManager() {
  if (InstalledSource()) return InstalledSource()();
  return std::make_unique<TSoundManager>();
}
