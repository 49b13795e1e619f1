/*
 * Places the lines in one pass, with path_ holding the chain of open lines down to the latest.
 */
#include "ZQRecordLines.h"

#include <algorithm>

void ZQRecordLines::assign(std::span<const ZQGedcomLineTable::Line> lines) {
  const auto count = static_cast<uint32_t>(lines.size());
  // Every parent and depth is written below; only the ends need a start.
  parent_.resize(count);
  depth_.resize(count);
  // Lines that nothing closes reach to the end.
  end_.assign(count, count);
  path_.clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (i > 0) {
      // A level that skips ahead is pulled back: levels 0, 1, 3 give depths 0, 1, 2.
      const size_t depth =
          std::clamp<size_t>(static_cast<size_t>(std::max(lines[i].level, 1)), 1, path_.size());
      for (size_t closed = depth; closed < path_.size(); ++closed) end_[path_[closed]] = i;
      path_.resize(depth);
      parent_[i] = path_.back();
    } else {
      parent_[i] = 0;
    }
    depth_[i] = static_cast<uint32_t>(path_.size());
    path_.push_back(i);
  }
}
