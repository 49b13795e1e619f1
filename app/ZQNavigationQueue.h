#pragma once
// A browser-like history: entries oldest first and a current position.
// Stepping back and forward moves the position only; adding while the
// position is not at the end drops every entry after it first.

#include <cstdint>
#include <vector>

#include "platform/ZQText.h"

class ZQNavigationQueue {
 public:
  ZQNavigationQueue();

  void clear();
  int32_t count() const { return static_cast<int32_t>(queue_.size()); }
  // -1 exactly when the history is empty.
  int32_t index() const { return index_; }
  ZQOptText currentObject() const;
  // The entry becomes the current and last one; duplicates are allowed.
  void addObject(const ZQText& entry);
  // The new current entry, or absent (nothing changed) at either end.
  ZQOptText back();
  ZQOptText forward();

 private:
  std::vector<ZQText> queue_;
  int32_t index_ = -1;
};
