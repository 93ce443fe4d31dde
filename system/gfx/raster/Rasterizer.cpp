#include "system/gfx/raster/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

#include "system/gfx/raster/ConvexOutline.h"
#include "system/gfx/raster/PixelMath.h"
#include "system/gfx/raster/RectangleHalves.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sys::gfx {

// value(x, y) = v0 + dx (x - x0) + dy (y - y0). Left unset until built:
// a primitive builds only the planes it reads, and most read none.
// Outside the unnamed namespace: the rasterizer's planes hold it.
struct LinearPlane {
  double x0, y0, v0, dx, dy;
  double At(double x, double y) const { return v0 + dx * (x - x0) + dy * (y - y0); }
};

namespace {

// Per-vertex values that are interpolated, in this order.
enum Attribute { kQ, kZ, kU, kV, kDiffuse, kSpecular = kDiffuse + 4, kAttributeCount = kSpecular + 4 };

// The bounds below are those of the viewport, whole and not negative: a
// value between them is positive, and truncating it takes its floor.

// The smallest integer not below x, kept within [low, high].
int32_t CeilWithin(double x, int32_t low, int32_t high) {
  if (!(x > low)) return low;
  if (x >= high) return high;
  const auto whole = static_cast<int32_t>(x);
  return whole < x ? whole + 1 : whole;
}

// The smallest integer above x, kept within [low, high].
int32_t AboveWithin(double x, int32_t low, int32_t high) {
  if (!(x >= low)) return low;
  if (x >= high) return high;
  return static_cast<int32_t>(x) + 1;
}

bool IsFinite(const TransformedVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.rhw) &&
         std::isfinite(v.u) && std::isfinite(v.v);
}

// Whether every line of the list runs along a row, its ends apart, with
// finite coordinates, one 1/w and, where they count, one diffuse and one
// specular colour at both ends: with nothing else to tell them apart, each
// is a row DrawLine draws flat. Text's lists are checked whole, without a
// branch a line.
#if defined(__SSE2__)
bool RowsOnly(const TransformedVertex* vertices, uint32_t count, bool diffuseCounts, bool specularCounts) {
  // Of the lanes x, y, z and 1/w, y and 1/w are equal at both ends and x is not.
  constexpr int kCompared = 0b1011, kEqual = 0b1010;
  const int colours = (diffuseCounts ? 0b01 : 0) | (specularCounts ? 0b10 : 0);
  int wrong = 0;
  // x - x is 0 for a finite x and NaN otherwise.
  __m128 notFinite = _mm_setzero_ps();
  for (uint32_t k = 0; k + 1 < count; k += 2) {
    const TransformedVertex& a = vertices[k];
    const TransformedVertex& b = vertices[k + 1];
    const __m128 positionA = _mm_loadu_ps(&a.x), positionB = _mm_loadu_ps(&b.x);
    // Diffuse, specular, u and v.
    const __m128i restA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&a.diffuse));
    const __m128i restB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b.diffuse));
    const __m128 uv = _mm_shuffle_ps(_mm_castsi128_ps(restA), _mm_castsi128_ps(restB), _MM_SHUFFLE(3, 2, 3, 2));
    notFinite = _mm_add_ps(notFinite, _mm_add_ps(_mm_sub_ps(positionA, positionA), _mm_sub_ps(positionB, positionB)));
    notFinite = _mm_add_ps(notFinite, _mm_sub_ps(uv, uv));
    wrong |= (_mm_movemask_ps(_mm_cmpeq_ps(positionA, positionB)) & kCompared) ^ kEqual;
    wrong |= ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(restA, restB))) & colours;
  }
  return wrong == 0 && _mm_movemask_ps(_mm_cmpunord_ps(notFinite, notFinite)) == 0;
}
#else
bool RowsOnly(const TransformedVertex* vertices, uint32_t count, bool diffuseCounts, bool specularCounts) {
  for (uint32_t k = 0; k + 1 < count; k += 2) {
    const TransformedVertex& a = vertices[k];
    const TransformedVertex& b = vertices[k + 1];
    if (a.y != b.y || a.x == b.x || a.rhw != b.rhw || !IsFinite(a) || !IsFinite(b)) return false;
    if ((diffuseCounts && a.diffuse != b.diffuse) || (specularCounts && a.specular != b.specular)) return false;
  }
  return true;
}
#endif

bool ReadsArgument(TextureOp op, TextureArg arg1, TextureArg arg2, TextureArg wanted) {
  switch (op) {
    case TextureOp::Modulate: return arg1 == wanted || arg2 == wanted;
    case TextureOp::SelectArg1: return arg1 == wanted;
    default: return arg2 == wanted;
  }
}

bool StageReads(const TextureStage& stage, TextureArg wanted) {
  return ReadsArgument(stage.colourOp, stage.colourArg1, stage.colourArg2, wanted) ||
         ReadsArgument(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, wanted);
}

bool StageReadsDiffuse(const TextureStage& stage) {
  return StageReads(stage, TextureArg::Diffuse) || StageReads(stage, TextureArg::Current);
}

