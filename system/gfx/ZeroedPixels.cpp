#include "system/gfx/ZeroedPixels.h"

#include <sys/mman.h>
#include <unistd.h>

namespace sys::gfx {

void ForgetPages(ZeroedBytes& bytes, size_t from, size_t to) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(bytes.data());
  const uintptr_t first = (start + from + page - 1) & ~(page - 1);
  const uintptr_t last = (start + to) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace sys::gfx
