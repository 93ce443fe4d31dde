#include "system/gfx/raster/RectangleHalves.h"

#include <bit>
#include <cmath>

namespace sys::gfx {
namespace {

constexpr int kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3;

// The two values a coordinate takes over six vertices, least first; false
// when it takes another number of them, or one is not finite.
template <typename Coordinate>
bool TwoValues(const TransformedVertex* const (&vertices)[6], Coordinate coordinate, float& low, float& high) {
  low = high = coordinate(*vertices[0]);
  for (const TransformedVertex* vertex : vertices) {
    const float value = coordinate(*vertex);
    if (!std::isfinite(value)) return false;
    if (value == low || value == high) continue;
    if (low != high) return false;
    (value < low ? low : high) = value;
  }
  return low != high;
}

// The corner a triangle lacks, or -1 when its vertices are not three
// corners of the rectangle.
int MissingCorner(const TransformedVertex* triangle, float right, float bottom) {
  int held = 0;
  for (int k = 0; k < 3; ++k) held |= 1 << ((triangle[k].x == right ? 1 : 0) + (triangle[k].y == bottom ? 2 : 0));
  switch (held) {
    case 0b1110: return kTopLeft;
    case 0b1101: return kTopRight;
    case 0b1011: return kBottomLeft;
    case 0b0111: return kBottomRight;
    default: return -1;
  }
}

}  // namespace

bool SplitsRectangle(const TransformedVertex* first, const TransformedVertex* second, RectangleHalves& halves) {
  const TransformedVertex* const vertices[6] = {&first[0], &first[1], &first[2], &second[0], &second[1], &second[2]};
  float left, right, top, bottom;
  if (!TwoValues(vertices, [](const TransformedVertex& v) { return v.x; }, left, right) ||
      !TwoValues(vertices, [](const TransformedVertex& v) { return v.y; }, top, bottom)) {
    return false;
  }
  const int firstLacks = MissingCorner(first, right, bottom);
  const int secondLacks = MissingCorner(second, right, bottom);
  // Halves lacking opposite corners meet on the diagonal between the
  // other two; any other pair overlaps.
  if (firstLacks < 0 || secondLacks != kBottomRight - firstLacks) return false;
  // The corners of the half that has them.
  auto corner = [&](int wanted) {
    const TransformedVertex* triangle = firstLacks == wanted ? second : first;
    for (int k = 0;; ++k) {
      const TransformedVertex& v = triangle[k];
      if ((v.x == right ? 1 : 0) + (v.y == bottom ? 2 : 0) == wanted) return &v;
    }
  };
  halves.corners[0] = corner(kTopLeft);
  halves.corners[1] = corner(kTopRight);
  halves.corners[2] = corner(kBottomRight);
  halves.corners[3] = corner(kBottomLeft);
  const bool firstOnLeft = firstLacks == kTopRight || firstLacks == kBottomRight;
  halves.left = firstOnLeft ? first : second;
  halves.right = firstOnLeft ? second : first;
  return true;
}

bool ShareSide(const TransformedVertex* const* one, const TransformedVertex* const* other, SharedSide& side) {
  auto samePlace = [](const TransformedVertex& a, const TransformedVertex& b) { return a.x == b.x && a.y == b.y; };
  int shared = 0, otherHeld = 0;
  side.oneAlone = -1;
  for (int i = 0; i < 3; ++i) {
    int match = -1;
    for (int j = 0; j < 3; ++j) {
      if (samePlace(*one[i], *other[j])) match = j;
    }
    if (match < 0) {
      side.oneAlone = i;
      continue;
    }
    // A vertex of the other met twice, or a third shared one: no single side.
    if (shared == 2 || (otherHeld & 1 << match) != 0) return false;
    otherHeld |= 1 << match;
    side.oneShared[shared++] = i;
  }
  if (shared != 2 || side.oneAlone < 0) return false;
  side.otherAlone = std::countr_zero(~static_cast<unsigned>(otherHeld) & 0b111u);
  return true;
}

}  // namespace sys::gfx
