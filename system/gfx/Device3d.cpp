/*
 * Implements the 3D device: most calls first take any result the adapter has forced for that
 * operation, then check their arguments, lock the surfaces they touch through scoped RenderingLock
 * objects, and pass the work to the geometry pipeline and its banded rasterizer. Draws are
 * accepted only between BeginScene and EndScene. Recorded rasterizer work is completed by Finish,
 * which runs from EndScene, Clear and the destructor, and which unmarks the surfaces that Hold
 * marked and kept alive. mPendingMutex guards the rasterizer and mHeld, and both Draw and Finish
 * take it.
 */
#include "system/gfx/Device3d.h"

#include <algorithm>
#include <cmath>

#include "system/gfx/LockedViews.h"
#include "system/gfx/PixelCopy.h"
#include "system/gfx/raster/PixelMath.h"

namespace sys::gfx {
namespace {

// A surface locked for rendering while the object lives.
class RenderingLock {
 public:
  RenderingLock() = default;
  RenderingLock(const RenderingLock&) = delete;
  RenderingLock& operator=(const RenderingLock&) = delete;
  // Unlocks only a surface whose Take succeeded, so a failed or skipped Take leaves nothing to
  // undo; copying is deleted so each lock is released once.
  ~RenderingLock() {
    if (mSurface) mSurface->Unlock();
  }

  // Ok without a surface: nothing to lock. A surface `sampled` is only read.
  Result Take(Surface* surface, bool sampled = false) {
    if (!surface) return Result::Ok;
    // Textures are taken with the sampling lock because they are only read; targets and depth
    // surfaces get the rendering lock.
    const Result result = sampled ? surface->LockForSampling(mPixels) : surface->LockForRendering(mPixels);
    // The surface is remembered only on success, so Held stays false after a failed lock.
    if (result == Result::Ok) mSurface = surface;
    return result;
  }
  const LockedPixels& Pixels() const { return mPixels; }
  bool Held() const { return mSurface != nullptr; }

