#include "platform/ZQParallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <vector>

#include "platform/ZQLog.h"
#include "platform/ZQLogTurns.h"
#include "platform/ZQThreadPool.h"

namespace {

// Beyond this the steps are bound by memory, not by cores. On 15 cores a
// cap of 8 left half the machine idle while the load of a large file ran.
constexpr size_t kMostThreads = 32;

std::atomic<size_t> chosenLimit{0};

size_t defaultLimit() {
  return std::min(ZQThreadPool::coreCount(), kMostThreads);
}

}  // namespace

size_t ZQParallel::threadLimit() {
  const size_t limit = chosenLimit.load(std::memory_order_relaxed);
  return limit == 0 ? defaultLimit() : limit;
}

void ZQParallel::setThreadLimit(size_t limit) { chosenLimit.store(limit, std::memory_order_relaxed); }

size_t ZQParallel::rangeCount(size_t count, size_t minimumRange, size_t perThread) {
  const size_t byLength = count / std::max<size_t>(1, minimumRange);
  return std::clamp<size_t>(byLength, 1, threadLimit() * std::max<size_t>(1, perThread));
}

void ZQParallel::runInRanges(size_t count, size_t ranges,
                             const std::function<void(size_t range, size_t begin, size_t end)>& work) {
  run(ranges, [&](size_t range) { work(range, count * range / ranges, count * (range + 1) / ranges); });
}

void ZQParallel::runBetween(const std::vector<size_t>& starts,
                            const std::function<void(size_t range, size_t begin, size_t end)>& work) {
  run(starts.size() - 1, [&](size_t range) { work(range, starts[range], starts[range + 1]); });
}

std::vector<size_t> ZQParallel::rangeStarts(size_t count, size_t minimumRange,
                                            const std::function<size_t(size_t position)>& startAt,
                                            size_t perThread) {
  const size_t ranges = rangeCount(count, minimumRange, perThread);
  std::vector<size_t> starts{0};
  for (size_t range = 1; range < ranges; ++range) {
    const size_t start = startAt(std::max(starts.back(), count * range / ranges));
    if (start >= count) break;
    if (start > starts.back()) starts.push_back(start);
  }
  starts.push_back(count);
  return starts;
}

void ZQParallel::runTasks(const std::vector<std::function<void()>>& tasks, bool sideBySide) {
  if (!sideBySide) {
    for (const std::function<void()>& task : tasks) task();
    return;
  }
  run(tasks.size(), [&tasks](size_t task) { tasks[task](); });
}

void ZQParallel::run(size_t ranges, const std::function<void(size_t range)>& work) {
  std::vector<std::exception_ptr> failures(ranges);
  std::vector<ZQLogBatch> logs(ranges);
  // Outside any batch the ranges' batches take turns, so that they hold
  // a few buffers of lines each instead of all; inside another batch their
  // lines join that one when all are done. A capture belongs to the
  // caller's thread, so under one the lines are committed here, after all.
  std::optional<ZQLogTurns> turns;
  if (!ZQLogBatch::isCollecting() && !ZQLog::capturing()) turns.emplace(logs);
  auto guarded = [&work, &failures, &logs, &turns](size_t range) {
    {
      const ZQLogBatch::Collecting collecting(logs[range]);
      try {
        work(range);
      } catch (...) {
        failures[range] = std::current_exception();
      }
    }
    if (turns) turns->finished(range);
  };
  // With a limit of 1 no other thread takes part; range 0 is always the
  // caller's. More ranges than the limit are taken in turn by the threads
  // that are free.
  const size_t helpers = ranges == 0 ? 0 : std::min(ranges, threadLimit()) - 1;
  ZQThreadPool::shared().run(ranges, helpers, guarded);
  for (ZQLogBatch& log : logs) log.commit();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
