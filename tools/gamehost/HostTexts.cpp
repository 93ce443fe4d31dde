/*
 * Unpacks each message into eight bytes, low byte of the first word first, and adds them to the
 * pending text until a zero byte ends it or the limit cuts it.
 */
#include "tools/gamehost/HostTexts.h"

#include <utility>

bool HostTextReader::Add(uint32_t first, uint32_t second, std::string& text) {
  const uint64_t piece = first | uint64_t{second} << 32;
  for (int byte = 0; byte < 8; ++byte) {
    if (AddByte(static_cast<char>((piece >> (8 * byte)) & 0xFF), text)) return true;
  }
  return false;
}

// The rest of a message that ended a text means nothing.
bool HostTextReader::AddByte(char byte, std::string& text) {
  if (byte != '\0') mPending += byte;
  if (byte != '\0' && mPending.size() < mLimit) return false;
  text = std::exchange(mPending, std::string());
  return true;
}