// Attribute n of a vertex, times 1/w with perspective: worked out for the
// attributes whose planes are read alone.
double VertexValue(const TransformedVertex& v, int n, bool perspective) {
  const double q = perspective ? v.rhw : 1.0;
  switch (n) {
    case kQ: return q;
    case kZ: return v.z;
    case kU: return v.u * q;
    case kV: return v.v * q;
    default: {
      const uint32_t colour = n < kSpecular ? v.diffuse : v.specular;
      const int channel = n < kSpecular ? n - kDiffuse : n - kSpecular;
      return ((colour >> (8 * channel)) & 0xFF) * q;
    }
  }
}

// The attributes whose planes are read while drawing: those the shader
// interpolates and, for the choice of a mipmap level, 1/w and the texture
// coordinates. Planes of the others are never built.
uint32_t PlanesRead(const DrawSetup& setup) {
  uint32_t read = 0;
  if (setup.perspective) read |= 1u << kQ;
  if (setup.depthTest) read |= 1u << kZ;
  if (setup.textured) read |= 1u << kQ | 1u << kU | 1u << kV;
  if (setup.diffuseVaries) read |= 0xFu << kDiffuse;
  if (setup.specularAdd && setup.specularVaries) read |= 0xFu << kSpecular;
  return read;
}

// Slivers can have enormous gradients; kept finite, a step times a pixel
// index never becomes infinite or NaN.
float Finite(double value) {
  constexpr double kLimit = 1e30;
  if (std::isnan(value)) return 0.0f;
  return static_cast<float>(std::clamp(value, -kLimit, kLimit));
}

Interpolant InterpolantAt(const LinearPlane& plane, double x, double y) {
  return {Finite(plane.At(x, y)), Finite(plane.dx)};
}

constexpr uint32_t kTexelPlanes = 1u << kU | 1u << kV;

struct ColumnRange {
  int32_t first, end;
};

// The columns of the box where spans of the rectangle's right half may
// start: where the diagonal between the halves crosses the box's rows, a
// column more on each side for the snapping of its ends, kept within the
// box as the spans are. The diagonal's column goes one way down the rows.
ColumnRange DiagonalColumns(const RectangleHalves& halves, const Rect& box) {
  const TransformedVertex& topLeft = *halves.corners[0];
  const bool fromTopLeft = std::any_of(halves.right, halves.right + 3, [&](const TransformedVertex& v) {
    return v.x == topLeft.x && v.y == topLeft.y;
  });
  const TransformedVertex& upper = fromTopLeft ? topLeft : *halves.corners[1];
  const TransformedVertex& lower = fromTopLeft ? *halves.corners[2] : *halves.corners[3];
  const double slope = (double{lower.x} - upper.x) / (double{lower.y} - upper.y);
  auto at = [&](int32_t y) { return upper.x + (y - double{upper.y}) * slope; };
  const double a = at(box.top), b = at(box.bottom - 1);
  const auto first = static_cast<int32_t>(std::floor(std::min(a, b))) - 1;
  const auto last = static_cast<int32_t>(std::ceil(std::max(a, b))) + 1;
  return {std::clamp(first, box.left, box.right - 1), std::clamp(last, box.left, box.right - 1) + 1};
}

// Whether `alone` lies left of the side from `a` to `b`, on the rows the
// side crosses (the cross product of the side, taken downwards, and the way
// to `alone`).
bool LeftOfSide(const TransformedVertex& alone, const TransformedVertex& a, const TransformedVertex& b) {
  const TransformedVertex& upper = a.y <= b.y ? a : b;
  const TransformedVertex& lower = a.y <= b.y ? b : a;
  const double dx = double{lower.x} - upper.x, dy = double{lower.y} - upper.y;
  return dx * (double{alone.y} - upper.y) - dy * (double{alone.x} - upper.x) > 0;
}

}  // namespace

struct Rasterizer::Planes {
  LinearPlane plane[kAttributeCount];  // those of PlanesRead only are set
  uint32_t used = 0;  // bits of the attributes the shader reads
  bool fixedLevel = false;
  LevelChoice level;
};

void Rasterizer::SetPath(Path path) {
  switch (path) {
    case Path::Plain:
      mShader = ShadeSpanPlain, mBoxShader = ShadeBoxRows, mShapeShader = ShadeShapeRows;
      mPairShader = ShadePairRows;
      break;
    case Path::Sse2:
      mShader = ShadeSpanSse2, mBoxShader = DrawBoxSse2, mShapeShader = DrawShapeSse2, mPairShader = DrawPairSse2;
      break;
    case Path::Avx2:
      mShader = ShadeSpanAvx2, mBoxShader = DrawBoxAvx2, mShapeShader = DrawShapeAvx2, mPairShader = DrawPairAvx2;
      break;
    default:
      mShader = ShadeSpanSimd, mBoxShader = DrawBoxSimd, mShapeShader = DrawShapeSimd, mPairShader = DrawPairSimd;
      break;
  }
  mFlatShader = path == Path::Plain ? ShadeFlatSpansPlain : ShadeFlatSpansSimd;
}

void Rasterizer::SetTarget(const ColourView& colour, const DepthView& depth) {
  mColour = colour;
  mDepth = depth;
  SetViewport(mViewport);
}

