#include "game/gui/tower/TRingRecord.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "game/gui/tower/ScreenReach.h"
#include "platform/text/Log.h"
#include "platform/xml/TStringTable.h"

namespace GUI {

namespace {

enum class TRingValue { kLength, kScale };

// Whether the value can stand in the geometry: a finite length within the
// screen's reach, or a finite scale no larger than the largest. Logged when
// not.
bool IsRingValueUsable(const char* fileName, const char* key, TRingValue kind, float value) {
  const bool usable = kind == TRingValue::kLength ? IsWithinScreenReach(value)
                                                   : std::fabs(value) <= TRingRecord::kLargestScale;
  if (!usable) {
    LogPrintf("%s: \"%s\" value %g is refused: no finite %s within the screen's reach", fileName, key, value,
              kind == TRingValue::kLength ? "length" : "ring scale");
  }
  return usable;
}

// Decimal floats separated by white space, up to the first text that is not
// one or the first value refused; a missing key's placeholder is not one,
// so it gives an empty list.
std::vector<float> ReadFloatList(const TStringTable& table, const char* fileName, const char* key,
                                 TRingValue kind) {
  std::istringstream stream(table.GetString(key).CStr());
  stream.imbue(std::locale::classic());
  std::vector<float> values;
  for (float value = 0; stream >> value && IsRingValueUsable(fileName, key, kind, value);) values.push_back(value);
  return values;
}

// A refused value reads 0.
float ReadFloat(const TStringTable& table, const char* fileName, const char* key) {
  const float value = table.GetString(key).ToFloat();
  return IsRingValueUsable(fileName, key, TRingValue::kLength, value) ? value : 0.0f;
}

}  // namespace

TRingRecord ReadRingRecord(const char* fileName) {
  TRingRecord record;
  TStringTable table;
  if (!table.Load(fileName)) {
    LogPrintf("Cannot read the ring geometry from %s", fileName);
  } else {
    record.wholeRadii = ReadFloat(table, fileName, "Whole Radii");
    record.pieceHeight = ReadFloat(table, fileName, "Piece Height");
    record.outermostPieceHeight = ReadFloat(table, fileName, "Outermost Piece Height");
    record.shadowScales = ReadFloatList(table, fileName, "Ring Shadow Scales", TRingValue::kScale);
    record.scalesX = ReadFloatList(table, fileName, "Ring ScalesX", TRingValue::kScale);
    record.scalesY = ReadFloatList(table, fileName, "Ring ScalesY", TRingValue::kScale);
    record.radii = ReadFloatList(table, fileName, "Ring Radius", TRingValue::kLength);
    record.shadowRadii = ReadFloatList(table, fileName, "Shadow Ring Radius", TRingValue::kLength);
  }
  if (record.radii.empty()) LogPrintf("%s gives no \"Ring Radius\": every ring has radius 0", fileName);
  return record;
}

}  // namespace GUI
