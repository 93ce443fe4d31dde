#pragma once

#include <cstdint>

#include "system/gfx/Rect.h"
#include "system/gfx/raster/FastSpanPaths.h"
#include "system/gfx/raster/RasterViews.h"
#include "system/gfx/raster/RenderStates.h"
#include "system/gfx/raster/Span.h"
#include "system/gfx/raster/Vertex.h"

namespace sys::gfx {

class ConvexOutline;
struct RectangleHalves;
struct SharedSide;

// Turns vertices already on the target into pixels.
//
// Conventions: pixel (i, j) has its centre at (i, j). A triangle covers the
// centres inside it; a centre on an edge belongs to it when the edge is a
// top or a left edge, so triangles sharing an edge never both draw a pixel
// and never both miss it. Which centres those are is decided exactly, with
// the corners snapped to 1/256 of a pixel (ConvexOutline); attributes are
// interpolated from the corners as given. A line lights, along its major
// axis, the pixels whose centre lies in the half-open span [start, end) from
// its first vertex towards its second; on the minor axis the pixel nearest
// to the line (a tie goes down or right). Texel i of a side of W texels
// covers u in [i/W, (i+1)/W). Nothing is written outside the target and the
// viewport.
//
// Attributes are interpolated with perspective through 1/w unless all
// vertices share one 1/w. Flat shading takes the first vertex's colours.
class Rasterizer {
 public:
  // Simd is the best the processor has; Sse2 and Avx2 choose its fast
  // paths' width (Avx2 is Sse2 where the processor lacks AVX2).
  enum class Path : uint8_t { Plain, Simd, Sse2, Avx2 };

  // The depth view may have no pixels; then nothing is depth tested.
  void SetTarget(const ColourView& colour, const DepthView& depth);
  // The rectangle drawing is clipped to, kept within the target.
  void SetViewport(const Rect& viewport);
  const Rect& Viewport() const { return mViewport; }
  // Null when no texture is bound: the stage then reads opaque white.
  void SetTexture(const TextureView* texture) { mTexture = texture; }
  void SetStates(const RenderStates& states) { mStates = states; }
  const RenderStates& States() const { return mStates; }
  void SetPath(Path path);

  void DrawTriangle(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c);
  // A fan of two triangles, a b c and a c d, drawn as one shape when it is
  // convex and its attributes lie in one plane: the same pixels, fewer and
  // longer spans.
  void DrawQuad(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c,
                const TransformedVertex& d);
  // Two triangles of a list, three vertices each: the pixels of DrawTriangle
  // for each in turn. Where they are the halves of an upright rectangle and
  // the rectangle's rows would give every pixel of the second half the
  // texel coordinates its own spans give it, they are drawn as that box;
  // else, where they share a side and make a convex quad, in one pass.
  void DrawTrianglePair(const TransformedVertex* first, const TransformedVertex* second);
  void DrawLine(const TransformedVertex& a, const TransformedVertex& b);
  // The lines of a list, vertices in pairs: the pixels of DrawLine for each
  // pair in turn. What stays the same over the list is worked out once, and
  // lines along a row with nothing to interpolate, as text is drawn, go
  // straight to the shader.
  void DrawLineList(const TransformedVertex* vertices, uint32_t count);

 private:
  struct Planes;
  // The mipmap level sampled and the filter for it.
  struct LevelChoice {
    int level = 0;
    TextureFilter filter = TextureFilter::Point;
  };