void Rasterizer::SetViewport(const Rect& viewport) {
  int32_t width = mColour.width;
  int32_t height = mColour.height;
  if (mDepth.pixels) {
    width = std::min(width, mDepth.width);
    height = std::min(height, mDepth.height);
  }
  mViewport = viewport;
  mViewport.left = std::clamp(viewport.left, 0, width);
  mViewport.top = std::clamp(viewport.top, 0, height);
  mViewport.right = std::clamp(viewport.right, mViewport.left, width);
  mViewport.bottom = std::clamp(viewport.bottom, mViewport.top, height);
}

bool Rasterizer::PrepareStates(DrawSetup& setup) const {
  if (!mColour.pixels || mViewport.left >= mViewport.right || mViewport.top >= mViewport.bottom) return false;
  setup.states = &mStates;
  setup.target = mColour;
  setup.depth = mDepth;
  setup.depthTest = mStates.depthEnable && mDepth.pixels;
  setup.depthWrite = setup.depthTest && mStates.depthWriteEnable;
  setup.textured = mTexture && mTexture->levelCount > 0 && StageReads(mStates.stage, TextureArg::Texture);
  setup.specularAdd = mStates.specularEnable;
  return true;
}

bool Rasterizer::Prepare(const TransformedVertex* const* vertices, int count, DrawSetup& setup) const {
  if (!PrepareStates(setup)) return false;
  bool perspective = false;
  bool diffuseVaries = false;
  bool specularVaries = false;
  for (int k = 0; k < count; ++k) {
    if (!IsFinite(*vertices[k])) return false;
    perspective |= vertices[k]->rhw != vertices[0]->rhw;
    diffuseVaries |= vertices[k]->diffuse != vertices[0]->diffuse;
    specularVaries |= vertices[k]->specular != vertices[0]->specular;
  }
  if (perspective) {
    for (int k = 0; k < count; ++k) {
      if (!(vertices[k]->rhw > 0)) return false;
    }
  }
  const bool gouraud = mStates.shadeMode == ShadeMode::Gouraud;
  setup.perspective = perspective;
  setup.diffuseVaries = gouraud && diffuseVaries && StageReadsDiffuse(mStates.stage);
  setup.diffuse = vertices[0]->diffuse;
  setup.specularVaries = gouraud && specularVaries;
  setup.specular = vertices[0]->specular;
  return true;
}

Rasterizer::LevelChoice Rasterizer::ChooseLevel(const Planes& planes, double x, double y) const {
  const LinearPlane& q = planes.plane[kQ];
  const LinearPlane& u = planes.plane[kU];
  const LinearPlane& v = planes.plane[kV];
  // Derivatives of u and v in texels of the largest level (q is 1
  // throughout without perspective).
  const double qa = q.At(x, y), ua = u.At(x, y), va = v.At(x, y);
  const double q2 = qa * qa;
  const double w = mTexture->levels[0].width, h = mTexture->levels[0].height;
  const double dsdx = (u.dx * qa - ua * q.dx) / q2 * w, dsdy = (u.dy * qa - ua * q.dy) / q2 * w;
  const double dtdx = (v.dx * qa - va * q.dx) / q2 * h, dtdy = (v.dy * qa - va * q.dy) / q2 * h;
  const double rho2 = std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
  const TextureStage& stage = mStates.stage;
  if (rho2 <= 1.0 || !std::isfinite(rho2)) return {0, stage.magFilter};
  int level = 0;
  if (stage.mipFilter == MipFilter::Point) {
    // The nearest level: log2 of rho, rounded.
    level = std::clamp(static_cast<int>(std::floor(0.5 * std::log2(rho2) + 0.5)), 0, mTexture->levelCount - 1);
  }
  return {level, stage.minFilter};
}

void Rasterizer::Finish(const DrawSetup& setup, Planes& planes) const {
  planes.used = 0;
  if (setup.perspective) planes.used |= 1u << kQ;
  if (setup.depthTest) planes.used |= 1u << kZ;
  if (setup.textured) planes.used |= 1u << kU | 1u << kV;
  if (setup.diffuseVaries) planes.used |= 0xFu << kDiffuse;
  if (setup.specularAdd && setup.specularVaries) planes.used |= 0xFu << kSpecular;
  // Without perspective the derivatives, and so the level, are the same
  // everywhere.
  planes.fixedLevel = setup.textured && !setup.perspective;
  if (planes.fixedLevel) planes.level = ChooseLevel(planes, planes.plane[kU].x0, planes.plane[kU].y0);
}

