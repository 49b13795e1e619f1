#pragma once
// The log batches of one split step taking turns, so that a step logging
// millions of lines (the byte dump of a file of random bytes) holds a few
// buffers of them, not all. The batch whose turn it is writes its lines
// out as they fill a buffer; every other batch holds its lines until a
// buffer is full and then waits for its turn. A batch's turn comes when
// every batch before it is done and written, so the lines still come out
// in the order of one pass.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class ZQLogBatch;

class ZQLogTurns {
 public:
  // What a batch holds before it waits for its turn: large enough that
  // the ranges of a step that logs a line for most of its bytes still run
  // side by side for a while.
  static constexpr size_t kHeldBytes = size_t{4} << 20;

  // The batches take turns in their order in the list, which must outlive this.
  explicit ZQLogTurns(std::vector<ZQLogBatch>& batches);

  // Blocks until it is the batch's turn.
  void waitForTurn(size_t batch);
  // The batch's range is done: writes it, and the done batches after it,
  // if its turn has come, and hands the turn on.
  void finished(size_t batch);

 private:
  std::vector<ZQLogBatch>& batches_;
  std::vector<bool> done_;
  size_t turn_ = 0;
  std::mutex mutex_;
  std::condition_variable turnChanged_;
};
