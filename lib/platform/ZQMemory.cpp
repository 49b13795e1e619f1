#include "platform/ZQMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <mutex>

#include "platform/ZQParallel.h"

namespace {

// Below this a buffer is taken on one thread.
constexpr size_t kMinimumPopulateRange = 2 * ZQMemory::kHugePageSize;

// Below this a string's new part is cleared by the string itself.
constexpr size_t kMinimumClearedSideBySide = 2 * kMinimumPopulateRange;

// The standard library of C++20 has no way to lengthen a string without
// writing its new units (C++23 adds resize_and_overwrite). GNU's string
// keeps its length behind a private member function, _M_set_length, which
// an explicit instantiation may name (access is not checked there): this
// class template hands it out through a friend.
#if defined(__GLIBCXX__) && _GLIBCXX_USE_CXX11_ABI
template <typename String, void (String::*SetLength)(typename String::size_type)>
struct LengthSetter {
  friend void setLength(String& text, typename String::size_type size) { (text.*SetLength)(size); }
};
void setLength(std::string& text, std::string::size_type size);
void setLength(std::u16string& text, std::u16string::size_type size);
template struct LengthSetter<std::string, &std::string::_M_set_length>;
template struct LengthSetter<std::u16string, &std::u16string::_M_set_length>;

template <typename String>
bool grow(String& text, size_t size) {
  if (size > text.capacity() || (size - text.size()) * sizeof(typename String::value_type) < kMinimumClearedSideBySide)
    return false;
  setLength(text, size);
  return true;
}
#else
template <typename String>
bool grow(String&, size_t) {
  return false;
}
#endif

// The whole pages inside a range, as [start, end): madvise takes whole
// pages, and the parts of the first and last pages outside the range may
// be someone else's. Empty when no page lies wholly inside.
struct WholePages {
  uintptr_t start;
  uintptr_t end;
};
WholePages wholePagesIn(const void* data, size_t size) {
  static const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = (reinterpret_cast<uintptr_t>(data) + pageSize - 1) / pageSize * pageSize;
  const auto end = (reinterpret_cast<uintptr_t>(data) + size) / pageSize * pageSize;
  return {start, std::max(start, end)};
}

}  // namespace

bool ZQMemory::growUncleared(std::string& text, size_t size) { return grow(text, size); }

bool ZQMemory::growUncleared(std::u16string& text, size_t size) { return grow(text, size); }

void ZQMemory::clearSideBySide(void* data, size_t size) {
  // Items of one huge page, taken by whichever thread is free: ranges of
  // equal size took pages at rates up to twice apart, and the last few
  // kept the rest of the machine waiting.
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t base = start / kHugePageSize * kHugePageSize;
  const size_t pages = (start + size - base + kHugePageSize - 1) / kHugePageSize;
  ZQParallel::run(pages, [&](size_t page) {
    const uintptr_t from = std::max(start, base + page * kHugePageSize);
    const uintptr_t to = std::min(start + size, base + (page + 1) * kHugePageSize);
    std::memset(reinterpret_cast<void*>(from), 0, to - from);
  });
}

void ZQMemory::preferHugePages(void* data, size_t size) {
  if (!data || size < kHugePageSize) return;
  const WholePages pages = wholePagesIn(data, size);
  const uintptr_t start = pages.start, end = pages.end;
  if (end == start) return;
  // Only advice: where huge pages are off the memory stays as it is.
  (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void ZQMemory::releasePages(const void* data, size_t size) {
  if (!data) return;
  const WholePages pages = wholePagesIn(data, size);
  const uintptr_t start = pages.start, end = pages.end;
  if (end == start) return;
  (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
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
  const WholePages pages = wholePagesIn(data, size);
  const uintptr_t start = pages.start, end = pages.end;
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
