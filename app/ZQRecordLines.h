#pragma once
// The tree that a record's lines stand for, without building it: each
// line's parent, depth and the end of the lines below it, placed as
// ZQGedcomLineTable::buildTree places them. Lines are numbered from 0, the
// record's own line; the lines below a line follow it, so its children are
// line + 1, then end(child) after each child, up to end(line).
//
// One object serves one record at a time and keeps its room for the next.

#include <cstdint>
#include <span>
#include <vector>

#include "ZQGedcomLineTable.h"

class ZQRecordLines {
 public:
  void assign(std::span<const ZQGedcomLineTable::Line> lines);

  uint32_t size() const { return static_cast<uint32_t>(end_.size()); }
  // The record's own line is its own parent.
  uint32_t parent(uint32_t line) const { return parent_[line]; }
  uint32_t depth(uint32_t line) const { return depth_[line]; }
  uint32_t end(uint32_t line) const { return end_[line]; }

 private:
  std::vector<uint32_t> parent_;
  std::vector<uint32_t> depth_;
  std::vector<uint32_t> end_;
  std::vector<uint32_t> path_;  // the last line at each depth
};
