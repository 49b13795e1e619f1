/*
 * Keeps index_ on an existing entry, or at -1 while there is none; the reading methods test it
 * before they touch queue_.
 */
#include "ZQNavigationQueue.h"

ZQNavigationQueue::ZQNavigationQueue() { queue_.reserve(128); }

void ZQNavigationQueue::clear() {
  queue_.clear();
  index_ = -1;
}

ZQOptText ZQNavigationQueue::currentObject() const {
  if (index_ < 0) return std::nullopt;
  return queue_[static_cast<size_t>(index_)];
}

void ZQNavigationQueue::addObject(const ZQText& entry) {
  // With entries A, B, C and the position on A, adding D leaves A, D.
  if (index_ >= 0 && index_ < count() - 1) queue_.resize(static_cast<size_t>(index_) + 1);
  queue_.push_back(entry);
  index_ = count() - 1;
}

ZQOptText ZQNavigationQueue::back() {
  if (index_ <= 0) return std::nullopt;
  --index_;
  return queue_[static_cast<size_t>(index_)];
}

ZQOptText ZQNavigationQueue::forward() {
  if (index_ < 0 || index_ >= count() - 1) return std::nullopt;
  ++index_;
  return queue_[static_cast<size_t>(index_)];
}
