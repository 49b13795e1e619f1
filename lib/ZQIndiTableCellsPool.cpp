/*
 * Hands out rows from one array and text space from blocks, and frees everything together when the
 * share count reaches zero. Blocks are added but not moved or resized, so pointers from room()
 * stay valid.
 */
#include "ZQIndiTableCellsPool.h"

#include <algorithm>

ZQIndiTableCellsPool::ZQIndiTableCellsPool(size_t rows)
    : rows_(rows), cells_(new ZQIndiTableCells[rows]) {}

ZQIndiTableCellsPool::Owner ZQIndiTableCellsPool::create(size_t rows) { return Owner(new ZQIndiTableCellsPool(rows)); }

ZQIndiTableCells::Owner ZQIndiTableCellsPool::take(size_t n) {
  shares_.fetch_add(1, std::memory_order_relaxed);
  ZQIndiTableCells& cells = cells_[n];
  cells.pool_ = this;
  return ZQIndiTableCells::Owner(&cells);
}

void ZQIndiTableCellsPool::release() {
  // Acquire and release order makes other threads' last uses of the pool happen before the delete.
  if (shares_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

char16_t* ZQIndiTableCellsPool::room(size_t size) {
  // Above 2048 characters a text gets its own block, and the current block stays in use.
  if (size > kBlockSize / 4) {
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
    return blocks_.back().get();
  }
  // The rest of the old block, under 2048 characters, is given up.
  if (size > left_) {
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlockSize));
    next_ = blocks_.back().get();
    left_ = kBlockSize;
  }
  char16_t* taken = next_;
  next_ += size;
  left_ -= size;
  return taken;
}

ZQTextView ZQIndiTableCellsPool::copy(ZQTextView text) {
  if (text.empty()) return {};
  char16_t* taken = room(text.size());
  std::copy(text.begin(), text.end(), taken);
  return ZQTextView(taken, text.size());
}

ZQIndiTableCells::Lazy& ZQIndiTableCellsPool::lazyOf(const ZQIndiTableCells& cells) {
  const std::lock_guard<std::mutex> lock(lazyMutex_);
  // The map holds pointers, so a returned Lazy stays put when the map grows.
  std::unique_ptr<ZQIndiTableCells::Lazy>& lazy = lazies_[&cells];
  if (!lazy) lazy = std::make_unique<ZQIndiTableCells::Lazy>();
  return *lazy;
}