  bool Prepare(const TransformedVertex* const* vertices, int count, DrawSetup& setup) const;
  // The part of Prepare that the states, the target and the texture decide.
  bool PrepareStates(DrawSetup& setup) const;
  // Whether DrawLine would draw the line as a flat row with `setup`'s
  // states: along a row, finite, with nothing to interpolate.
  bool IsFlatRow(const DrawSetup& setup, const TransformedVertex& a, const TransformedVertex& b) const;
  // False for a triangle without area.
  bool TrianglePlanes(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c,
                      const DrawSetup& setup, Planes& planes) const;
  LevelChoice ChooseLevel(const Planes& planes, double x, double y) const;
  // Notes what the shader reads and, without perspective, the level.
  void Finish(const DrawSetup& setup, Planes& planes) const;
  void Fill(const DrawSetup& setup, const Planes& planes, const ConvexOutline& outline) const;
  void FillBox(const DrawSetup& setup, const Planes& planes, const Rect& box) const;
  // The spans Scan and EmitSpan give, for a textured outline whose rows
  // differ in their place and texel coordinates alone.
  void FillShape(const DrawSetup& setup, const Planes& planes, const ConvexOutline& outline) const;
  // The texel coordinates at (x, y) in a level of `width` x `height`
  // texels, as a span's bases.
  static void TexelBasesAt(const Planes& planes, double width, double height, double x, double y, float& s, float& t);
  // Draws two triangles that make a strictly convex quad between them (so
  // that no pixel is both's) in one pass over their rows, each pixel as its
  // own triangle's spans give it: their setup is that of the quad's corners,
  // the first vertices of both hold its colours, `side` is the side they
  // share, and `onePlanes` and `otherPlanes` are the triangles' planes.
  // False, with nothing drawn, unless they are drawn as FillShape draws a
  // triangle, sample one level alike and keep t the same along each row.
  bool DrawHalvesInOnePass(const DrawSetup& setup, const TransformedVertex* const* one,
                           const TransformedVertex* const* other, const SharedSide& side, Planes& onePlanes,
                           Planes& otherPlanes) const;
  // The pixels of both outlines, each with its planes, rows of `one` and
  // `other` never sharing a pixel.
  void FillPair(const DrawSetup& setup, const Planes& onePlanes, const ConvexOutline& one, const Planes& otherPlanes,
                const ConvexOutline& other, int32_t top, int32_t bottom) const;
  // Draws a pair of a triangle list sharing a side in one pass when they
  // make a strictly convex quad; false, with nothing drawn, when not.
  bool DrawSharingSide(const TransformedVertex* first, const TransformedVertex* second);
  // Draws the halves as one box when that gives their pixels; false, with
  // nothing drawn, when it would not.
  bool DrawHalvesAsBox(const RectangleHalves& halves);
  // Whether the box's rows, which take the left half's planes, give each
  // pixel of the right half the texels and weights its own spans would.
  bool BoxKeepsTexels(const Planes& left, const Planes& right, const RectangleHalves& halves, const Rect& box) const;
  // The span of `right - left` pixels from (left, y).
  Span SpanAt(const DrawSetup& setup, const Planes& planes, int32_t y, int32_t left, int32_t right) const;
  void EmitSpan(const DrawSetup& setup, const Planes& planes, int32_t y, int32_t left, int32_t right) const;
  void DrawFlatRow(const DrawSetup& setup, double start, double end, double y) const;
  // Whether IsFlatRow holds for every line of the list: text's lists, whose
  // lines then go to the shader without a check each.
  bool OnlyFlatRows(const DrawSetup& setup, const TransformedVertex* vertices, uint32_t count) const;
  void DrawFlatRows(const DrawSetup& setup, const TransformedVertex* vertices, uint32_t count) const;
  // The pixels DrawLine lights for a line from `start` to `end` along the
  // row at `y`, with nothing to interpolate; false when there are none.
  bool RowPixels(double start, double end, double y, FlatSpan& pixels) const;

  ColourView mColour;
  DepthView mDepth;
  Rect mViewport;
  const TextureView* mTexture = nullptr;
  RenderStates mStates;
  SpanShader mShader = ShadeSpanSimd;
  BoxShader mBoxShader = DrawBoxSimd;
  ShapeShader mShapeShader = DrawShapeSimd;
  PairShader mPairShader = DrawPairSimd;
  FlatSpanShader mFlatShader = ShadeFlatSpansSimd;
};

}  // namespace sys::gfx
