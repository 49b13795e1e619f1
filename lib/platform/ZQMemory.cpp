#include "platform/ZQMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void ZQMemory::preferHugePages(void* data, size_t size) {
  if (!data || size < kHugePageSize) return;
  static const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // madvise takes whole pages: the range shrinks to the pages inside it.
  const auto start = (reinterpret_cast<uintptr_t>(data) + pageSize - 1) / pageSize * pageSize;
  const auto end = (reinterpret_cast<uintptr_t>(data) + size) / pageSize * pageSize;
  if (end <= start) return;
  // Only advice: where huge pages are off the memory stays as it is.
  (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void ZQMemory::growHeapInLargeSteps() {
  // Address space only: what is never written is never taken from the system.
  constexpr int kHeapStep = 64 << 20;
  (void)mallopt(M_TOP_PAD, kHeapStep);
}
