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
#include <type_traits>
#include <utility>
#include <vector>

class ZQParallel {
 public:
  // How many ranges `count` items are cut into: at most the thread limit
  // (times `perThread`), and each at least `minimumRange` items long.
  // Always at least 1. A step whose equal ranges take unequal times cuts
  // a few ranges for each thread: a thread that is done takes the next.
  static size_t rangeCount(size_t count, size_t minimumRange, size_t perThread = 1);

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
  // rangeCount(count, minimumRange, perThread) ranges; gives their starts,
  // then count.
  static std::vector<size_t> rangeStarts(size_t count, size_t minimumRange,
                                         const std::function<size_t(size_t position)>& startAt,
                                         size_t perThread = 1);
  // As run() over the ranges such starts give: work(range, begin, end) gets
  // the items [starts[range], starts[range + 1]).
  static void runBetween(const std::vector<size_t>& starts,
                         const std::function<void(size_t range, size_t begin, size_t end)>& work);

  // Fill per range, hand over once: work(range, begin, end) builds its
  // range's result in memory of its own and returns it, and the result is
  // moved into its place in the list once the range is done; the list comes
  // back in range order. The ranges' results lie side by side: filled in
  // place as they go, neighbouring ranges would write to one cache line and
  // wait on each other at every write (false sharing). Elsewhere, memory
  // that ranges write as they go takes a cache line of its own (ZQLogBatch).
  template <typename Work>
  static auto mapRanges(size_t count, size_t ranges, Work&& work);
  // The same over the ranges that rangeStarts gave.
  template <typename Work>
  static auto mapBetween(const std::vector<size_t>& starts, Work&& work);

  // Line numbers that run on from range to range: the first line of each
  // range, given the first range's and linesIn(result), how many lines each
  // range moves the count on by.
  template <typename Line, typename Result, typename LinesIn>
  static std::vector<Line> firstLines(const std::vector<Result>& results, Line first, LinesIn&& linesIn);

  // Different tasks side by side, as run() runs ranges; with `sideBySide`
  // false, one after the other in order on the caller's thread.
  static void runTasks(const std::vector<std::function<void()>>& tasks, bool sideBySide = true);

  // The limit on threads per step; by default the number of cores this
  // process may use, at most 32.
  // 0 restores the default.
  static size_t threadLimit();
  static void setThreadLimit(size_t limit);
};

template <typename Work>
auto ZQParallel::mapRanges(size_t count, size_t ranges, Work&& work) {
  std::vector<std::invoke_result_t<Work&, size_t, size_t, size_t>> results(ranges);
  runInRanges(count, ranges,
              [&](size_t range, size_t begin, size_t end) { results[range] = work(range, begin, end); });
  return results;
}

template <typename Work>
auto ZQParallel::mapBetween(const std::vector<size_t>& starts, Work&& work) {
  std::vector<std::invoke_result_t<Work&, size_t, size_t, size_t>> results(starts.size() - 1);
  runBetween(starts, [&](size_t range, size_t begin, size_t end) { results[range] = work(range, begin, end); });
  return results;
}

template <typename Line, typename Result, typename LinesIn>
std::vector<Line> ZQParallel::firstLines(const std::vector<Result>& results, Line first, LinesIn&& linesIn) {
  std::vector<Line> lines(results.size(), first);
  for (size_t range = 1; range < results.size(); ++range)
    lines[range] = lines[range - 1] + static_cast<Line>(linesIn(results[range - 1]));
  return lines;
}