 private:
  Surface* mSurface = nullptr;
  LockedPixels mPixels;
};

// A texture and the levels of its mipmap chain, as many as a view holds.
Result LockLevels(const std::shared_ptr<Surface>& texture, RenderingLock (&locks)[TextureView::kMaxLevels],
                  TextureView& view, std::shared_ptr<Surface> (&surfaces)[TextureView::kMaxLevels]) {
  // Walks the mipmap chain from the texture itself: level n + 1 is the mipmap surface attached to
  // level n, and the loop ends at the first empty slot or after kMaxLevels levels. A null texture
  // locks nothing and leaves the view untouched. If a lock fails, the levels already locked stay
  // in `locks` and are released by the caller's RenderingLock destructors.
  surfaces[0] = texture;
  for (int n = 0; n < TextureView::kMaxLevels && surfaces[n]; ++n) {
    Surface* level = surfaces[n].get();
    if (Result locked = locks[n].Take(level, true); locked != Result::Ok) return locked;
    view.levels[n] = TextureLevelOf(locks[n].Pixels());
    // Grows with each locked level, so levelCount counts only levels that are locked and filled
    // in.
    view.levelCount = n + 1;
    if (n + 1 < TextureView::kMaxLevels) level->GetAttachedSurface(kCapsMipmap, surfaces[n + 1]);
  }
  return Result::Ok;
}

// Covers the whole target with the full depth range 0 to 1.
Viewport3d WholeOf(const Surface& target) { return {0, 0, target.Width(), target.Height(), 0.0f, 1.0f}; }

bool SameGuid(const std::array<uint32_t, 4>& a, const std::array<uint32_t, 4>& b) { return a == b; }

}  // namespace

// Returns a single entry: the 3D caps of the adapter device whose guid, driver and description all
// equal this device's identifier. If none matches, it falls back to the first adapter device, or
// to default caps when the adapter lists none.
std::vector<Device3dCaps> Device3d::Enumerate(const Device& device) {
  DeviceIdentifier identifier;
  device.GetIdentifier(identifier);
  const std::vector<AdapterDevice> devices = device.GetAdapter()->Devices();
  for (const AdapterDevice& candidate : devices) {
    const DeviceIdentifier& other = candidate.identifier;
    if (other.guid == identifier.guid && other.driver == identifier.driver &&
        other.description == identifier.description) {
      return {candidate.device3d};
    }
  }
  return {devices.empty() ? Device3dCaps{} : devices.front().device3d};
}

Device3d::Device3d(std::shared_ptr<Adapter> adapter, const Device3dCaps& caps)
    : mAdapter(std::move(adapter)), mCaps(caps) {}

Device3d::~Device3d() { Finish(); }

Result Device3d::Create(const Device& device, const std::array<uint32_t, 4>& guid, std::shared_ptr<Surface> target,
                        std::unique_ptr<Device3d>& out) {
  const std::shared_ptr<Adapter>& adapter = device.GetAdapter();
  // The forced result is taken before anything else, so a forced failure creates nothing and
  // leaves `out` untouched.
  if (Result forced = adapter->TakeForced(AdapterOperation::CreateDevice3d); forced != Result::Ok) return forced;
  const std::vector<Device3dCaps> devices = Enumerate(device);
  const auto chosen = std::find_if(devices.begin(), devices.end(),
                                   [&](const Device3dCaps& caps) { return SameGuid(caps.guid, guid); });
  // A guid that names none of the enumerated devices is InvalidArgument.
  if (chosen == devices.end()) return Result::InvalidArgument;
  std::unique_ptr<Device3d> made(new Device3d(adapter, *chosen));
  std::shared_ptr<Surface> depth;
  // Accept runs on the new device because it checks the format against the chosen device's
  // renderBitCounts; the target and depth are stored only after it succeeds.
  if (Result accepted = made->Accept(target, depth); accepted != Result::Ok) return accepted;
  made->mTarget = std::move(target);
  made->mDepth = std::move(depth);
  made->mViewport = WholeOf(*made->mTarget);
  // The depth test starts on only when the target has a depth surface.
  made->mStates.depthEnable = made->mDepth != nullptr;
  out = std::move(made);
  return Result::Ok;
}

Result Device3d::Accept(const std::shared_ptr<Surface>& target, std::shared_ptr<Surface>& depth) const {
  if (!target) return Result::InvalidArgument;
  if (!(target->Caps() & kCaps3dDevice)) return Result::InvalidCaps;
  const PixelLayout layout = LayoutOf(target->Format());
  const auto& bitCounts = mCaps.renderBitCounts;
  if (!IsColourLayout(layout) ||
      std::find(bitCounts.begin(), bitCounts.end(), target->Format().bitCount) == bitCounts.end()) {
    return Result::InvalidPixelFormat;
  }
  depth.reset();
  // A target without an attached depth surface is accepted, with `depth` left empty.
  if (target->GetAttachedSurface(kCapsDepthBuffer, depth) != Result::Ok) return Result::Ok;
  // The only depth format used is 16-bit depth.
  if (LayoutOf(depth->Format()) != PixelLayout::Depth16) return Result::InvalidPixelFormat;
  // The depth surface may be larger than the target but not smaller, since Clear and Draw address
  // its rows with the target's viewport coordinates.
  if (depth->Width() < target->Width() || depth->Height() < target->Height()) return Result::InvalidArgument;
  return Result::Ok;
}

Result Device3d::BeginScene() {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::BeginScene); forced != Result::Ok) return forced;
  // Checked after the forced result, so a forced failure does not change the scene state.
  if (mInScene) return Result::Failed;
  mInScene = true;
  return Result::Ok;
}

Result Device3d::EndScene() {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::EndScene); forced != Result::Ok) return forced;
  if (!mInScene) return Result::Failed;
  mInScene = false;
  // Blocks until all recorded draws are on their surfaces and those surfaces are released.
  Finish();
  return Result::Ok;
}

