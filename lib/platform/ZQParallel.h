#pragma once
// Work split over the machine's cores. A load of a large file runs the same
// steps over a million lines and a hundred thousand records; each step cuts
// its items into a few contiguous ranges, works them side by side on the
// process's shared threads (ZQThreadPool) and joins the results in range
// order, so what comes out (records, log lines, counts) is exactly what one
// pass from the first item would give.
// The log lines join by themselves: each range's lines are held back and
// written in range order once all ranges are done.
//
// Small inputs are not split: below a step's minimum range everything runs
// on the caller's thread, as does everything while the limit is 1.

#include <cstddef>
#include <functional>
#include <vector>

class ZQParallel {
 public:
  // How many ranges `count` items are cut into: at most the thread limit,
  // and each at least `minimumRange` items long. Always at least 1.
  static size_t rangeCount(size_t count, size_t minimumRange);

  // Calls work(range) for range 0 .. ranges - 1 on the process's shared
  // threads (ZQThreadPool; the first range, and any no worker took first, on
  // the caller's), and returns when all are done, their log lines written in
  // range order. An exception thrown by any of them is thrown again here,
  // after the join. Runs may nest: they share the same threads.
  static void run(size_t ranges, const std::function<void(size_t range)>& work);
  // The same over items 0 .. count - 1 cut into `ranges` equal ranges:
  // work(range, begin, end) gets the range's items [begin, end).
  static void runInRanges(size_t count, size_t ranges,
                          const std::function<void(size_t range, size_t begin, size_t end)>& work);

  // Where ranges of items 0 .. count - 1 start when only some positions may
  // start one: from each even cut, startAt(position) gives the first such
  // position at or after it (count when there is none). At most
  // rangeCount(count, minimumRange) ranges; gives their starts, then count.
  static std::vector<size_t> rangeStarts(size_t count, size_t minimumRange,
                                         const std::function<size_t(size_t position)>& startAt);
  // As run() over the ranges such starts give: work(range, begin, end) gets
  // the items [starts[range], starts[range + 1]).
  static void runBetween(const std::vector<size_t>& starts,
                         const std::function<void(size_t range, size_t begin, size_t end)>& work);

  // Different tasks side by side, as run() runs ranges; with `sideBySide`
  // false, one after the other in order on the caller's thread.
  static void runTasks(const std::vector<std::function<void()>>& tasks, bool sideBySide = true);

  // The limit on threads per step; by default the number of cores this
  // process may use, at most 8.
  // 0 restores the default.
  static size_t threadLimit();
  static void setThreadLimit(size_t limit);
};