Span Rasterizer::SpanAt(const DrawSetup& setup, const Planes& planes, int32_t y, int32_t left, int32_t right) const {
  Span span;
  span.x = left;
  span.y = y;
  span.count = right - left;
  const double x = left;
  if (const uint32_t interpolated = planes.used & ~kTexelPlanes; interpolated != 0) {
    Interpolant* targets[kAttributeCount] = {&span.q, &span.z, nullptr, nullptr};
    for (int c = 0; c < 4; ++c) {
      targets[kDiffuse + c] = &span.diffuse[c];
      targets[kSpecular + c] = &span.specular[c];
    }
    for (uint32_t used = interpolated; used != 0; used &= used - 1) {
      const int n = std::countr_zero(used);
      *targets[n] = InterpolantAt(planes.plane[n], x, y);
    }
  }
  if (setup.textured) {
    const LevelChoice choice = planes.fixedLevel ? planes.level : ChooseLevel(planes, x, y);
    span.level = &mTexture->levels[choice.level];
    span.filter = choice.filter;
    const double sScale = span.level->width, tScale = span.level->height;
    TexelBasesAt(planes, sScale, tScale, x, y, span.s.base, span.t.base);
    span.s.step = Finite(planes.plane[kU].dx * sScale);
    span.t.step = Finite(planes.plane[kV].dx * tScale);
  }
  return span;
}

// Inlined: the shape's rows call it once a row.
[[gnu::always_inline]] inline void Rasterizer::TexelBasesAt(const Planes& planes, double width, double height,
                                                            double x, double y, float& s, float& t) {
  s = Finite(planes.plane[kU].At(x, y) * width);
  t = Finite(planes.plane[kV].At(x, y) * height);
}

void Rasterizer::EmitSpan(const DrawSetup& setup, const Planes& planes, int32_t y, int32_t left,
                          int32_t right) const {
  mShader(setup, SpanAt(setup, planes, y, left, right));
}

bool Rasterizer::TrianglePlanes(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c,
                                const DrawSetup& setup, Planes& planes) const {
  const double x1 = double{b.x} - a.x, y1 = double{b.y} - a.y;
  const double x2 = double{c.x} - a.x, y2 = double{c.y} - a.y;
  const double det = x1 * y2 - x2 * y1;
  if (!(det != 0) || !std::isfinite(det)) return false;
  const uint32_t read = PlanesRead(setup);
  if (read == 0) return true;
  for (uint32_t left = read; left != 0; left &= left - 1) {
    const int n = std::countr_zero(left);
    const double at = VertexValue(a, n, setup.perspective);
    const double f1 = VertexValue(b, n, setup.perspective) - at;
    const double f2 = VertexValue(c, n, setup.perspective) - at;
    planes.plane[n] = {a.x, a.y, at, (f1 * y2 - f2 * y1) / det, (f2 * x1 - f1 * x2) / det};
  }
  return true;
}

void Rasterizer::Fill(const DrawSetup& setup, const Planes& planes, const ConvexOutline& outline) const {
  // Without perspective and with nothing but texel coordinates to
  // interpolate, the spans of an upright box differ from row to row in
  // their row and texel coordinates alone.
  const bool rowsMoveTexels = (planes.used & ~kTexelPlanes) == 0 && (!setup.textured || planes.fixedLevel);
  if (Rect box; rowsMoveTexels && outline.UprightBox(mViewport, box)) {
    FillBox(setup, planes, box);
    return;
  }
  if (rowsMoveTexels && setup.textured) {
    FillShape(setup, planes, outline);
    return;
  }
  outline.Scan(mViewport, [&](int32_t y, int32_t left, int32_t right) { EmitSpan(setup, planes, y, left, right); });
}

// The spans Scan and EmitSpan give for the box, the first row's worked out
// whole and the others' texel coordinates alone, handed to the box shader
// some rows at a time.
void Rasterizer::FillBox(const DrawSetup& setup, const Planes& planes, const Rect& box) const {
  if (box.left >= box.right || box.top >= box.bottom) return;
  BoxRows rows;
  rows.first = SpanAt(setup, planes, box.top, box.left, box.right);
  const LinearPlane& u = planes.plane[kU];
  const LinearPlane& v = planes.plane[kV];
  const double x = box.left;
  const Span& first = rows.first;
  const double sScale = setup.textured ? first.level->width : 0, tScale = setup.textured ? first.level->height : 0;
  // Upright in the texture too, s is the same on every row; unless it is
  // 0, whose sign the sum might turn.
  const bool sStays = !setup.textured || (u.dy == 0 && first.s.base != 0);
  float s[kBoxRows], t[kBoxRows];
  rows.s = s;
  rows.t = t;
  for (int32_t top = box.top; top < box.bottom; top += kBoxRows) {
    rows.first.y = top;
    rows.rows = std::min(kBoxRows, box.bottom - top);
    for (int32_t r = 0; r < rows.rows; ++r) {
      const int32_t y = top + r;
      const bool given = y == box.top || !setup.textured;
      s[r] = given || sStays ? first.s.base : Finite(u.At(x, y) * sScale);
      t[r] = given ? first.t.base : Finite(v.At(x, y) * tScale);
    }
    mBoxShader(setup, rows, mShader);
  }
}

void Rasterizer::FillShape(const DrawSetup& setup, const Planes& planes, const ConvexOutline& outline) const {
  ShapeRow rows[kBoxRows];
  ShapeRows shape;
  shape.rows = rows;
  const TextureLevel& level = mTexture->levels[planes.level.level];
  const double width = level.width, height = level.height;
  outline.Scan(mViewport, [&](int32_t y, int32_t left, int32_t right) {
    if (shape.count == 0) shape.first = SpanAt(setup, planes, y, left, right);
    ShapeRow& row = rows[shape.count];
    row.x = left, row.y = y, row.count = right - left;
    TexelBasesAt(planes, width, height, left, y, row.s, row.t);
    if (++shape.count == kBoxRows) {
      mShapeShader(setup, shape, mShader);
      shape.count = 0;
    }
  });
  if (shape.count > 0) mShapeShader(setup, shape, mShader);
}

