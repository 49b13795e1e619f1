#pragma once
// The process's worker threads, shared by every step that runs side by side
// (ZQParallel). Threads are made when steps first ask for them (as many as
// the steps running at once want together) and then kept for the life of
// the process; there are never more of them than the machine has cores,
// less one for the thread that asks. A step that runs
// inside another step's item (nested) uses the same threads, so nesting
// never multiplies them.
//
// run() hands out a job's items one at a time: the caller takes them like
// any worker, and a worker that is free takes the next item of the oldest
// job that has one left. A caller waits only for items that another thread
// has already started, and never runs an item of another job, so a nested
// run can always finish and thread-local state (the log batch) stays the
// caller's.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ZQThreadPool {
 public:
  // The one pool of the process, made on first use and never destroyed:
  // its threads wait for work until the process ends.
  static ZQThreadPool& shared();

  // The cores this process may run on (its CPU affinity), at least 1.
  static size_t coreCount();

  // Calls work(item) for item 0 .. count - 1, item 0 and whatever no worker
  // took first on the caller's thread, the rest on at most `helpers`
  // workers, and returns when every item is done. `work` must not throw.
  void run(size_t count, size_t helpers, const std::function<void(size_t item)>& work);

  ZQThreadPool(const ZQThreadPool&) = delete;
  ZQThreadPool& operator=(const ZQThreadPool&) = delete;

 private:
  struct Job;

  ZQThreadPool() = default;
  void addWorkers(size_t wanted);  // with mutex_ held
  void workerLoop();

  std::mutex mutex_;
  std::condition_variable workArrived_;
  std::deque<Job*> jobs_;  // jobs with items nobody has taken yet, oldest first
  size_t helpersWanted_ = 0;  // by the jobs running now, together
  std::vector<std::thread> workers_;
};
