#include "platform/ZQFileBytes.h"

#include <new>

#include "platform/ZQMemory.h"

namespace {

// A large buffer starts on a huge page, so that it is backed by whole ones.
bool isLarge(size_t capacity) { return capacity >= ZQMemory::kHugePageSize; }

char* allocate(size_t capacity) {
  if (!isLarge(capacity)) return static_cast<char*>(::operator new(capacity == 0 ? 1 : capacity));
  return static_cast<char*>(::operator new(capacity, std::align_val_t(ZQMemory::kHugePageSize)));
}

}  // namespace

ZQFileBytes::ZQFileBytes(size_t capacity) : data_(allocate(capacity), Release{isLarge(capacity)}), capacity_(capacity) {
  ZQMemory::preferHugePages(data_.get(), capacity_);
}

void ZQFileBytes::Release::operator()(char* data) const {
  if (hugePageAligned)
    ::operator delete(data, std::align_val_t(ZQMemory::kHugePageSize));
  else
    ::operator delete(data);
}
