#pragma once
// An allocator for buffers that grow to tens of megabytes and are then
// freed, on threads whose heaps keep the room they once took (see
// ZQMemory::growHeapInLargeSteps): a block of 1 MiB or more is mapped for
// itself and unmapped when freed, so its memory goes back to the system at
// once instead of staying with the thread's heap. The byte dump of a file
// in UTF-8 with many accents logs as much as the file's text; kept by the
// heaps, that memory lay under everything the load took after it.

#include <sys/mman.h>

#include <cstddef>
#include <new>

template <typename T>
class ZQMappedAllocator {
 public:
  using value_type = T;
  static constexpr size_t kMappedSize = size_t{1} << 20;

  ZQMappedAllocator() = default;
  template <typename U>
  ZQMappedAllocator(const ZQMappedAllocator<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kMappedSize) return static_cast<T*>(::operator new(bytes));
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kMappedSize) {
      ::operator delete(block);
      return;
    }
    (void)munmap(block, bytes);
  }
  template <typename U>
  bool operator==(const ZQMappedAllocator<U>&) const {
    return true;
  }
};
