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
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* ZQNodeArena::allocate(size_t size, size_t alignment) {
  const size_t padding = (alignment - reinterpret_cast<uintptr_t>(next_) % alignment) % alignment;
  if (!next_ || padding + size > left_) {
    nextBlockSize_ = std::min(std::max(nextBlockSize_ * 2, kFirstBlockSize), kLargestBlockSize);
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
  if (text.empty()) return ZQTextView(u"");
  auto* start = static_cast<char16_t*>(allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
  std::memcpy(start, text.data(), text.size() * sizeof(char16_t));
  return ZQTextView(start, text.size());
}

void ZQNodeArena::keepText(std::shared_ptr<const void> owner, ZQTextView text) {
  textOwner_ = std::move(owner);
  keptText_ = text;
}

ZQTextView ZQNodeArena::hold(ZQTextView text) {
  const auto start = reinterpret_cast<uintptr_t>(keptText_.data());
  const auto at = reinterpret_cast<uintptr_t>(text.data());
  if (textOwner_ && at >= start && (at - start) / sizeof(char16_t) + text.size() <= keptText_.size()) return text;
  return copy(text);
}

uint32_t ZQNodeArena::internNumber(ZQTextView name) {
  // The first two units, the last and the length keep the tags of a file
  // apart (DATE, CHIL, FAMC, MARR, ...), so that each keeps its slot.
  const size_t second = name.size() > 1 ? name[1] : 0;
  const size_t slot =
      name.empty() ? 0 : (name.front() * 131 + second * 31 + name.back() * 7 + name.size()) % recentNames_.size();
  RecentName& recent = recentNames_[slot];
  // A slot not yet used holds a null text, which no name equals (the empty
  // name has a text of its own).
  if (recent.text.data() && recent.text == name) return recent.number;
  auto found = names_.find(name);
  if (found == names_.end()) {
    nameList_.push_back(std::make_unique<ZQText>(name));
    found = names_.emplace(ZQTextView(*nameList_.back()), static_cast<uint32_t>(nameList_.size() - 1)).first;
  }
  recent = {found->first, found->second};
  return recent.number;
}
