#include "system/os/BigBlocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace sys {

void GiveBigBlocksPagesOfTheirOwn() { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kBigBlockBytes)); }

void GiveFreePagesBack() { malloc_trim(0); }

size_t PageBytes() {
  static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// A system without the advice (before Linux 5.14) leaves the pages to come
// one by one as they are written.
void ReadyPagesForWriting([[maybe_unused]] void* from, [[maybe_unused]] size_t count) {
#ifdef MADV_POPULATE_WRITE
  if (count < kBigBlockBytes) return;
  const uintptr_t page = PageBytes();
  const auto start = reinterpret_cast<uintptr_t>(from) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(from) + count + page - 1) & ~(page - 1);
  madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
}

}  // namespace sys
