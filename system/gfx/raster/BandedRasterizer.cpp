#include "system/gfx/raster/BandedRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// The first byte of a view's pixels and the one after its last row.
template <typename View>
std::pair<uintptr_t, uintptr_t> BytesOf(const View& view) {
  const auto begin = reinterpret_cast<uintptr_t>(view.pixels);
  return {begin, begin + static_cast<uintptr_t>(view.pitch) * static_cast<uintptr_t>(view.height)};
}

}  // namespace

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

void BandedRasterizer::DrawTriangle(const TransformedVertex& a, const TransformedVertex& b,
                                    const TransformedVertex& c) {
  const TransformedVertex* corners[3] = {&a, &b, &c};
  if (!Record(Kind::Triangle, corners, 3)) mRaster.DrawTriangle(a, b, c);
}

void BandedRasterizer::DrawQuad(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c,
                                const TransformedVertex& d) {
  const TransformedVertex* corners[4] = {&a, &b, &c, &d};
  if (!Record(Kind::Quad, corners, 4)) mRaster.DrawQuad(a, b, c, d);
}

void BandedRasterizer::DrawLine(const TransformedVertex& a, const TransformedVertex& b) {
  const TransformedVertex* ends[2] = {&a, &b};
  if (!Record(Kind::Line, ends, 2)) mRaster.DrawLine(a, b);
}

void BandedRasterizer::DrawLineList(const TransformedVertex* vertices, uint32_t count) {
  if (!Record(Kind::LineList, nullptr, 0)) {
    mRaster.DrawLineList(vertices, count);
    return;
  }
  Command& command = mCommands.back();
  command.count = count;
  mVertices.insert(mVertices.end(), vertices, vertices + count);
  Bound(command);
}

bool BandedRasterizer::Record(Kind kind, const TransformedVertex* const* vertices, uint32_t count) {
  if (mCommands.empty() && WorkerCount() == 1) return false;
  if (mCurrentChanged && !RecordStates()) return false;
  Command& command = mCommands.emplace_back(
      Command{kind, static_cast<uint32_t>(mBlocks.size() - 1), static_cast<uint32_t>(mVertices.size()), count, 0, 0, 0});
  for (uint32_t k = 0; k < count; ++k) mVertices.push_back(*vertices[k]);
  if (count > 0) Bound(command);
  return true;
}

void BandedRasterizer::Bound(Command& command) const {
  const ColourView& target = mBlocks[command.block].colour;
  float top = std::numeric_limits<float>::infinity(), bottom = -top, left = top, right = -top;
  for (uint32_t k = 0; k < command.count; ++k) {
    const TransformedVertex& v = mVertices[command.first + k];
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

bool BandedRasterizer::RecordStates() {
  const StateBlock& now = mCurrent;
  if (!mBlocks.empty()) {
    const StateBlock& last = mBlocks.back();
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
  mCurrentChanged = false;
  mBlocks.push_back(now);
  auto note = [](std::vector<ByteRange>& into, const std::vector<ByteRange>& ranges) {
    for (const ByteRange& range : ranges) {
      if (std::find(into.begin(), into.end(), range) == into.end()) into.push_back(range);
    }
  };
  note(mWritten, written);
  note(mSampled, sampled);
  return true;
}

void BandedRasterizer::SplitTargets(int count) {
  mTargetBands.clear();
  mBlockBands.clear();
  for (const StateBlock& block : mBlocks) {
    auto found = std::find_if(mTargetBands.begin(), mTargetBands.end(),
                              [&](const TargetBands& bands) { return bands.pixels == block.colour.pixels; });
    mBlockBands.push_back(static_cast<uint32_t>(found - mTargetBands.begin()));
    if (found != mTargetBands.end()) continue;
    // Each row costs a little however empty, and each draw about its width
    // on every row it spans.
    const int32_t height = block.colour.height;
    std::vector<int64_t> change(static_cast<size_t>(height) + 1, 0);
    for (const Command& command : mCommands) {
      if (mBlocks[command.block].colour.pixels != block.colour.pixels || command.top >= command.bottom) continue;
      change[static_cast<size_t>(command.top)] += command.width;
      change[static_cast<size_t>(command.bottom)] -= command.width;
    }
    mRowWork.assign(static_cast<size_t>(height), 0);
    int64_t width = 0;
    for (int32_t row = 0; row < height; ++row) {
      width += change[static_cast<size_t>(row)];
      mRowWork[static_cast<size_t>(row)] = 1 + static_cast<uint64_t>(std::max<int64_t>(0, width));
    }
    mTargetBands.push_back({block.colour.pixels, SplitRows(mRowWork, count)});
  }
}

void BandedRasterizer::Finish() {
  if (mCommands.empty()) return;
  const int workers = WorkerCount();
  const int bands = BandsFor(workers);
  SplitTargets(bands);
  BandWorkers::Shared().Run(workers, bands, PlayBand, this);
  mBlocks.clear();
  mCommands.clear();
  mVertices.clear();
  mWritten.clear();
  mSampled.clear();
  mCurrentChanged = true;
}

void BandedRasterizer::PlayBand(void* self, int band) { static_cast<const BandedRasterizer*>(self)->Play(band); }

void BandedRasterizer::Play(int band) const {
  Rasterizer raster;
  uint32_t applied = std::numeric_limits<uint32_t>::max();
  int32_t top = 0, bottom = 0;
  for (const Command& command : mCommands) {
    if (command.block != applied) {
      applied = command.block;
      const StateBlock& block = mBlocks[applied];
      const BandEdges& edges = mTargetBands[mBlockBands[applied]].edges;
      top = edges[static_cast<size_t>(band)];
      bottom = edges[static_cast<size_t>(band) + 1];
      raster.SetTarget(block.colour, block.depth);
      raster.SetViewport(Intersect(block.viewport, Rect{0, top, block.colour.width, bottom}));
      raster.SetTexture(block.textured ? &block.texture : nullptr);
      raster.SetStates(block.states);
      raster.SetPath(block.path);
    }
    if (command.bottom <= top || command.top >= bottom) continue;
    const TransformedVertex* v = &mVertices[command.first];
    switch (command.kind) {
      case Kind::Triangle: raster.DrawTriangle(v[0], v[1], v[2]); break;
      case Kind::Quad: raster.DrawQuad(v[0], v[1], v[2], v[3]); break;
      case Kind::Line: raster.DrawLine(v[0], v[1]); break;
      case Kind::LineList: raster.DrawLineList(v, command.count); break;
    }
  }
}

}  // namespace sys::gfx
