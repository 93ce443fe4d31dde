#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/os/ZeroedMemory.h"

namespace sys::gfx {

// A surface's bytes; resize gives zeros without writing them, so its pages
// are first touched by what is drawn into them (a large picture's texture, a
// surface whose lower rows only pad it to a power of two).
using ZeroedBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

// Hands the whole pages among bytes [from, to) back to the system: they
// read as zeros again and take no memory until written.
void ForgetPages(ZeroedBytes& bytes, size_t from, size_t to);

}  // namespace sys::gfx
