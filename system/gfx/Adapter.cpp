/*
 * Holds the display hardware's state behind one mutex. That state is the configuration read from
 * SDL, the video memory reserved by surfaces, the registry of live video surfaces, and
 * per-operation queues of forced results. Surfaces call Track and Untrack so that
 * LoseVideoSurfaces and RestoreSurfacesOf can reach them. Devices take numbers from NumberDevice,
 * which RestoreSurfacesOf matches against each surface's owner. Operations ask TakeForced, which
 * skips the lock while nothing is queued.
 */
#include "system/gfx/Adapter.h"

#include <SDL.h>

#include <algorithm>

#include "system/gfx/Surface.h"
#include "system/window/SdlWindow.h"

namespace sys::gfx {
namespace {

// The sizes the game's display asks for.
constexpr DisplayMode kGameSizes[] = {{640, 480, 0}, {800, 600, 0}, {1024, 768, 0}};

// Two-byte formats report 15 or 16 bits; other formats report 8 at or below 8 bits and 32 above,
// so a 24-bit desktop reports 32.
uint32_t DesktopBits(uint32_t sdlFormat) {
  if (SDL_BYTESPERPIXEL(sdlFormat) == 2) return SDL_BITSPERPIXEL(sdlFormat) == 15 ? 15 : 16;
  return SDL_BITSPERPIXEL(sdlFormat) <= 8 ? 8 : 32;
}

}  // namespace

AdapterConfig Adapter::ConfigFromSdl() {
  AdapterConfig config;
  // Modes are listed before SDL is opened so they are returned even without a display: 3 sizes at
  // 2 depths give 6 modes.
  for (uint32_t bits : {16u, 32u}) {
    for (DisplayMode mode : kGameSizes) config.modes.push_back(DisplayMode{mode.width, mode.height, bits});
  }
  // With no SDL video no device is added here; the constructor then adds a default one.
  if (!OpenSdlVideo()) return config;
  AdapterDevice device;
  device.identifier.driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  device.identifier.description = "SDL display (" + device.identifier.driver + ")";
  config.devices.push_back(device);
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    config.desktop.width = mode.w;
    config.desktop.height = mode.h;
    config.desktop.bitCount = DesktopBits(mode.format);
    // 8 bits gives 1 << 8 = 256 colours; deeper desktops report -1.
    config.desktop.colors = config.desktop.bitCount > 8 ? -1 : 1 << config.desktop.bitCount;
    config.desktop.workArea = Rect{0, 0, mode.w, mode.h};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      // SDL gives a position and size, while this Rect takes edges: bounds at 0,40 of 1920 by 1000
      // become 0,40,1920,1040.
      config.desktop.workArea = Rect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    }
  }
  CloseSdlVideo();
  return config;
}

Adapter::Adapter(AdapterConfig config) : mConfig(std::move(config)) {
  if (mConfig.devices.empty()) mConfig.devices.push_back(AdapterDevice{});
}

Desktop Adapter::GetDesktop() const {
  std::lock_guard guard(mMutex);
  return mConfig.desktop;
}

void Adapter::SetDesktop(const Desktop& desktop) {
  std::lock_guard guard(mMutex);
  mConfig.desktop = desktop;
}

std::vector<AdapterDevice> Adapter::Devices() const {
  std::lock_guard guard(mMutex);
  return mConfig.devices;
}

std::vector<DisplayMode> Adapter::Modes() const {
  std::lock_guard guard(mMutex);
  return mConfig.modes;
}

void Adapter::Force(AdapterOperation operation, Result result) {
  std::lock_guard guard(mMutex);
  mForced[operation].push_back(result);
  // The count rises only after the result is queued, so a TakeForced that sees it nonzero finds
  // the entry under the lock.
  mForcedCount.fetch_add(1, std::memory_order_release);
}

Result Adapter::TakeForced(AdapterOperation operation) {
  // Most runs queue nothing, so this check avoids the mutex on every draw.
  if (mForcedCount.load(std::memory_order_acquire) == 0) return Result::Ok;
  std::lock_guard guard(mMutex);
  auto queue = mForced.find(operation);
  if (queue == mForced.end() || queue->second.empty()) return Result::Ok;
  Result result = queue->second.front();
  queue->second.pop_front();
  // Relaxed ordering suffices here because the mutex is held.
  mForcedCount.fetch_sub(1, std::memory_order_relaxed);
  return result;
}

void Adapter::LoseVideoSurfaces() {
  std::lock_guard guard(mMutex);
  for (Surface* surface : mVideoSurfaces) surface->Lose();
}

uint64_t Adapter::TotalVideoMemory() const {
  std::lock_guard guard(mMutex);
  return mConfig.videoMemory;
}

uint64_t Adapter::FreeVideoMemory() const {
  std::lock_guard guard(mMutex);
  return mConfig.videoMemory - mUsedVideoMemory;
}

bool Adapter::ReserveVideoMemory(uint64_t bytes) {
  std::lock_guard guard(mMutex);
  if (bytes > mConfig.videoMemory - mUsedVideoMemory) return false;
  mUsedVideoMemory += bytes;
  return true;
}

void Adapter::ReleaseVideoMemory(uint64_t bytes) {
  std::lock_guard guard(mMutex);
  // Releasing more than was reserved drops the used amount to zero instead of wrapping.
  mUsedVideoMemory -= std::min(bytes, mUsedVideoMemory);
}

void Adapter::Track(Surface* surface) {
  std::lock_guard guard(mMutex);
  mVideoSurfaces.push_back(surface);
}

void Adapter::Untrack(Surface* surface) {
  std::lock_guard guard(mMutex);
  std::erase(mVideoSurfaces, surface);
}

uint64_t Adapter::NumberDevice() {
  std::lock_guard guard(mMutex);
  // Pre-increment makes the first number 1, so 0 is never given.
  return ++mDevicesNumbered;
}

void Adapter::RestoreSurfacesOf(uint64_t owner) {
  std::lock_guard guard(mMutex);
  for (Surface* surface : mVideoSurfaces) {
    if (surface->mOwner != owner || !surface->Lost()) continue;
    // Pending drawing is finished before the surface's own mutex is taken, while the adapter's
    // mutex stays held throughout.
    surface->FinishPendingDrawing();
    std::lock_guard surfaceGuard(surface->mMutex);
    surface->FillWithGarbage();
  }
}

}  // namespace sys::gfx