void Rasterizer::DrawTriangle(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c) {
  const TransformedVertex* vertices[3] = {&a, &b, &c};
  DrawSetup setup;
  Planes planes;
  if (!Prepare(vertices, 3, setup) || !TrianglePlanes(a, b, c, setup, planes)) return;
  Finish(setup, planes);
  Fill(setup, planes, ConvexOutline(vertices, 3));
}

void Rasterizer::DrawQuad(const TransformedVertex& a, const TransformedVertex& b, const TransformedVertex& c,
                          const TransformedVertex& d) {
  const TransformedVertex* corners[4] = {&a, &b, &c, &d};
  auto drawHalves = [&] {
    DrawTriangle(a, b, c);
    DrawTriangle(a, c, d);
  };
  // A quad reaching past the guard band would be clipped to more corners.
  const bool withinBand = std::all_of(std::begin(corners), std::end(corners), [](const TransformedVertex* corner) {
    return ConvexOutline::WithinGuardBand(*corner);
  });
  DrawSetup setup;
  Planes planes, second;
  if (!withinBand || !Prepare(corners, 4, setup) || !TrianglePlanes(a, b, c, setup, planes) ||
      !TrianglePlanes(a, c, d, setup, second)) {
    drawHalves();
    return;
  }
  const ConvexOutline outline(corners, 4);
  if (!outline.IsStrictlyConvex()) {
    drawHalves();
    return;
  }
  Finish(setup, planes);
  // One plane for both halves, or they are drawn as the two triangles.
  for (uint32_t used = planes.used; used != 0; used &= used - 1) {
    const int n = std::countr_zero(used);
    auto same = [](double p, double q) { return std::abs(p - q) <= 1e-12 * (std::abs(p) + std::abs(q)); };
    if (!same(planes.plane[n].dx, second.plane[n].dx) || !same(planes.plane[n].dy, second.plane[n].dy)) {
      const TransformedVertex* one[3] = {&a, &b, &c};
      const TransformedVertex* other[3] = {&a, &c, &d};
      // The fan's halves share the side from a to c.
      const SharedSide diagonal{{0, 2}, 1, 2};
      if (!DrawHalvesInOnePass(setup, one, other, diagonal, planes, second)) drawHalves();
      return;
    }
  }
  // The outline's sides are those of the two triangles and their shared
  // diagonal splits its centres between them, so the quad covers exactly the
  // pixels of its two triangles.
  Fill(setup, planes, outline);
}

void Rasterizer::DrawTrianglePair(const TransformedVertex* first, const TransformedVertex* second) {
  if (RectangleHalves halves; SplitsRectangle(first, second, halves) && DrawHalvesAsBox(halves)) return;
  if (DrawSharingSide(first, second)) return;
  DrawTriangle(first[0], first[1], first[2]);
  DrawTriangle(second[0], second[1], second[2]);
}

bool Rasterizer::DrawSharingSide(const TransformedVertex* first, const TransformedVertex* second) {
  const TransformedVertex* one[3] = {&first[0], &first[1], &first[2]};
  const TransformedVertex* other[3] = {&second[0], &second[1], &second[2]};
  SharedSide side;
  if (!ShareSide(one, other, side)) return false;
  const TransformedVertex* vertices[6] = {one[0], one[1], one[2], other[0], other[1], other[2]};
  const TransformedVertex* corners[4] = {one[side.oneAlone], one[side.oneShared[0]], other[side.otherAlone],
                                         one[side.oneShared[1]]};
  const bool withinBand = std::all_of(std::begin(vertices), std::end(vertices), [](const TransformedVertex* v) {
    return ConvexOutline::WithinGuardBand(*v);
  });
  DrawSetup setup;
  Planes onePlanes, otherPlanes;
  // Unless their colours vary, each triangle is drawn in its first vertex's.
  return withinBand && first[0].diffuse == second[0].diffuse && first[0].specular == second[0].specular &&
         Prepare(vertices, 6, setup) && TrianglePlanes(first[0], first[1], first[2], setup, onePlanes) &&
         TrianglePlanes(second[0], second[1], second[2], setup, otherPlanes) &&
         ConvexOutline(corners, 4).IsStrictlyConvex() &&
         DrawHalvesInOnePass(setup, one, other, side, onePlanes, otherPlanes);
}

