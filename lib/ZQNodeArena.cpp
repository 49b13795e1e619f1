/*
 * Hands out memory by moving a pointer through growing blocks and frees them together when the
 * last reference is released. The creator holds one reference and each allocation made through
 * Allocator another. Names are sought first in a small slot array, then in a hash map that numbers
 * new ones.
 */
#include "ZQNodeArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ZQNode.h"
#include "platform/ZQMemory.h"

namespace {

// Small texts take small blocks; large files end up with blocks of 4 MiB,
// which can take huge pages.
constexpr size_t kFirstBlockSize = 4096;
constexpr size_t kLargestBlockSize = 2 * ZQMemory::kHugePageSize;

}  // namespace

ZQNodeArena* ZQNodeArena::create() { return new ZQNodeArena(); }

void ZQNodeArena::Releaser::operator()(ZQNodeArena* arena) const { arena->release(); }

bool ZQNodeArena::holdsList(const ZQNodeList& list) {
  return dynamic_cast<const ListMemory*>(list.get_allocator().resource()) != nullptr;
}

void ZQNodeArena::release() {
  // Acquire-release ordering makes the other threads' last uses of the arena visible to the one
  // that deletes it.
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* ZQNodeArena::allocate(size_t size, size_t alignment) {
  const size_t padding = (alignment - reinterpret_cast<uintptr_t>(next_) % alignment) % alignment;
  if (!next_ || padding + size > left_) {
    nextBlockSize_ = std::min(std::max(nextBlockSize_ * 2, kFirstBlockSize), kLargestBlockSize);
    // Room for the worst padding as well, so the retry below succeeds at once. A first request of
    // 10000 bytes aligned to 8 sets nextBlockSize_ to 4096 but gets a block of 10008. What was
    // left of the previous block stays unused.
    const size_t blockSize = std::max(nextBlockSize_, size + alignment);
    const size_t blockAlignment =
        blockSize >= ZQMemory::kHugePageSize ? ZQMemory::kHugePageSize : alignof(std::max_align_t);
    blocks_.emplace_back(static_cast<std::byte*>(::operator new(blockSize, std::align_val_t(blockAlignment))),
                         BlockRelease{blockAlignment});
    next_ = blocks_.back().get();
    ZQMemory::preferHugePages(next_, blockSize);
    left_ = blockSize;
    return allocate(size, alignment);
  }
  std::byte* start = next_ + padding;
  next_ = start + size;
  left_ -= padding + size;
  return start;
}

ZQTextView ZQNodeArena::copy(ZQTextView text) {
  // A literal rather than a null view, so that an empty value is still told from an absent one.
  if (text.empty()) return ZQTextView(u"");
  auto* start = static_cast<char16_t*>(allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
  std::memcpy(start, text.data(), text.size() * sizeof(char16_t));
  return ZQTextView(start, text.size());
}

void ZQNodeArena::keepText(std::shared_ptr<const void> owner, ZQTextView text) {
  textOwner_ = std::move(owner);
  keptText_ = text;
}

uint32_t ZQNodeArena::internNumber(ZQTextView name) {
  // Read whole, not unit by unit: the slot's address waits on this word.
  uint64_t units = 0;
  uint32_t firstTwo = 0;
  switch (name.size()) {
    case 4:
      std::memcpy(&units, name.data(), sizeof units);
      break;
    case 3:
      std::memcpy(&firstTwo, name.data(), sizeof firstTwo);
      units = firstTwo | uint64_t{name[2]} << 32;
      break;
    case 2:
      std::memcpy(&firstTwo, name.data(), sizeof firstTwo);
      units = firstTwo;
      break;
    case 1:
      units = name[0];
      break;
    default:
      return internInTable(name);
  }
  // Fibonacci hashing: the top bits of the product mix every unit.
  const size_t slot = static_cast<size_t>((units * 0x9E3779B97F4A7C15u) >> 56) % recentNames_.size();
  RecentName& recent = recentNames_[slot];
  // The length must match too: a name of one unit and the same unit followed by a zero unit pack
  // into the same word.
  if (recent.units == units && recent.size == name.size()) return recent.number;
  const uint32_t number = internInTable(name);
  // Replaces whatever name held the slot; that one keeps its number in names_.
  recent = {units, static_cast<uint32_t>(name.size()), number};
  return number;
}

uint32_t ZQNodeArena::internInTable(ZQTextView name) {
  auto found = names_.find(name);
  if (found != names_.end()) return found->second;
  nameList_.push_back(std::make_unique<ZQText>(name));
  const auto number = static_cast<uint32_t>(nameList_.size() - 1);
  // The key views the stored copy, not the caller's text, and the copy stays put when nameList_
  // grows because it is held by pointer.
  names_.emplace(ZQTextView(*nameList_.back()), number);
  return number;
}
