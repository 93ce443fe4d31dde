#include "system/gfx/raster/BandedRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

namespace sys::gfx {
namespace {

bool SameLevel(const TextureLevel& a, const TextureLevel& b) {
  return a.pixels == b.pixels && a.pitch == b.pitch && a.width == b.width && a.height == b.height &&
         a.format == b.format;
}

bool SameTexture(const TextureView& a, const TextureView& b) {
  if (a.levelCount != b.levelCount) return false;
  for (int n = 0; n < a.levelCount; ++n) {
    if (!SameLevel(a.levels[n], b.levels[n])) return false;
  }
  return true;
}

bool SameColour(const ColourView& a, const ColourView& b) {
  return a.pixels == b.pixels && a.pitch == b.pitch && a.width == b.width && a.height == b.height &&
         a.format == b.format;
}

bool SameDepth(const DepthView& a, const DepthView& b) {
  return a.pixels == b.pixels && a.pitch == b.pitch && a.width == b.width && a.height == b.height;
}

std::atomic<int64_t> gLeastBandedWork{kLeastBandedWork};

int64_t LeastBandedWork() { return gLeastBandedWork.load(std::memory_order_relaxed); }

// Whether a quad is upright with its texture at its size: a side along a
// row spans as many pixels as texels, a side down a column as many rows.
bool AtTextureSize(const TransformedVertex* corners, const TextureLevel& level) {
  for (int k = 0; k < 4; ++k) {
    const TransformedVertex& a = corners[k];
    const TransformedVertex& b = corners[(k + 1) % 4];
    const bool alongRow = a.y == b.y, downColumn = a.x == b.x;
    if (alongRow == downColumn) return false;
    const bool sized = alongRow ? a.v == b.v && std::abs(b.x - a.x) == std::abs(b.u - a.u) * static_cast<float>(level.width)
                             : a.u == b.u && std::abs(b.y - a.y) == std::abs(b.v - a.v) * static_cast<float>(level.height);
    if (!sized) return false;
  }
  return true;
}

// The first byte of a view's pixels and the one after its last row.
template <typename View>
std::pair<uintptr_t, uintptr_t> BytesOf(const View& view) {
  const auto begin = reinterpret_cast<uintptr_t>(view.pixels);
  return {begin, begin + static_cast<uintptr_t>(view.pitch) * static_cast<uintptr_t>(view.height)};
}

}  // namespace

void SetLeastBandedWork(int64_t work) {
  gLeastBandedWork.store(work < 0 ? kLeastBandedWork : work, std::memory_order_relaxed);
}

void BandedRasterizer::SetTarget(const ColourView& colour, const DepthView& depth) {
  mRaster.SetTarget(colour, depth);
  mCurrent.colour = colour;
  mCurrent.depth = depth;
  mCurrentChanged = true;
}

void BandedRasterizer::SetViewport(const Rect& viewport) {
  mRaster.SetViewport(viewport);
  mCurrent.viewport = viewport;
  mCurrentChanged = true;
}

void BandedRasterizer::SetTexture(const TextureView* texture) {
  mRaster.SetTexture(texture);
  mCurrent.textured = texture != nullptr;
  mCurrent.texture = texture ? *texture : TextureView{};
  mCurrentChanged = true;
}

void BandedRasterizer::SetStates(const RenderStates& states) {
  mRaster.SetStates(states);
  mCurrent.states = states;
  mCurrentChanged = true;
}

void BandedRasterizer::SetPath(Rasterizer::Path path) {
  mRaster.SetPath(path);
  mCurrent.path = path;
  mCurrentChanged = true;
}

template <typename T>
T* BandedRasterizer::Arena::Make(size_t count) {
  static_assert(std::is_trivially_destructible_v<T>);
  const size_t bytes = sizeof(T) * count;
  auto fits = [&](size_t chunk, size_t used) {
    const size_t at = (used + alignof(T) - 1) / alignof(T) * alignof(T);
    return at + bytes <= mSizes[chunk] ? at : SIZE_MAX;
  };
  size_t at = mChunk < mChunks.size() ? fits(mChunk, mUsed) : SIZE_MAX;
  if (at == SIZE_MAX) {
    if (mChunk < mChunks.size()) ++mChunk;
    mUsed = 0;
    if (mChunk == mChunks.size() || fits(mChunk, 0) == SIZE_MAX) {
      const size_t size = std::max(kChunkBytes, bytes);
      mChunks.insert(mChunks.begin() + static_cast<std::ptrdiff_t>(mChunk), std::make_unique<std::byte[]>(size));
      mSizes.insert(mSizes.begin() + static_cast<std::ptrdiff_t>(mChunk), size);
    }
    at = 0;
  }
  mUsed = at + bytes;
  T* made = reinterpret_cast<T*>(mChunks[mChunk].get() + at);
  for (size_t k = 0; k < count; ++k) new (made + k) T;
  return made;
}

void BandedRasterizer::DrawTriangle(const TransformedVertex& a, const TransformedVertex& b,
                                    const TransformedVertex& c) {
  const TransformedVertex corners[3] = {a, b, c};
  if (!Record(Kind::Triangle, corners, 3)) mRaster.DrawTriangle(a, b, c);
}

void BandedRasterizer::DrawQuad(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c,
                                const TransformedVertex& d) {
  const TransformedVertex corners[4] = {a, b, c, d};
  if (!Record(Kind::Quad, corners, 4)) mRaster.DrawQuad(a, b, c, d);
}

void BandedRasterizer::DrawTrianglePair(const TransformedVertex* first, const TransformedVertex* second) {
  const TransformedVertex corners[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
  if (!Record(Kind::TrianglePair, corners, 6)) mRaster.DrawTrianglePair(first, second);
}

void BandedRasterizer::DrawLine(const TransformedVertex& a, const TransformedVertex& b) {
  const TransformedVertex ends[2] = {a, b};
  if (!Record(Kind::Line, ends, 2)) mRaster.DrawLine(a, b);
}

void BandedRasterizer::DrawLineList(const TransformedVertex* vertices, uint32_t count) {
  if (!Record(Kind::LineList, vertices, count)) mRaster.DrawLineList(vertices, count);
}

bool BandedRasterizer::Record(Kind kind, const TransformedVertex* vertices, uint32_t count) {
  if (mRecorded == 0 && WorkerCount() == 1) return false;
  if (mCurrentChanged && !RecordStates()) return false;
  TransformedVertex* copied = mArena.Make<TransformedVertex>(count);
  std::copy_n(vertices, count, copied);
  Command& command = *mArena.Make<Command>(1);
  command = Command{kind, count, mLastBlock, copied, 0, 0, 0, nullptr};
  Bound(command);
  Publish(command);
  return true;
}

void BandedRasterizer::Bound(Command& command) {
  const ColourView& target = command.block->colour;
  float top = std::numeric_limits<float>::infinity(), bottom = -top, left = top, right = -top;
  for (uint32_t k = 0; k < command.count; ++k) {
    const TransformedVertex& v = command.vertices[k];
    top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    left = std::min(left, v.x), right = std::max(right, v.x);
  }
  // A line lights the row nearest to it, half a row beyond its ends; a
  // shape lights no centre outside its corners. A bound that is not a
  // number leaves the whole target to the rasterizer.
  auto row = [&](float y, int32_t fallback) {
    if (!(std::abs(y) < 1e7f)) return fallback;
    return std::clamp(static_cast<int32_t>(std::floor(y)), -1, target.height + 1);
  };
  command.top = std::max(0, row(top, 0) - 1);
  command.bottom = std::min(target.height, row(bottom, target.height) + 2);
  const float columns = right - left + 1;
  command.width = columns < static_cast<float>(target.width) ? static_cast<int32_t>(columns) : target.width;
}

int64_t BandedRasterizer::CostOf(const Command& command) {
  const int64_t pixels = static_cast<int64_t>(std::max(0, command.bottom - command.top)) * command.width;
  // Filtering or turning a texture costs a pixel several times what a
  // copy does; lines are bounded generously already.
  constexpr int64_t kFiltered = 4;
  const StateBlock& block = *command.block;
  const bool filtered = block.textured && command.kind != Kind::Line && command.kind != Kind::LineList &&
                        !(command.kind == Kind::Quad && AtTextureSize(command.vertices, block.texture.levels[0]));
  return filtered ? pixels * kFiltered : pixels;
}

void BandedRasterizer::Publish(Command& command) {
  if (command.top < command.bottom) {
    std::vector<int64_t>& change = command.block->rows->workChange;
    change[static_cast<size_t>(command.top)] += command.width;
    change[static_cast<size_t>(command.bottom)] -= command.width;
  }
  if (mLast) {
    mLast->next = &command;
  } else {
    mFirst = &command;
  }
  mLast = &command;
  ++mRecorded;
  // Each batch handed out costs each band a turn: small draws go in
  // batches, and waking a resting worker waits for more still.
  constexpr int64_t kWorthHandingOut = 64 * 1024, kWorthWaking = 128 * 1024;
  constexpr uint32_t kMostWaiting = 64;
  mUnpublished += static_cast<int64_t>(std::max(0, command.bottom - command.top)) * command.width;
  mWork += CostOf(command);
  // Until the recording is worth the bands, it may yet be drawn alone;
  // after one that was, the workers are called at once, so that they are
  // awake when the first draws are handed out.
  if (!mOpened) {
    if (mWork < LeastBandedWork() && mLastWork < LeastBandedWork()) return;
    CallWorkers();
  }
  if (mUnpublished < kWorthHandingOut && mRecorded - mPublished.load(std::memory_order_relaxed) < kMostWaiting) return;
  HandOut();
  mUnnudged += mUnpublished;
  mUnpublished = 0;
  if (mStreaming && mUnnudged >= kWorthWaking) {
    BandWorkers::Shared().Nudge();
    mUnnudged = 0;
  }
}

void BandedRasterizer::WorkOf(const TargetRows& rows, std::vector<uint64_t>& work) {
  // Each row costs a little however empty, and each draw about its width
  // on every row it spans.
  work.resize(static_cast<size_t>(rows.height));
  int64_t width = 0;
  for (int32_t row = 0; row < rows.height; ++row) {
    width += rows.workChange[static_cast<size_t>(row)];
    work[static_cast<size_t>(row)] = 1 + static_cast<uint64_t>(std::max<int64_t>(0, width));
  }
}

void BandedRasterizer::CallWorkers() {
  mOpened = true;
  mStreaming = BandWorkers::Shared().Open(WorkerCount(), PlayReady, this);
}

void BandedRasterizer::HandOut() {
  if (!mOpened) CallWorkers();
  mPublished.store(mRecorded, std::memory_order_release);
}

bool BandedRasterizer::WritesPending(const TextureLevel& level) const {
  const std::pair<uintptr_t, uintptr_t> bytes = BytesOf(level);
  return std::any_of(mWritten.begin(), mWritten.end(),
                     [&](const ByteRange& range) { return range.begin < bytes.second && bytes.first < range.end; });
}

bool BandedRasterizer::RecordStates() {
  const StateBlock& now = mCurrent;
  if (mLastBlock) {
    const StateBlock& last = *mLastBlock;
    if (SameColour(now.colour, last.colour) && SameDepth(now.depth, last.depth) && now.viewport == last.viewport &&
        now.textured == last.textured && SameTexture(now.texture, last.texture) && now.states == last.states &&
        now.path == last.path) {
      mCurrentChanged = false;
      return true;
    }
  }
  std::vector<ByteRange> written, sampled;
  auto add = [](std::vector<ByteRange>& into, std::pair<uintptr_t, uintptr_t> bytes) {
    into.push_back({bytes.first, bytes.second});
  };
  if (now.colour.pixels) add(written, BytesOf(now.colour));
  if (now.depth.pixels) add(written, BytesOf(now.depth));
  for (int n = 0; now.textured && n < now.texture.levelCount; ++n) add(sampled, BytesOf(now.texture.levels[n]));
  auto overlap = [](const std::vector<ByteRange>& some, const std::vector<ByteRange>& others) {
    return std::any_of(some.begin(), some.end(), [&](const ByteRange& a) {
      return std::any_of(others.begin(), others.end(),
                         [&](const ByteRange& b) { return a.begin < b.end && b.begin < a.end; });
    });
  };
  // Bands may not share pixels: one band's rows of a target may be what
  // another band samples.
  if (overlap(sampled, mWritten) || overlap(written, mSampled)) Finish();
  if (overlap(sampled, written)) {
    // A draw sampling its own target reads what it writes: drawn at once,
    // after everything before it.
    Finish();
    return false;
  }
  if (mRecorded == 0) mBandCount = BandsFor(WorkerCount());
  mCurrentChanged = false;
  StateBlock* block = mArena.Make<StateBlock>(1);
  *block = now;
  block->rows = RowsOf(now.colour);
  mLastBlock = block;
  auto note = [](std::vector<ByteRange>& into, const std::vector<ByteRange>& ranges) {
    for (const ByteRange& range : ranges) {
      if (std::find(into.begin(), into.end(), range) == into.end()) into.push_back(range);
    }
  };
  note(mWritten, written);
  note(mSampled, sampled);
  return true;
}

BandedRasterizer::TargetRows* BandedRasterizer::RowsOf(const ColourView& colour) {
  auto same = [&](const auto& rows) {
    return rows.pixels == colour.pixels && rows.width == colour.width && rows.height == colour.height &&
           rows.pitch == colour.pitch;
  };
  auto found = std::find_if(mTargets.begin(), mTargets.end(), same);
  if (found != mTargets.end()) return &*found;
  TargetRows& rows = mTargets.emplace_back(
      TargetRows{colour.pixels, colour.width, colour.height, colour.pitch, {}, {}});
  rows.workChange.assign(static_cast<size_t>(colour.height) + 1, 0);
  // Frames follow each other closely: the last one's work is the best
  // guess of where this one's lies.
  auto before = std::find_if(mRowWork.begin(), mRowWork.end(), same);
  rows.edges = before != mRowWork.end()
                   ? SplitRows(before->work, mBandCount)
                   : SplitRows(std::vector<uint64_t>(static_cast<size_t>(colour.height), 1), mBandCount);
  return &rows;
}

bool BandedRasterizer::PlayReady(void* self) { return static_cast<BandedRasterizer*>(self)->PlayReady(); }

bool BandedRasterizer::PlayReady() {
  const uint32_t published = mPublished.load(std::memory_order_acquire);
  // Each thread plays its own bands first, whose rows then stay in its
  // core's cache from handout to handout, and the others' only when its
  // own had nothing to play.
  const int bands = mBandCount;
  const int home = BandWorkers::ThisWorker() * kBandsPerWorker % bands;
  bool played = false;
  for (int k = 0; k < bands && !(played && k == kBandsPerWorker); ++k) {
    const int index = (home + k) % bands;
    Band& band = mBands[static_cast<size_t>(index)];
    if (band.played.load(std::memory_order_relaxed) >= published) continue;
    if (band.taken.exchange(true, std::memory_order_acquire)) continue;
    const uint32_t from = band.played.load(std::memory_order_relaxed);
    if (from < published) {
      Play(band, index, from, published);
      band.played.store(published, std::memory_order_release);
      played = true;
    }
    band.taken.store(false, std::memory_order_release);
  }
  return played;
}

void BandedRasterizer::Play(Band& band, int index, uint32_t from, uint32_t to) const {
  Rasterizer& raster = band.raster;
  const Command* command = band.last ? band.last->next : mFirst;
  for (uint32_t n = from;; command = command->next) {
    if (command->block->rows != band.rows) {
      band.rows = command->block->rows;
      band.top = band.rows->edges[static_cast<size_t>(index)];
      band.bottom = band.rows->edges[static_cast<size_t>(index) + 1];
    }
    if (command->bottom > band.top && command->top < band.bottom) {
      // A band takes up the states of the draws that reach it alone.
      if (command->block != band.applied) {
        const StateBlock& block = *command->block;
        band.applied = &block;
        raster.SetTarget(block.colour, block.depth);
        raster.SetViewport(Intersect(block.viewport, Rect{0, band.top, block.colour.width, band.bottom}));
        raster.SetTexture(block.textured ? &block.texture : nullptr);
        raster.SetStates(block.states);
        raster.SetPath(block.path);
      }
      const TransformedVertex* v = command->vertices;
      switch (command->kind) {
        case Kind::Triangle: raster.DrawTriangle(v[0], v[1], v[2]); break;
        case Kind::Quad: raster.DrawQuad(v[0], v[1], v[2], v[3]); break;
        case Kind::TrianglePair: raster.DrawTrianglePair(v, v + 3); break;
        case Kind::Line: raster.DrawLine(v[0], v[1]); break;
        case Kind::LineList: raster.DrawLineList(v, command->count); break;
      }
    }
    band.last = command;
    // The last one handed out may not know its next yet.
    if (++n == to) break;
  }
}

bool BandedRasterizer::AllPlayed() const {
  for (int band = 0; band < mBandCount; ++band) {
    if (mBands[static_cast<size_t>(band)].played.load(std::memory_order_acquire) != mRecorded) return false;
  }
  return true;
}

void BandedRasterizer::Finish() {
  if (mRecorded == 0) return;
  if (mWork < LeastBandedWork() && mPublished.load(std::memory_order_relaxed) == 0) {
    // Workers called early for a recording that turned out little go back
    // to rest before it is drawn alone.
    if (mStreaming) BandWorkers::Shared().Close();
    DrawAlone();
    return;
  }
  if (mPublished.load(std::memory_order_relaxed) == 0) {
    // Nothing is handed out yet: the bands split this recording's own work.
    std::vector<uint64_t> work;
    for (TargetRows& rows : mTargets) {
      WorkOf(rows, work);
      rows.edges = SplitRows(work, mBandCount);
    }
  }
  HandOut();
  if (mStreaming) BandWorkers::Shared().Nudge();
  for (int looks = 1; !AllPlayed(); ++looks) {
    // The last bands are the workers' own: a held-back worker gets the
    // core back sooner when this thread yields now and then.
    if (!PlayReady() && looks % 64 == 0) std::this_thread::yield();
  }
  if (mStreaming) BandWorkers::Shared().Close();
  Reset();
}

void BandedRasterizer::DrawAlone() {
  // One band of every row, played here.
  mBandCount = 1;
  for (TargetRows& rows : mTargets) {
    rows.edges.fill(rows.height);
    rows.edges[0] = 0;
  }
  mPublished.store(mRecorded, std::memory_order_relaxed);
  Play(mBands[0], 0, 0, mRecorded);
  Reset();
}

void BandedRasterizer::Reset() {
  for (const TargetRows& rows : mTargets) {
    auto same = [&](const RowWork& work) {
      return work.pixels == rows.pixels && work.width == rows.width && work.height == rows.height &&
             work.pitch == rows.pitch;
    };
    auto kept = std::find_if(mRowWork.begin(), mRowWork.end(), same);
    if (kept == mRowWork.end()) {
      // A few targets are drawn into again and again; the others are forgotten.
      constexpr size_t kTargetsKept = 8;
      if (mRowWork.size() == kTargetsKept) mRowWork.erase(mRowWork.begin());
      kept = mRowWork.insert(mRowWork.end(), RowWork{rows.pixels, rows.width, rows.height, rows.pitch, {}});
    }
    WorkOf(rows, kept->work);
  }
  mTargets.clear();
  for (Band& band : mBands) {
    band.played.store(0, std::memory_order_relaxed);
    band.last = nullptr;
    band.applied = nullptr;
    band.rows = nullptr;
  }
  mArena.Reset();
  mLastBlock = nullptr;
  mFirst = nullptr;
  mLast = nullptr;
  mRecorded = 0;
  mPublished.store(0, std::memory_order_relaxed);
  mLastWork = mWork;
  mWork = 0;
  mUnpublished = 0;
  mUnnudged = 0;
  mOpened = false;
  mStreaming = false;
  mWritten.clear();
  mSampled.clear();
  mCurrentChanged = true;
}

}  // namespace sys::gfx
