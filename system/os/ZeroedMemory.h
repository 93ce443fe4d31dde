#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace sys {

// Memory that comes zeroed from the C library's calloc, which writes nothing
// for a big block fresh from the system (see BigBlocks.h): its pages are had
// from the system only when something is first written into them, not by a
// clearing pass over the whole block. Elements made without a value are left
// as the memory holds them, zero.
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

}  // namespace sys
