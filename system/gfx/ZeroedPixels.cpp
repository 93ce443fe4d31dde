/*
 * Returns whole pages within a byte range of a surface's storage to the system through madvise.
 */
#include "system/gfx/ZeroedPixels.h"

#include <sys/mman.h>

#include <cstdint>

#include "system/os/BigBlocks.h"

namespace sys::gfx {

void ForgetPages(ZeroedBytes& bytes, size_t from, size_t to) {
  const uintptr_t page = PageBytes();
  const auto start = reinterpret_cast<uintptr_t>(bytes.data());
  // Rounding the start up and the end down keeps the partly covered pages at either edge
  // untouched.
  const uintptr_t first = (start + from + page - 1) & ~(page - 1);
  const uintptr_t last = (start + to) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace sys::gfx
