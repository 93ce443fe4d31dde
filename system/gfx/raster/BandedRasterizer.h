#pragma once

#include <cstdint>
#include <vector>

#include "system/gfx/Rect.h"
#include "system/gfx/raster/BandWorkers.h"
#include "system/gfx/raster/Rasterizer.h"

namespace sys::gfx {

// The rasterizer's face for a frame drawn on several cores. With one
// worker (WorkerCount) every draw goes straight to the rasterizer. With
// more, draws are recorded with the states, target and texture they were
// given, and Finish plays them back in horizontal bands that the workers
// take in turn, each band drawing every call that reaches its rows, in
// order, within those rows. The rasterizer decides every pixel from its row
// and column alone, never from where the clip starts, so the bands give the
// bytes one thread would.
//
// The pixels the views point at must stay as they are, and alive, until
// Finish: whoever owns them finishes first before writing or freeing them.
// A draw that samples pixels a pending draw writes, or writes pixels a
// pending draw samples, finishes the pending ones first itself.
class BandedRasterizer {
 public:
  BandedRasterizer() = default;
  BandedRasterizer(const BandedRasterizer&) = delete;
  BandedRasterizer& operator=(const BandedRasterizer&) = delete;
  ~BandedRasterizer() { Finish(); }

  void SetTarget(const ColourView& colour, const DepthView& depth);
  void SetViewport(const Rect& viewport);
  // The view is copied: it need not outlive the call.
  void SetTexture(const TextureView* texture);
  void SetStates(const RenderStates& states);
  const RenderStates& States() const { return mRaster.States(); }
  void SetPath(Rasterizer::Path path);

  void DrawTriangle(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c);
  void DrawQuad(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c,
                const TransformedVertex& d);
  void DrawLine(const TransformedVertex& a, const TransformedVertex& b);
  void DrawLineList(const TransformedVertex* vertices, uint32_t count);

  // Whether recorded draws wait for Finish.
  bool HasPending() const { return !mCommands.empty(); }
  // Plays the recorded draws in bands and returns when all are drawn.
  void Finish();

 private:
  // What the draws after a change of state are drawn with.
  struct StateBlock {
    ColourView colour;
    DepthView depth;
    Rect viewport;
    TextureView texture;
    bool textured = false;
    RenderStates states;
    Rasterizer::Path path = Rasterizer::Path::Simd;
  };
  enum class Kind : uint8_t { Triangle, Quad, Line, LineList };
  struct Command {
    Kind kind;
    uint32_t block;
    uint32_t first;  // in mVertices
    uint32_t count;
    // Rows [top, bottom) hold every pixel the draw may light, about
    // `width` pixels on each.
    int32_t top, bottom, width;
  };
  // Bytes from `begin` up to `end`.
  struct ByteRange {
    uintptr_t begin, end;
    bool operator==(const ByteRange&) const = default;
  };

  // Records a draw of `count` vertices; false when it must be drawn at
  // once instead, with nothing pending.
  bool Record(Kind kind, const TransformedVertex* const* vertices, uint32_t count);
  // Starts a block of the current states, finishing what it must wait
  // for; false when the next draw must be drawn at once.
  bool RecordStates();
  // Notes where the last command's vertices lie.
  void Bound(Command& command) const;
  // Splits each target's rows so that its bands take even shares of work.
  void SplitTargets(int count);
  static void PlayBand(void* self, int band);
  void Play(int band) const;

  Rasterizer mRaster;  // draws at once, and keeps the states
  StateBlock mCurrent;
  bool mCurrentChanged = true;
  std::vector<StateBlock> mBlocks;
  std::vector<Command> mCommands;
  std::vector<TransformedVertex> mVertices;
  std::vector<ByteRange> mWritten;  // by pending draws
  std::vector<ByteRange> mSampled;
  // The bands of each target drawn into, and of each block its target's.
  struct TargetBands {
    const uint8_t* pixels;
    BandEdges edges;
  };
  std::vector<TargetBands> mTargetBands;
  std::vector<uint32_t> mBlockBands;
  std::vector<uint64_t> mRowWork;
};

}  // namespace sys::gfx
