#include "ZQIndiTableCellsPool.h"

#include <algorithm>

ZQIndiTableCellsPool::ZQIndiTableCellsPool(size_t rows)
    : rows_(rows), cells_(std::make_unique<ZQIndiTableCells[]>(rows)) {}

std::shared_ptr<ZQIndiTableCells> ZQIndiTableCellsPool::cellsAt(const std::shared_ptr<ZQIndiTableCellsPool>& pool,
                                                                 size_t n) {
  return std::shared_ptr<ZQIndiTableCells>(pool, &pool->cells_[n]);
}

char16_t* ZQIndiTableCellsPool::room(size_t size) {
  if (size > kBlockSize / 4) {
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
    return blocks_.back().get();
  }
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
