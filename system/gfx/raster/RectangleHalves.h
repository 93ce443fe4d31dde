#pragma once

#include "system/gfx/raster/Vertex.h"

namespace sys::gfx {

// Two triangles that make an upright rectangle between them, each holding
// three of its corners and the two sharing one diagonal: as a triangle
// list draws a rectangle.
struct RectangleHalves {
  // Top-left, top-right, bottom-right, bottom-left.
  const TransformedVertex* corners[4];
  // The half that holds the rectangle's left side, and the other.
  const TransformedVertex* left;
  const TransformedVertex* right;
};

// Whether the triangles of three vertices each at `first` and `second` are
// the halves of an upright rectangle, positions compared exactly; then
// `halves` tells its corners and which half is which.
bool SplitsRectangle(const TransformedVertex* first, const TransformedVertex* second, RectangleHalves& halves);

// Where two triangles meet along a side: the places among the first's
// three vertices of the side's ends, and the vertex of each off the side.
struct SharedSide {
  int oneShared[2];
  int oneAlone;
  int otherAlone;
};

// Whether the triangles of three vertices each at `one` and `other` share a
// side, positions compared exactly: two vertices of each at the side's two
// ends, the third of each elsewhere.
bool ShareSide(const TransformedVertex* const* one, const TransformedVertex* const* other, SharedSide& side);

}  // namespace sys::gfx
