#pragma once

#include <functional>
#include <memory>

class TSoundManager;

// Where the platform's sound manager comes from: one over SDL's audio output,
// unless a source is installed (tools and tests install one over a device
// whose mix they render and hear themselves). An empty source goes back to
// SDL.
using SoundManagerSource = std::function<std::unique_ptr<TSoundManager>()>;

void SetSoundManagerSource(SoundManagerSource source);
std::unique_ptr<TSoundManager> MakeSoundManager();