bool Rasterizer::DrawHalvesInOnePass(const DrawSetup& setup, const TransformedVertex* const* one,
                                     const TransformedVertex* const* other, const SharedSide& side,
                                     Planes& onePlanes, Planes& otherPlanes) const {
  Finish(setup, onePlanes);
  Finish(setup, otherPlanes);
  const bool shaped = setup.textured && onePlanes.fixedLevel && (onePlanes.used & ~kTexelPlanes) == 0;
  // Rows along which t stays, as a quad upright in its texture has, cost
  // a span each part; a turned quad's rows cost as much either way.
  const bool levelRows = onePlanes.plane[kV].dx == 0 && otherPlanes.plane[kV].dx == 0;
  if (!shaped || !levelRows || onePlanes.level.level != otherPlanes.level.level ||
      onePlanes.level.filter != otherPlanes.level.filter) {
    return false;
  }
  // Every row with centres of either, the rows of corners snapped to the
  // grid among them.
  double top = one[0]->y, bottom = one[0]->y;
  for (int k = 0; k < 3; ++k) {
    top = std::min({top, double{one[k]->y}, double{other[k]->y}});
    bottom = std::max({bottom, double{one[k]->y}, double{other[k]->y}});
  }
  auto row = [&](double y) {
    return static_cast<int32_t>(
        std::clamp(std::floor(y), static_cast<double>(mViewport.top), static_cast<double>(mViewport.bottom)));
  };
  const int32_t first = row(top), end = std::min(row(bottom) + 1, mViewport.bottom);
  const bool oneOnLeft = LeftOfSide(*one[side.oneAlone], *one[side.oneShared[0]], *one[side.oneShared[1]]);
  const ConvexOutline oneOutline(one, 3), otherOutline(other, 3);
  if (oneOnLeft) {
    FillPair(setup, onePlanes, oneOutline, otherPlanes, otherOutline, first, end);
  } else {
    FillPair(setup, otherPlanes, otherOutline, onePlanes, oneOutline, first, end);
  }
  return true;
}

void Rasterizer::FillPair(const DrawSetup& setup, const Planes& leftPlanes, const ConvexOutline& left,
                          const Planes& rightPlanes, const ConvexOutline& right, int32_t top, int32_t bottom) const {
  const TextureLevel& level = mTexture->levels[leftPlanes.level.level];
  const double width = level.width, height = level.height;
  PairRow rows[kBoxRows];
  PairRows pair;
  pair.rows = rows;
  auto add = [&](int32_t y, int32_t x, int32_t split, int32_t end) {
    if (pair.count == 0) {
      pair.left = SpanAt(setup, leftPlanes, y, x, split);
      pair.right = SpanAt(setup, rightPlanes, y, split, end);
    }
    PairRow& row = rows[pair.count];
    row = {y, x, split, end, 0.0f, 0.0f, 0.0f, 0.0f};
    if (split > x) TexelBasesAt(leftPlanes, width, height, x, y, row.sLeft, row.tLeft);
    if (end > split) TexelBasesAt(rightPlanes, width, height, split, y, row.sRight, row.tRight);
    if (++pair.count == kBoxRows) {
      mPairShader(setup, pair, mShader);
      pair.count = 0;
    }
  };
  struct Cover {
    int32_t begin = 0, end = 0;
  };
  for (int32_t first = top; first < bottom; first += kBoxRows) {
    Rect area = mViewport;
    area.top = first;
    area.bottom = std::min(first + kBoxRows, bottom);
    Cover lefts[kBoxRows], rights[kBoxRows];
    left.Scan(area, [&](int32_t y, int32_t begin, int32_t end) { lefts[y - first] = {begin, end}; });
    right.Scan(area, [&](int32_t y, int32_t begin, int32_t end) { rights[y - first] = {begin, end}; });
    for (int32_t y = area.top; y < area.bottom; ++y) {
      const Cover& l = lefts[y - first];
      const Cover& r = rights[y - first];
      const bool hasLeft = l.begin < l.end, hasRight = r.begin < r.end;
      if (hasLeft && hasRight && l.end == r.begin) {
        add(y, l.begin, l.end, r.end);
        continue;
      }
      // Rows that meet elsewhere, if any, are drawn part by part.
      if (hasLeft) add(y, l.begin, l.end, l.end);
      if (hasRight) add(y, r.begin, r.begin, r.end);
    }
  }
  if (pair.count > 0) mPairShader(setup, pair, mShader);
}

bool Rasterizer::DrawHalvesAsBox(const RectangleHalves& halves) {
  const TransformedVertex* left = halves.left;
  const TransformedVertex* right = halves.right;
  const TransformedVertex* vertices[6] = {&left[0], &left[1], &left[2], &right[0], &right[1], &right[2]};
  const bool withinBand = std::all_of(std::begin(vertices), std::end(vertices), [](const TransformedVertex* v) {
    return ConvexOutline::WithinGuardBand(*v);
  });
  DrawSetup setup;
  Planes leftPlanes, rightPlanes;
  // Unless their colours vary, each half is drawn in its first vertex's.
  if (!withinBand || !Prepare(vertices, 6, setup) || left[0].diffuse != right[0].diffuse ||
      left[0].specular != right[0].specular || !TrianglePlanes(left[0], left[1], left[2], setup, leftPlanes) ||
      !TrianglePlanes(right[0], right[1], right[2], setup, rightPlanes)) {
    return false;
  }
  Finish(setup, leftPlanes);
  Finish(setup, rightPlanes);
  const bool rowsMoveTexels = (leftPlanes.used & ~kTexelPlanes) == 0 && (!setup.textured || leftPlanes.fixedLevel);
  // BoxKeepsTexels checks every column where a span of the right half may
  // start against each pixel after it: a rectangle much wider than tall
  // would cost more to check than to draw, and is left to the triangles.
  constexpr float kWidestChecked = 64;
  const float width = halves.corners[1]->x - halves.corners[0]->x;
  const float height = halves.corners[3]->y - halves.corners[0]->y;
  const bool checkable = width <= kWidestChecked && width <= 2 * height;
  Rect box;
  if (!rowsMoveTexels || (setup.textured && !checkable) ||
      !ConvexOutline(halves.corners, 4).UprightBox(mViewport, box)) {
    return false;
  }
  if (setup.textured && !BoxKeepsTexels(leftPlanes, rightPlanes, halves, box)) return false;
  // The halves' sides and their shared diagonal split the rectangle's
  // centres between them: the box covers exactly their pixels.
  FillBox(setup, leftPlanes, box);
  return true;
}

