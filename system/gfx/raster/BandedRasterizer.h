#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "system/gfx/Rect.h"
#include "system/gfx/raster/BandWorkers.h"
#include "system/gfx/raster/Rasterizer.h"

namespace sys::gfx {

// A recording whose work (about a pixel for each pixel a draw copies one
// to one, more for one it filters or turns) stays below this is drawn by
// the thread that recorded it, alone, when it finishes: waking the workers
// would cost more than they save.
constexpr int64_t kLeastBandedWork = 1 << 20;
// The least work drawn in bands from now on: 0 draws every recording in
// bands, a negative value goes back to kLeastBandedWork.
void SetLeastBandedWork(int64_t work);

// The rasterizer's face for a frame drawn on several cores. With one
// worker (WorkerCount) every draw goes straight to the rasterizer. With
// more, draws are recorded with the states, target and texture they were
// given, and played back in horizontal bands while the recording goes on:
// each recorded draw is handed to the workers at once, and each band draws
// every call that reaches its rows, in order, within those rows; Finish
// plays what is left and returns when every band is drawn. The rasterizer
// decides every pixel from its row and column alone, never from where the
// clip starts, so the bands give the bytes one thread would.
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
  void DrawTrianglePair(const TransformedVertex* first, const TransformedVertex* second);
  void DrawLine(const TransformedVertex& a, const TransformedVertex& b);
  void DrawLineList(const TransformedVertex* vertices, uint32_t count);

  // Whether recorded draws wait for Finish.
  bool HasPending() const { return mRecorded > 0; }
  // Whether recorded draws write any of the level's pixels.
  bool WritesPending(const TextureLevel& level) const;
  // Plays the recorded draws that are left and returns when all are drawn.
  void Finish();

 private:
  // The rows of a target the draws of one recording go to, and the bands
  // they are split into.
  struct TargetRows {
    const uint8_t* pixels;
    int32_t width, height, pitch;
    BandEdges edges;
    // Per row, how much the work of the draws changes there from the row
    // above: the next recording's split.
    std::vector<int64_t> workChange;
  };
  // What the draws after a change of state are drawn with.
  struct StateBlock {
    ColourView colour;
    DepthView depth;
    Rect viewport;
    TextureView texture;
    bool textured = false;
    RenderStates states;
    Rasterizer::Path path = Rasterizer::Path::Simd;
    TargetRows* rows = nullptr;  // the bands read only its edges
  };
  enum class Kind : uint8_t { Triangle, Quad, TrianglePair, Line, LineList };
  struct Command {
    Kind kind;
    uint32_t count;
    const StateBlock* block;
    const TransformedVertex* vertices;
    // Rows [top, bottom) hold every pixel the draw may light, about
    // `width` pixels on each.
    int32_t top, bottom, width;
    const Command* next;  // set before the next one is handed out
  };
  // Bytes from `begin` up to `end`.
  struct ByteRange {
    uintptr_t begin, end;
    bool operator==(const ByteRange&) const = default;
  };
  // Where a band stands in the recording: the commands it has drawn, and
  // the rasterizer it draws them with. Held by one thread at a time.
  struct alignas(64) Band {
    std::atomic<bool> taken{false};
    std::atomic<uint32_t> played{0};
    const Command* last = nullptr;
    const StateBlock* applied = nullptr;
    const TargetRows* rows = nullptr;  // whose edges top and bottom are
    int32_t top = 0, bottom = 0;
    Rasterizer raster;
  };
  // Memory for one recording's blocks, commands and vertices, which stays
  // where it is while the bands read it, and is used again by the next.
  class Arena {
   public:
    template <typename T>
    T* Make(size_t count);
    void Reset() { mChunk = mUsed = 0; }

   private:
    static constexpr size_t kChunkBytes = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> mChunks;
    std::vector<size_t> mSizes;
    size_t mChunk = 0, mUsed = 0;
  };

  // Records a draw of `count` vertices; false when it must be drawn at
  // once instead, with nothing pending.
  bool Record(Kind kind, const TransformedVertex* vertices, uint32_t count);
  // Starts a block of the current states, finishing what it must wait
  // for; false when the next draw must be drawn at once.
  bool RecordStates();
  // The rows of the block's target in this recording, split as the last
  // recording's work on that target suggests.
  TargetRows* RowsOf(const ColourView& colour);
  // Notes where the command's vertices lie.
  static void Bound(Command& command);
  // The command's share of the recording's work.
  static int64_t CostOf(const Command& command);
  // Records the command for the bands, and hands out what waits when
  // there is enough of it.
  void Publish(Command& command);
  // The work of each of the target's rows in this recording.
  static void WorkOf(const TargetRows& rows, std::vector<uint64_t>& work);
  // Opens the workers' stream for this recording.
  void CallWorkers();
  // Hands every recorded command to the bands, opening the stream first.
  void HandOut();
  // Plays what the bands have not yet drawn of what is handed out, each
  // band on one thread at a time; false when there was nothing to take.
  static bool PlayReady(void* self);
  bool PlayReady();
  void Play(Band& band, int index, uint32_t from, uint32_t to) const;
  bool AllPlayed() const;
  // Plays the whole recording on this thread, in one band.
  void DrawAlone();
  // Keeps each target's work for the next recording and forgets the rest.
  void Reset();

  Rasterizer mRaster;  // draws at once, and keeps the states
  StateBlock mCurrent;
  bool mCurrentChanged = true;
  Arena mArena;
  const StateBlock* mLastBlock = nullptr;
  std::deque<TargetRows> mTargets;  // of this recording
  // The work of each target's rows in the recordings before.
  struct RowWork {
    const uint8_t* pixels;
    int32_t width, height, pitch;
    std::vector<uint64_t> work;
  };
  std::vector<RowWork> mRowWork;
  const Command* mFirst = nullptr;
  Command* mLast = nullptr;
  uint32_t mRecorded = 0;
  std::atomic<uint32_t> mPublished{0};
  int64_t mWork = 0;  // of this recording
  int64_t mLastWork = 0;  // of the one before
  int64_t mUnpublished = 0;  // pixels recorded but not yet handed out
  int64_t mUnnudged = 0;  // pixels handed out since the workers were nudged
  int mBandCount = 1;
  bool mOpened = false;  // whether the workers were called for this recording
  bool mStreaming = false;  // whether they came: the workers' stream is open
  std::array<Band, kMaxBands> mBands;
  std::vector<ByteRange> mWritten;  // by pending draws
  std::vector<ByteRange> mSampled;
};

}  // namespace sys::gfx
