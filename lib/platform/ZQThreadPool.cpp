#include "platform/ZQThreadPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>

struct ZQThreadPool::Job {
  Job(const std::function<void(size_t)>& items, size_t itemCount) : work(&items), count(itemCount) {}

  const std::function<void(size_t)>* work;
  size_t count;
  std::atomic<size_t> next{0};  // the next item nobody has taken
  // Items finished; the caller waits on it, so a worker touches the job for
  // the last time while holding `doneMutex`.
  size_t done = 0;
  std::mutex doneMutex;
  std::condition_variable allDone;

  void finishOne() {
    const std::lock_guard<std::mutex> lock(doneMutex);
    if (++done == count) allDone.notify_all();
  }
};

ZQThreadPool& ZQThreadPool::shared() {
  // Never destroyed: the workers may still be waiting on its mutex while
  // static objects are destroyed at exit.
  static ZQThreadPool* const pool = new ZQThreadPool;
  return *pool;
}

size_t ZQThreadPool::coreCount() {
  static const size_t cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
      return static_cast<size_t>(CPU_COUNT(&set));
    return std::max<size_t>(1, std::thread::hardware_concurrency());
  }();
  return cores;
}

void ZQThreadPool::addWorkers(size_t wanted) {
  const size_t most = coreCount() - 1;
  while (workers_.size() < std::min(wanted, most)) {
    try {
      workers_.emplace_back([this] { workerLoop(); });
    } catch (...) {
      return;  // no thread to be had: the callers do the work
    }
  }
}

void ZQThreadPool::workerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workArrived_.wait(lock, [this] { return !jobs_.empty(); });
    Job* job = jobs_.front();
    const size_t item = job->next.fetch_add(1);
    if (item + 1 >= job->count) jobs_.pop_front();
    if (item >= job->count) continue;
    lock.unlock();
    (*job->work)(item);
    job->finishOne();
    lock.lock();
  }
}

void ZQThreadPool::run(size_t count, size_t helpers, const std::function<void(size_t item)>& work) {
  if (count == 0) return;
  helpers = std::min(helpers, count - 1);
  if (helpers == 0) {
    for (size_t item = 0; item < count; ++item) work(item);
    return;
  }
  // Item 0 is the caller's own, as a step that runs alone would run it.
  Job job(work, count);
  job.next = 1;
  {
    // Steps side by side each want their helpers: the pool grows to what
    // they want together, up to the cores.
    const std::lock_guard<std::mutex> lock(mutex_);
    helpersWanted_ += helpers;
    addWorkers(helpersWanted_);
    jobs_.push_back(&job);
  }
  for (size_t i = 0; i < helpers; ++i) workArrived_.notify_one();
  work(0);
  job.finishOne();
  for (size_t item; (item = job.next.fetch_add(1)) < count;) {
    work(item);
    job.finishOne();
  }
  {
    // A worker finds the job only through the queue, under the mutex.
    const std::lock_guard<std::mutex> lock(mutex_);
    auto queued = std::find(jobs_.begin(), jobs_.end(), &job);
    if (queued != jobs_.end()) jobs_.erase(queued);
    helpersWanted_ -= helpers;
  }
  std::unique_lock<std::mutex> lock(job.doneMutex);
  job.allDone.wait(lock, [&job] { return job.done == job.count; });
}
