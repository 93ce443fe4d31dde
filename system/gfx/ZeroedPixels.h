#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace sys::gfx {

// Memory for pixels that comes zeroed from the C library's calloc, which
// writes nothing for a large block fresh from the system: a surface's pages
// are then first touched by what is drawn into them, not by a clearing pass
// over the whole surface (a large picture's texture, a surface whose lower
// rows only pad it to a power of two). Elements made without a value are
// left as the memory holds them, zero.
template <class T>
struct ZeroedAllocator {
  using value_type = T;

  ZeroedAllocator() = default;
  template <class U>
  explicit ZeroedAllocator(const ZeroedAllocator<U>&) {}

  T* allocate(size_t count) {
    void* memory = std::calloc(count, sizeof(T));
    if (!memory) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t) { std::free(memory); }

  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  bool operator==(const ZeroedAllocator&) const { return true; }
};

// A surface's bytes; resize gives zeros without writing them.
using ZeroedBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

// Hands the whole pages among bytes [from, to) back to the system: they
// read as zeros again and take no memory until written.
void ForgetPages(ZeroedBytes& bytes, size_t from, size_t to);

}  // namespace sys::gfx
