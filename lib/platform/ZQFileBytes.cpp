#include "platform/ZQFileBytes.h"

#include <new>

#include "platform/ZQMemory.h"

// Aligned to a huge page, so that a large buffer is backed by whole ones.
ZQFileBytes::ZQFileBytes(size_t capacity)
    : data_(static_cast<char*>(::operator new(capacity == 0 ? 1 : capacity,
                                              std::align_val_t(ZQMemory::kHugePageSize)))),
      capacity_(capacity) {
  ZQMemory::preferHugePages(data_.get(), capacity_);
}

void ZQFileBytes::Release::operator()(char* data) const {
  ::operator delete(data, std::align_val_t(ZQMemory::kHugePageSize));
}
