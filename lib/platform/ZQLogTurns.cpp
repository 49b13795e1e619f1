/*
 * Passes one turn along a list of log batches in index order, with mutex_ guarding turn_ and done_
 * between the threads that finish ranges and those that wait.
 */
#include "platform/ZQLogTurns.h"

#include "platform/ZQLog.h"

#include <algorithm>

thread_local size_t ZQLogTurns::allowance_ = ZQLogTurns::kHeldBytes;

ZQLogTurns::Allowance::Allowance(size_t bytes) : previous_(allowance_) { allowance_ = std::max(bytes, kHeldBytes); }

ZQLogTurns::Allowance::~Allowance() { allowance_ = previous_; }

ZQLogTurns::ZQLogTurns(std::vector<ZQLogBatch>& batches)
    : batches_(batches), heldBytes_(allowance_), done_(batches.size(), false) {
  for (size_t i = 0; i < batches_.size(); ++i) batches_[i].takeTurns(this, i);
}

void ZQLogTurns::waitForTurn(size_t batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  turnChanged_.wait(lock, [this, batch] { return turn_ == batch; });
}

void ZQLogTurns::finished(size_t batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  done_[batch] = true;
  const size_t before = turn_;
  // If batches 2 and 1 finish before 0, turn_ stays 0; finished(0) then writes 0, 1 and 2.
  for (; turn_ < batches_.size() && done_[turn_]; ++turn_) batches_[turn_].writeOut();
  if (turn_ != before) turnChanged_.notify_all();
}
