#pragma once
// Memory for the person table's cells of a range of rows: the cells
// themselves, one array, and the texts the rows compose (display names,
// years), side by side in blocks. A row then costs no heap allocation of
// its own. The table writes its rows in ranges side by side, each range
// with a pool of its own, so one thread writes a pool at a time.
//
// The pool counts its shares: its creator's, and one for each row handed
// out (take), whichever record keeps it. It frees itself, rows and texts,
// when the last share goes; a record keeps a pointer's worth for its row.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "ZQIndiTableCells.h"
#include "platform/ZQText.h"

class ZQIndiTableCellsPool {
 public:
  // Gives back the creator's share.
  struct Releaser {
    void operator()(ZQIndiTableCellsPool* pool) const { pool->release(); }
  };
  using Owner = std::unique_ptr<ZQIndiTableCellsPool, Releaser>;

  static Owner create(size_t rows);
  ZQIndiTableCellsPool(const ZQIndiTableCellsPool&) = delete;
  ZQIndiTableCellsPool& operator=(const ZQIndiTableCellsPool&) = delete;

  size_t rows() const { return rows_; }
  // The pool's n-th row (n below rows(), each taken once), with a share.
  ZQIndiTableCells::Owner take(size_t n);
  void release();

  // Room for `size` characters that stays where it is as long as the pool.
  char16_t* room(size_t size);
  // A copy of the text that lives as long as the pool.
  ZQTextView copy(ZQTextView text);

  // What few rows need (ZQIndiTableCells::Lazy), made for a row the first
  // time it is asked for, from any thread. Kept here rather than by each
  // row, since a row without it then is a pointer smaller.
  ZQIndiTableCells::Lazy& lazyOf(const ZQIndiTableCells& cells);

 private:
  explicit ZQIndiTableCellsPool(size_t rows);
  ~ZQIndiTableCellsPool() = default;

  // Blocks of a fixed size waste at most the end of one block per pool; a
  // text too long for that takes a block of its own.
  static constexpr size_t kBlockSize = 8192;

  std::atomic<size_t> shares_{1};
  size_t rows_;
  std::unique_ptr<ZQIndiTableCells[]> cells_;
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  char16_t* next_ = nullptr;
  size_t left_ = 0;
  std::mutex lazyMutex_;
  std::unordered_map<const ZQIndiTableCells*, std::unique_ptr<ZQIndiTableCells::Lazy>> lazies_;
};