bool Rasterizer::BoxKeepsTexels(const Planes& left, const Planes& right, const RectangleHalves& halves,
                                const Rect& box) const {
  const LinearPlane &uLeft = left.plane[kU], &vLeft = left.plane[kV];
  const LinearPlane &uRight = right.plane[kU], &vRight = right.plane[kV];
  // With s along the rows and t down the columns, a row's t is one value
  // and s steps alike from wherever a span starts.
  if (uLeft.dy != 0 || uRight.dy != 0 || vLeft.dx != 0 || vRight.dx != 0 || uLeft.dx != uRight.dx ||
      left.level.level != right.level.level || left.level.filter != right.level.filter) {
    return false;
  }
  const TextureLevel& level = mTexture->levels[left.level.level];
  const double sScale = level.width, tScale = level.height;
  const TextureFilter filter = left.level.filter;
  // The pixels' texel coordinates may differ in their last bits as long as
  // they sample the same texels with the same weights.
  auto samePoint = [filter](float a, float b) {
    return pixel::SamplePointOf(filter, a) == pixel::SamplePointOf(filter, b);
  };
  const bool sameRows = vLeft.y0 == vRight.y0 && vLeft.v0 == vRight.v0 && vLeft.dy == vRight.dy;
  for (int32_t y = box.top; !sameRows && y < box.bottom; ++y) {
    if (!samePoint(Finite(vRight.At(box.left, y) * tScale), Finite(vLeft.At(box.left, y) * tScale))) return false;
  }
  // The right half's spans start where the diagonal crosses the box's
  // rows: only those columns are checked, so that a band of the rows checks
  // its own.
  const ColumnRange starts = DiagonalColumns(halves, box);
  const float step = Finite(uLeft.dx * sScale);
  const float boxS = Finite(uLeft.At(box.left, box.top) * sScale);
  for (int32_t begin = starts.first; begin < starts.end; ++begin) {
    const float spanS = Finite(uRight.At(begin, box.top) * sScale);
    for (int32_t x = begin; x < box.right; ++x) {
      if (!samePoint(spanS + step * static_cast<float>(x - begin), boxS + step * static_cast<float>(x - box.left))) {
        return false;
      }
    }
  }
  return true;
}

void Rasterizer::DrawLine(const TransformedVertex& a, const TransformedVertex& b) {
  const TransformedVertex* vertices[2] = {&a, &b};
  DrawSetup setup;
  if (!Prepare(vertices, 2, setup)) return;
  const double dx = double{b.x} - a.x, dy = double{b.y} - a.y;
  if (dx == 0 && dy == 0) return;
  if (dy == 0 && PlanesRead(setup) == 0) {
    DrawFlatRow(setup, a.x, b.x, a.y);
    return;
  }
  const bool xMajor = std::abs(dx) >= std::abs(dy);

  // Attributes change along the major axis only.
  Planes planes;
  if (const uint32_t read = PlanesRead(setup); read != 0) {
    for (uint32_t left = read; left != 0; left &= left - 1) {
      const int n = std::countr_zero(left);
      const double at = VertexValue(a, n, setup.perspective);
      const double change = VertexValue(b, n, setup.perspective) - at;
      planes.plane[n] = {a.x, a.y, at, xMajor ? change / dx : 0, xMajor ? 0 : change / dy};
    }
  }
  Finish(setup, planes);

  const double start = xMajor ? a.x : a.y, end = xMajor ? b.x : b.y;
  const double minorStart = xMajor ? a.y : a.x;
  const double slope = xMajor ? dy / dx : dx / dy;
  const int32_t low = xMajor ? mViewport.left : mViewport.top;
  const int32_t high = xMajor ? mViewport.right : mViewport.bottom;
  const int32_t minorLow = xMajor ? mViewport.top : mViewport.left;
  const int32_t minorHigh = xMajor ? mViewport.bottom : mViewport.right;
  // Centres in [start, end) when going up the axis, in (end, start] going down.
  const int32_t first = end > start ? CeilWithin(start, low, high) : AboveWithin(end, low, high);
  const int32_t last = end > start ? CeilWithin(end, low, high) : AboveWithin(start, low, high);

  int32_t runBegin = 0, runEnd = 0, runRow = 0;
  for (int32_t major = first; major < last; ++major) {
    const double minor = std::floor(minorStart + (major - start) * slope + 0.5);
    if (minor < minorLow || minor >= minorHigh) continue;
    const auto row = static_cast<int32_t>(minor);
    if (xMajor && runEnd > runBegin && row == runRow && major == runEnd) {
      ++runEnd;
      continue;
    }
    if (runEnd > runBegin) EmitSpan(setup, planes, runRow, runBegin, runEnd);
    if (xMajor) {
      runBegin = major, runEnd = major + 1, runRow = row;
    } else {
      runBegin = row, runEnd = row + 1, runRow = major;
    }
  }
  if (runEnd > runBegin) EmitSpan(setup, planes, runRow, runBegin, runEnd);
}