Result Device3d::Clear(uint32_t flags, uint32_t argb, float z) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::Clear); forced != Result::Ok) return forced;
  // At least one of the two clear bits is required, and a NaN or infinite z is rejected. Clear
  // does not check whether a scene is open.
  if (!(flags & (kClearTarget | kClearDepth)) || !std::isfinite(z)) return Result::InvalidArgument;
  if ((flags & kClearDepth) && !mDepth) return Result::NoObject;
  // Completes recorded draws before locking, so draws made earlier in the scene land before the
  // clear overwrites them.
  Finish();
  RenderingLock target, depth;
  if (flags & kClearTarget) {
    if (Result locked = target.Take(mTarget.get()); locked != Result::Ok) return locked;
  }
  if (flags & kClearDepth) {
    if (Result locked = depth.Take(mDepth.get()); locked != Result::Ok) return locked;
  }
  const Viewport3d& vp = mViewport;
  if (target.Held()) {
    const LockedPixels& pixels = target.Pixels();
    // Only the viewport rectangle is filled. For example, with x 10 and width 20, columns 10
    // through 29 are filled, the same span as the depth loop below.
    FillPixels(pixels, Rect{vp.x, vp.y, vp.x + vp.width, vp.y + vp.height}, PixelFromArgb(pixels.format, argb));
  }
  if (depth.Held()) {
    const DepthView view = DepthViewOf(depth.Pixels());
    // z is converted once to the 16-bit depth value, and then every row of the viewport is filled
    // with it.
    const uint16_t value = pixel::DepthValue(z);
    for (int32_t y = vp.y; y < vp.y + vp.height; ++y) std::fill_n(view.Row(y) + vp.x, vp.width, value);
  }
  return Result::Ok;
}

Result Device3d::SetRenderTarget(std::shared_ptr<Surface> target) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::SetRenderTarget); forced != Result::Ok) return forced;
  std::shared_ptr<Surface> depth;
  if (Result accepted = Accept(target, depth); accepted != Result::Ok) return accepted;
  mTarget = std::move(target);
  // The depth surface is replaced even when the new target has none. If depthEnable stays on,
  // Draw's Take on a null surface returns Ok and the rasterizer gets an empty DepthView.
  mDepth = std::move(depth);
  mViewport = WholeOf(*mTarget);
  return Result::Ok;
}

Result Device3d::SetViewport(const Viewport3d& viewport) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::SetViewport); forced != Result::Ok) return forced;
  // Width and height are compared against the space left after x and y rather than summed with
  // them. For example, on a 640-wide target, x 600 allows a width up to 40.
  const bool inside = viewport.x >= 0 && viewport.y >= 0 && viewport.width > 0 && viewport.height > 0 &&
                      viewport.width <= mTarget->Width() - viewport.x &&
                      viewport.height <= mTarget->Height() - viewport.y;
  // A NaN depth fails these comparisons and is rejected, while minZ equal to maxZ is allowed.
  const bool depths = viewport.minZ >= 0 && viewport.maxZ <= 1 && viewport.minZ <= viewport.maxZ;
  if (!inside || !depths) return Result::InvalidArgument;
  mViewport = viewport;
  return Result::Ok;
}

Result Device3d::SetTexture(std::shared_ptr<Surface> texture) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::SetTexture); forced != Result::Ok) return forced;
  // A null texture skips every check and unbinds the stage.
  if (texture) {
    if (!(texture->Caps() & kCapsTexture)) return Result::InvalidCaps;
    if (!IsColourLayout(LayoutOf(texture->Format()))) return Result::InvalidPixelFormat;
    const int32_t width = texture->Width(), height = texture->Height();
    // The integer ratio of the longer side to the shorter, rounded down: 256x64 gives 4 and
    // 256x100 gives 2. The max with 1 keeps a zero side from dividing by zero.
    const int32_t aspect = std::max(width, height) / std::max(1, std::min(width, height));
    if (width > mCaps.maxTextureWidth || height > mCaps.maxTextureHeight || aspect > mCaps.maxTextureAspectRatio ||
        (mCaps.squareTexturesOnly && width != height)) {
      return Result::Unsupported;
    }
  }
  mTexture = std::move(texture);
  return Result::Ok;
}

Result Device3d::LightEnable(uint32_t index, bool on) {
  // Takes no forced result; any refusal from the light set becomes InvalidArgument.
  return mPipeline.Lights().Enable(index, on) ? Result::Ok : Result::InvalidArgument;
}

Result Device3d::DrawPrimitive(PrimitiveType type, VertexLayout layout, const void* vertices, uint32_t vertexCount) {
  return Draw(type, layout, vertices, vertexCount, nullptr, 0);
}

Result Device3d::DrawIndexedPrimitive(PrimitiveType type, VertexLayout layout, const void* vertices,
                                      uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) {
  // Rejected here because Draw treats null indices as a non-indexed draw.
  if (!indices) return Result::InvalidArgument;
  return Draw(type, layout, vertices, vertexCount, indices, indexCount);
}

