#pragma once
// A stable sort of a large list on the process's shared threads: the list
// is cut into ranges (ZQParallel), each range is sorted stably by itself,
// then neighbouring ranges are merged pairwise, level by level, until one
// is left. A merge takes the left range's item first where two compare
// equal, so the result is exactly std::stable_sort's, ties included.
//
// Short lists, and every list while the thread limit is 1, are sorted by
// std::stable_sort on the caller's thread. The merges take a second array
// of the items, so an item must be default-constructible and movable.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/ZQParallel.h"

class ZQParallelSort {
 public:
  // Fewer items than this in a range are not worth a thread of their own.
  static constexpr size_t kMinimumRange = size_t{1} << 15;

  template <typename Item, typename Less>
  static void stableSort(std::vector<Item>& items, Less less);
};

template <typename Item, typename Less>
void ZQParallelSort::stableSort(std::vector<Item>& items, Less less) {
  const size_t count = items.size();
  const size_t ranges = ZQParallel::rangeCount(count, kMinimumRange);
  if (ranges <= 1) {
    std::stable_sort(items.begin(), items.end(), less);
    return;
  }
  // bounds[r] .. bounds[r + 1] is run r, sorted once its range is done.
  std::vector<size_t> bounds(ranges + 1);
  for (size_t r = 0; r <= ranges; ++r) bounds[r] = count * r / ranges;
  ZQParallel::run(ranges, [&](size_t r) {
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(bounds[r]),
                     items.begin() + static_cast<std::ptrdiff_t>(bounds[r + 1]), less);
  });
  std::vector<Item> merged(count);
  while (bounds.size() > 2) {
    const size_t runs = bounds.size() - 1;
    const size_t pairs = (runs + 1) / 2;
    ZQParallel::run(pairs, [&](size_t pair) {
      const auto at = [&](size_t run) { return static_cast<std::ptrdiff_t>(bounds[std::min(run, runs)]); };
      const std::ptrdiff_t begin = at(2 * pair), middle = at(2 * pair + 1), end = at(2 * pair + 2);
      std::merge(std::make_move_iterator(items.begin() + begin), std::make_move_iterator(items.begin() + middle),
                 std::make_move_iterator(items.begin() + middle), std::make_move_iterator(items.begin() + end),
                 merged.begin() + begin, less);
    });
    items.swap(merged);
    std::vector<size_t> joined;
    for (size_t run = 0; run < runs; run += 2) joined.push_back(bounds[run]);
    joined.push_back(count);
    bounds.swap(joined);
  }
}
