// Feeds arbitrary bytes as "levels/rings.xml" to the tower measurement and
// asks every per-ring value for rings inside, past and before the lists.
// Reading past a list may not happen, and the record read may hold only
// lengths within the screen's reach and scales no larger than ten: what
// the file gives beyond them is refused as it is read.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/gui/tower/ScreenReach.h"
#include "game/gui/tower/TTowerMeasurement.h"
#include "tests/support/FuzzFileLayer.h"

namespace {

void CheckLengths(const std::vector<float>& lengths) {
  for (float length : lengths) {
    if (!GUI::IsWithinScreenReach(length)) abort();
  }
}

void CheckScales(const std::vector<float>& scales) {
  for (float scale : scales) {
    if (!(std::fabs(scale) <= GUI::TRingRecord::kLargestScale)) abort();
  }
}

void CheckRecord(const GUI::TRingRecord& record) {
  CheckLengths({record.wholeRadii, record.pieceHeight, record.outermostPieceHeight});
  CheckLengths(record.radii);
  CheckLengths(record.shadowRadii);
  CheckScales(record.scalesX);
  CheckScales(record.scalesY);
  CheckScales(record.shadowScales);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzAsset(GUI::TRingRecord::kFileName, FuzzText(data, size));
  CheckRecord(GUI::ReadRingRecord(GUI::TRingRecord::kFileName));
  GUI::TTowerMeasurement measurement;
  for (int32_t ring = -2; ring <= 14; ++ring) {
    measurement.GetRingRadius(ring);
    measurement.GetRingScaleX(ring);
    measurement.GetRingScaleY(ring);
    measurement.GetRadius(ring);
    measurement.GetInnerRadius(ring);
    measurement.GetSlotStartAngle(ring, ring);
    measurement.GetSlotEndAngle(ring, ring);
  }
  return 0;
}
