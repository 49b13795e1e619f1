// The shared threads: steps side by side and nested steps share one set of
// threads, never more than the cores, each result in its range's place.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/ZQParallel.h"
#include "platform/ZQThreadPool.h"

namespace {

class ThreadSet {
 public:
  void note() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ids_.insert(std::this_thread::get_id());
  }
  size_t size() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return ids_.size();
  }

 private:
  std::mutex mutex_;
  std::set<std::thread::id> ids_;
};

}  // namespace

// Three tasks side by side, each cutting its own work into ranges, many
// times over: every range runs once, in its place, and all of it on at most
// as many threads as the process may use cores.
TEST(ZQThreadPool, NestedStepsShareTheThreads) {
  ZQParallel::setThreadLimit(8);  // cut into ranges on any machine
  ThreadSet threads;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::vector<size_t>> results(3, std::vector<size_t>(8, 0));
    std::vector<std::function<void()>> tasks;
    for (size_t task = 0; task < results.size(); ++task) {
      tasks.push_back([&, task] {
        ZQParallel::run(8, [&, task](size_t range) {
          threads.note();
          results[task][range] += task * 100 + range;
        });
      });
    }
    ZQParallel::runTasks(tasks);
    for (size_t task = 0; task < results.size(); ++task)
      for (size_t range = 0; range < 8; ++range) EXPECT_EQ(results[task][range], task * 100 + range);
  }
  EXPECT_LE(threads.size(), ZQThreadPool::coreCount());
  ZQParallel::setThreadLimit(0);
}

// A failing range fails the step only after every range has run; the next
// step finds the threads ready.
TEST(ZQThreadPool, FailureWaitsForEveryRange) {
  ZQParallel::setThreadLimit(8);
  std::atomic<int> ran{0};
  EXPECT_THROW(ZQParallel::run(8,
                               [&](size_t range) {
                                 ++ran;
                                 if (range == 3) throw std::runtime_error("range 3");
                               }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 8);
  std::vector<int> again(8, 0);
  ZQParallel::run(8, [&](size_t range) { again[range] = static_cast<int>(range); });
  for (int range = 0; range < 8; ++range) EXPECT_EQ(again[static_cast<size_t>(range)], range);
  ZQParallel::setThreadLimit(0);
}

// With a limit of 1 every range runs on the caller's thread, in order.
TEST(ZQThreadPool, LimitOfOneStaysOnTheCaller) {
  ZQParallel::setThreadLimit(1);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<size_t> order;
  ZQParallel::run(5, [&](size_t range) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(range);
  });
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
  ZQParallel::setThreadLimit(0);
}
