#pragma once

#include <cstddef>

// Where the C library's heap puts big blocks. Left to itself it raises the
// size from which a block gets pages of its own each time such a block is
// freed, so once the first screen's pictures are let go, later pictures,
// decoded images and sound buffers come from the shared heap: what a
// finished screen frees stays with the process, in holes the next screen's
// pictures rarely fit, and the process grows as screens come and go. With
// the size fixed, every big block has pages of its own that go back to the
// system the moment it is freed.
namespace sys {

inline constexpr size_t kBigBlockBytes = 128 * 1024;

// From now on, blocks of kBigBlockBytes or more get pages of their own.
// Under a memory checker that brings its own heap this changes nothing.
void GiveBigBlocksPagesOfTheirOwn();

// Gives the free pages of every heap back to the system: a worker thread's
// blocks come from a heap of its own, which keeps what they freed until it
// is asked.
void GiveFreePagesBack();

// The size of the system's memory pages, in bytes.
size_t PageBytes();

// Makes the pages that bytes [from, from + count) lie in ready to be
// written, in one call. A big block starts with no pages: the first write
// to each traps into the system, which in a virtual machine costs many
// times the write (a 4 MB picture's thousand traps take over 10 ms, asked
// for at once about 1 ms). Only what is about to be written is asked for,
// so the process holds no page more than the writes would give it; a range
// shorter than a big block is left alone, as it lies in the shared heap,
// whose pages the process mostly has already. Where the system cannot, the
// pages come one by one as they are written.
void ReadyPagesForWriting(void* from, size_t count);

}  // namespace sys