void Device3d::UsePlainShader(bool plain) {
  mPipeline.Raster().SetPath(plain ? Rasterizer::Path::Plain : Rasterizer::Path::Simd);
}

Result Device3d::Draw(PrimitiveType type, VertexLayout layout, const void* vertices, uint32_t vertexCount,
                      const uint16_t* indices, uint32_t indexCount) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::DrawPrimitive); forced != Result::Ok) return forced;
  if (!mInScene) return Result::Failed;
  // Locks are taken in this order: target, then the depth surface only when the depth test is on,
  // then the texture levels. All of them are released by their destructors when Draw returns.
  RenderingLock target, depth;
  if (Result locked = target.Take(mTarget.get()); locked != Result::Ok) return locked;
  if (mStates.depthEnable) {
    if (Result locked = depth.Take(mDepth.get()); locked != Result::Ok) return locked;
  }
  RenderingLock levels[TextureView::kMaxLevels];
  TextureView textureView;
  std::shared_ptr<Surface> levelSurfaces[TextureView::kMaxLevels];
  if (Result locked = LockLevels(mTexture, levels, textureView, levelSurfaces); locked != Result::Ok) return locked;
  // Taken after the surface locks and held until return, so Finish, which takes the same mutex,
  // cannot run against the rasterizer while this draw is recorded.
  std::lock_guard pending(mPendingMutex);
  BandedRasterizer& raster = mPipeline.Raster();
  raster.SetTarget(ColourViewOf(target.Pixels()), depth.Held() ? DepthViewOf(depth.Pixels()) : DepthView{});
  const TextureStage& stage = mStates.stage;
  // Opaque boxes are noted only when either filter is linear.
  if (stage.magFilter == TextureFilter::Linear || stage.minFilter == TextureFilter::Linear) {
    for (int n = 0; n < textureView.levelCount; ++n) {
      // A level that recorded draws still write is skipped, since its pixels are not final yet.
      if (!raster.WritesPending(textureView.levels[n])) NoteOpaqueBox(*levelSurfaces[n], textureView.levels[n]);
    }
  }
  raster.SetTexture(textureView.levelCount > 0 ? &textureView : nullptr);
  raster.SetStates(mStates);
  mPipeline.SetViewport(mViewport);
  const Result drawn = mPipeline.Draw(type, layout, vertices, vertexCount, indices, indexCount);
  // While the rasterizer holds recorded work, every surface it draws into or samples is held until
  // Finish.
  if (raster.HasPending()) {
    Hold(mTarget);
    if (depth.Held()) Hold(mDepth);
    for (int n = 0; n < textureView.levelCount; ++n) Hold(levelSurfaces[n]);
  }
  return drawn;
}

// The box is kept with the surface's pixels, found here unless whoever
// wrote them found it then.
void Device3d::NoteOpaqueBox(Surface& surface, TextureLevel& level) {
  // A box the surface already keeps for its current pixels is reused. Otherwise the write count is
  // read before the search, so the kept box is tagged with the pixel state it was found from. If
  // the search finds nothing, opaqueKnown is left unchanged.
  if (!surface.KeptOpaqueBox(level.opaque)) {
    const uint64_t writes = surface.Writes();
    if (!FindLevelOpaqueBox(level, level.opaque)) return;
    surface.KeepOpaqueBox(level.opaque, writes);
  }
  level.opaqueKnown = true;
}

void Device3d::Hold(const std::shared_ptr<Surface>& surface) {
  // A surface already held is skipped, so each surface appears once in mHeld and is marked once.
  if (std::find(mHeld.begin(), mHeld.end(), surface) != mHeld.end()) return;
  // Drawing another device left pending there goes first.
  surface->FinishPendingDrawing();
  surface->SetPendingDrawing(this);
  mHeld.push_back(surface);
}

void Device3d::Finish() {
  // The rasterizer's work is completed before the surfaces are unmarked, so no surface loses its
  // mark while drawing on it is still pending.
  std::lock_guard pending(mPendingMutex);
  mPipeline.Raster().Finish();
  for (const std::shared_ptr<Surface>& surface : mHeld) surface->ClearPendingDrawing(this);
  mHeld.clear();
}

}  // namespace sys::gfx
