#pragma once

#include <vector>

namespace GUI {

// The tower's geometry as "levels/rings.xml" gives it. Per-ring lists run
// from ring 0 outward; each entry of the scale lists is a ring's scale
// relative to the ring inside it, each radius entry a diameter.
struct TRingRecord {
  static constexpr const char* kFileName = "levels/rings.xml";
  // A ring larger than this against the ring inside it would lie beyond
  // the screen.
  static constexpr float kLargestScale = 10.0f;

  float wholeRadii = 0;
  float pieceHeight = 0;
  float outermostPieceHeight = 0;
  std::vector<float> shadowScales;
  std::vector<float> scalesX;
  std::vector<float> scalesY;
  std::vector<float> radii;
  std::vector<float> shadowRadii;
};

// Reads the record from the string-table file. A file that cannot be read
// gives zeros and empty lists; a missing key reads as 0 or an empty list. A
// length that is no finite number or lies beyond the screen, and a scale
// that is no finite number or larger than ten, is refused: a single value
// reads 0, a list ends before it. Each failure is logged: a tower without
// ring radii draws nothing.
TRingRecord ReadRingRecord(const char* fileName);

}  // namespace GUI
