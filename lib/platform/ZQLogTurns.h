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
  // What a batch holds before it waits for its turn, at the least: large
  // enough that the ranges of a step that logs a line for most of its
  // bytes still run side by side for a while.
  static constexpr size_t kHeldBytes = size_t{4} << 20;

  // While one lives, the steps its thread starts let each batch hold up to
  // `bytes` (at least kHeldBytes). A step over a file's bytes that logs a
  // line for many of them (the byte dump of a file in UTF-8 or UTF-16)
  // allows a few times what each range reads: its ranges then run side by
  // side to the end, where with a few megabytes each would wait for the
  // one before it, and what they hold stays in proportion to the file.
  class Allowance {
   public:
    explicit Allowance(size_t bytes);
    ~Allowance();
    Allowance(const Allowance&) = delete;
    Allowance& operator=(const Allowance&) = delete;

   private:
    size_t previous_;
  };

  // The batches take turns in their order in the list, which must outlive this.
  explicit ZQLogTurns(std::vector<ZQLogBatch>& batches);

  // What each batch may hold before it waits.
  size_t heldBytes() const { return heldBytes_; }

  // Blocks until it is the batch's turn.
  void waitForTurn(size_t batch);
  // The batch's range is done: writes it, and the done batches after it,
  // if its turn has come, and hands the turn on.
  void finished(size_t batch);

 private:
  static thread_local size_t allowance_;

  std::vector<ZQLogBatch>& batches_;
  size_t heldBytes_;
  std::vector<bool> done_;
  size_t turn_ = 0;
  std::mutex mutex_;
  std::condition_variable turnChanged_;
};