// The stepping of DrawLine for a line along a row with nothing to
// interpolate, as text is drawn: every pixel lands on the row nearest to
// it, in one run.
void Rasterizer::DrawFlatRow(const DrawSetup& setup, double start, double end, double y) const {
  // Nothing is interpolated: the span is its place alone.
  if (FlatSpan pixels; RowPixels(start, end, y, pixels)) {
    Span span;
    span.x = pixels.x, span.y = pixels.y, span.count = pixels.count;
    mShader(setup, span);
  }
}

bool Rasterizer::RowPixels(double start, double end, double y, FlatSpan& pixels) const {
  // The nearest row, floor(y + 0.5), is within the viewport's whole bounds
  // just when y + 0.5 is.
  const double centre = y + 0.5;
  if (!(centre >= mViewport.top && centre < mViewport.bottom)) return false;
  const int32_t first = end > start ? CeilWithin(start, mViewport.left, mViewport.right)
                                    : AboveWithin(end, mViewport.left, mViewport.right);
  const int32_t last = end > start ? CeilWithin(end, mViewport.left, mViewport.right)
                                   : AboveWithin(start, mViewport.left, mViewport.right);
  pixels.x = first;
  pixels.y = static_cast<int32_t>(centre);
  pixels.count = last - first;
  return first < last;
}

bool Rasterizer::IsFlatRow(const DrawSetup& setup, const TransformedVertex& a, const TransformedVertex& b) const {
  if (setup.depthTest || setup.textured || a.y != b.y || a.x == b.x || a.rhw != b.rhw) return false;
  if (!IsFinite(a) || !IsFinite(b)) return false;
  // Colours that differ are still flat when flat shading or the stage ignores them.
  const bool gouraud = mStates.shadeMode == ShadeMode::Gouraud;
  if (a.diffuse != b.diffuse && gouraud && StageReadsDiffuse(mStates.stage)) return false;
  return a.specular == b.specular || !gouraud || !setup.specularAdd;
}

bool Rasterizer::OnlyFlatRows(const DrawSetup& setup, const TransformedVertex* vertices, uint32_t count) const {
  if (setup.depthTest || setup.textured) return false;
  const bool gouraud = mStates.shadeMode == ShadeMode::Gouraud;
  return RowsOnly(vertices, count, gouraud && StageReadsDiffuse(mStates.stage), gouraud && setup.specularAdd);
}

void Rasterizer::DrawFlatRows(const DrawSetup& setup, const TransformedVertex* vertices, uint32_t count) const {
  constexpr int32_t kBatch = 128;
  FlatSpan spans[kBatch];
  int32_t spanCount = 0;
  for (uint32_t k = 0; k + 1 < count; k += 2) {
    const TransformedVertex& a = vertices[k];
    FlatSpan& span = spans[spanCount];
    if (!RowPixels(a.x, vertices[k + 1].x, a.y, span)) continue;
    span.diffuse = a.diffuse;
    span.specular = a.specular;
    if (++spanCount == kBatch) {
      mFlatShader(setup, spans, spanCount);
      spanCount = 0;
    }
  }
  if (spanCount > 0) mFlatShader(setup, spans, spanCount);
}

void Rasterizer::DrawLineList(const TransformedVertex* vertices, uint32_t count) {
  DrawSetup setup;
  if (!PrepareStates(setup)) return;
  if (OnlyFlatRows(setup, vertices, count)) {
    DrawFlatRows(setup, vertices, count);
    return;
  }
  // Flat rows wait here to be shaded together, and are shaded before any
  // other line, so that every line still blends over the ones before it.
  constexpr int32_t kWaiting = 128;
  FlatSpan waiting[kWaiting];
  int32_t waitingCount = 0;
  auto shadeWaiting = [&] {
    if (waitingCount > 0) mFlatShader(setup, waiting, waitingCount);
    waitingCount = 0;
  };
  for (uint32_t k = 0; k + 1 < count; k += 2) {
    const TransformedVertex& a = vertices[k];
    const TransformedVertex& b = vertices[k + 1];
    if (!IsFlatRow(setup, a, b)) {
      shadeWaiting();
      DrawLine(a, b);
      continue;
    }
    FlatSpan& span = waiting[waitingCount];
    if (!RowPixels(a.x, b.x, a.y, span)) continue;
    span.diffuse = a.diffuse;
    span.specular = a.specular;
    if (++waitingCount == kWaiting) shadeWaiting();
  }
  shadeWaiting();
}

}  // namespace sys::gfx
