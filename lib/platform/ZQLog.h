#pragma once
// The diagnostic log: one line per call. By default lines go to standard
// error as "2026-12-20 23:59:59.123 fernlow[4242] message"; a command-line
// tool may ask for bare messages instead. Output is buffered so that a load
// writing millions of lines stays cheap; it is flushed at exit and by flush().
// Control characters other than TAB are written as visible escapes (\x1b),
// so a file can never send escape sequences to a terminal.
// The output may also be nothing (setOutput(nullptr, ...)): then no line is
// kept or written, and callers that log a line per byte ask enabled()
// first and build none.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ZQMappedAllocator.h"

class ZQLogBatch;
class ZQLogTurns;

class ZQLog {
 public:
  enum class Style { Stamped, Bare };

  static void write(std::string_view message);
  // The same line `times` times over, exactly as that many calls write it.
  static void write(std::string_view message, uint64_t times);
  // As write(), for a message its caller built from texts without control
  // characters (and numbers): it is not searched for any.
  static void writePlain(std::string_view message, uint64_t times = 1);
  // A null stream: the log goes nowhere until the next setOutput.
  static void setOutput(std::FILE* stream, Style style);
  static void flush();

  // Whether a line this thread writes now goes anywhere: to the output, to
  // a capture, or into a batch that one of these will take. A few loads
  // and compares, so that a busy caller asks it before building a line.
  static bool enabled();

  // The message with every C0 and C1 control except TAB written as \xNN.
  static std::string escapeControls(std::string_view message);

  // True while a ZQLogCapture of this thread takes its lines.
  static bool capturing() { return capture_ != nullptr; }

 private:
  friend class ZQLogCapture;
  friend class ZQLogBatch;
  static void write(std::string_view message, uint64_t times, bool mayNeedEscape);
  // `mayNeedEscape` false: the message is known to have no control character.
  static void writeLocked(std::string_view message, uint64_t times, bool mayNeedEscape = true);
  static void writeLocked(const ZQLogBatch& batch);
  // Thread-local like the batch: other threads neither race on a capture
  // nor write into it.
  static constinit thread_local std::vector<std::string>* capture_;
  // Set while the output is null; read without the lock by enabled().
  static std::atomic<bool> discarding_;
};

// Log lines held back so that work split over threads logs in the order
// one thread would have: each range collects into a batch of its own, and
// the batches are committed in range order once all are done. The ranges'
// batches lie side by side in a list and are written as the ranges go, so
// each takes a cache line of its own (false sharing: see ZQParallel::mapRanges).
// A batch takes from the thread that makes it (the one that commits it)
// whether its lines go anywhere; when they go nowhere it keeps none.
class alignas(64) ZQLogBatch {
 public:
  ZQLogBatch();

  // While it lives, the lines its thread logs go into the batch.
  class Collecting {
   public:
    explicit Collecting(ZQLogBatch& batch);
    ~Collecting();
    Collecting(const Collecting&) = delete;
    Collecting& operator=(const Collecting&) = delete;

   private:
    ZQLogBatch* previous_;
  };

  // Writes the lines collected, in order, and empties the batch.
  void commit();

  // Whether this thread's lines go into a batch now.
  static bool isCollecting() { return collecting_ != nullptr; }

 private:
  friend class ZQLog;
  friend class ZQLogTurns;
  // From now on the batch holds at most a few buffers of lines (see
  // ZQLogTurns); it is the batch `index` of those turns.
  void takeTurns(ZQLogTurns* turns, size_t index) {
    turns_ = turns;
    turnIndex_ = index;
  }
  void add(std::string_view line, uint64_t times = 1, bool mayNeedEscape = true);
  // Writes the lines to the log itself, whatever batch collects meanwhile.
  void writeOut();
  void clear();
  // Calls write(line, times) for each line in order, times being how often
  // it came in a row.
  template <typename Write>
  void forEachLine(Write write) const;

  // Makes room for all the batch may hold once it is large; see add().
  void growOnceWhenLarge(size_t more);
  // How many bytes the batch holds.
  size_t heldBytes() const { return text_.size() + runs_.size() * sizeof(Run); }

  // The lines as runs of one line: a range may log a million lines, which
  // one text holds more cheaply than a string each, and a UTF-16 file logs
  // one line per zero byte, ten million times the same. The texts lie one
  // after the other in `text_`, each followed by a newline, so that lines
  // that came once each are one stretch of it. A line that alternates
  // with another (the two lines of bad UTF-8 bytes in a UTF-16 file) keeps
  // the text it had two runs before.
  struct Run {
    size_t start;     // of the line's text in text_
    size_t length;
    uint64_t times;   // how often it came in a row
  };
  std::string_view textOf(const Run& run) const { return std::string_view(text_.data() + run.start, run.length); }
  // Mapped when large: see ZQMappedAllocator.
  std::basic_string<char, std::char_traits<char>, ZQMappedAllocator<char>> text_;
  std::vector<Run, ZQMappedAllocator<Run>> runs_;
  bool needsEscape_ = false;  // whether any line has a control character
  bool wanted_ = true;        // false: the lines would go nowhere, so none is added
  ZQLogTurns* turns_ = nullptr;
  size_t turnIndex_ = 0;

  // The batch collecting this thread's lines, if any.
  static constinit thread_local ZQLogBatch* collecting_;
};

// As write() decides where a line goes: a batch first, then a capture.
inline bool ZQLog::enabled() {
  if (const ZQLogBatch* batch = ZQLogBatch::collecting_) return batch->wanted_;
  return capture_ != nullptr || !discarding_.load(std::memory_order_relaxed);
}

// While one exists, the log lines of its thread (and of the ranges that
// thread runs) are collected here, unescaped and unprefixed, instead of
// being written. Tests use it to read what a load logged.
class ZQLogCapture {
 public:
  ZQLogCapture();
  ~ZQLogCapture();
  ZQLogCapture(const ZQLogCapture&) = delete;
  ZQLogCapture& operator=(const ZQLogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::vector<std::string>* previous_;
};
