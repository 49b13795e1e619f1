#pragma once
// The children and grandchildren of a person, for the chart beside the
// ancestors: the children of each family the person is a spouse in, in the
// person's and the families' order, each followed in the list by nothing
// but pointing back at its parent's entry.
//
// A child named twice under one parent is listed once. Someone met again
// further on (a child who is also a grandchild, or the person themselves)
// is listed as a repeat and not followed, so nothing loops. The list stops
// at kMaxEntries, with `truncated` set: a chart of thousands of boxes helps
// nobody, and a hostile file may name a million children.

#include <cstdint>
#include <vector>

#include "platform/ZQText.h"

class ZQGedcomIndiRecord;
class ZQGedcomRecordSet;

class ZQDescendants {
 public:
  struct Descendant {
    int32_t generation = 1;  // 1 a child, 2 a grandchild
    int32_t parent = -1;  // the entry of the parent; -1 for a child of the person
    ZQText key;
    ZQOptText name;  // the display name
    ZQOptText birthYear;
    ZQOptText deathYear;
    bool repeat = false;
  };
  static constexpr size_t kMaxEntries = 400;

  // The descendants of `generations` generations below the person (2 at most).
  static ZQDescendants of(const ZQGedcomRecordSet& set, const ZQGedcomIndiRecord& person, int32_t generations = 2);

  std::vector<Descendant> entries;  // children in order, each child's children after all the children
  bool truncated = false;
};
