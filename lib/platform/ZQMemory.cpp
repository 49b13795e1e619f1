#include "platform/ZQMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/ZQParallel.h"

namespace {

// Below this a buffer is taken on one thread.
constexpr size_t kMinimumPopulateRange = 2 * ZQMemory::kHugePageSize;

}  // namespace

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

void ZQMemory::prepareForRunningOut() {
  std::once_flag once;
  try {
    std::call_once(once, [] { throw 0; });
  } catch (int) {
    // expected: the unwinding helper is loaded now
  }
}

void ZQMemory::populateSideBySide(void* data, size_t size) {
  if (!data || size < 2 * kMinimumPopulateRange) return;
  static const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = (reinterpret_cast<uintptr_t>(data) + pageSize - 1) / pageSize * pageSize;
  const auto end = (reinterpret_cast<uintptr_t>(data) + size) / pageSize * pageSize;
  // The ranges are cut at huge-page boundaries, so that no huge page is
  // shared by two of them.
  const uintptr_t base = start / kHugePageSize * kHugePageSize;
  const size_t units = (end - base + kHugePageSize - 1) / kHugePageSize;
  const size_t ranges = ZQParallel::rangeCount(units, kMinimumPopulateRange / kHugePageSize);
  ZQParallel::runInRanges(units, ranges, [&](size_t, size_t begin, size_t stop) {
    const uintptr_t from = std::max(start, base + begin * kHugePageSize);
    const uintptr_t to = std::min(end, base + stop * kHugePageSize);
    // Writes nothing: a page already taken stays as it is.
    if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
  });
}
