#pragma once
// The diagnostic log: one line per call. By default lines go to standard
// error as "2026-12-20 23:59:59.123 fernlow[4242] message"; a command-line
// tool may ask for bare messages instead. Output is buffered so that a load
// writing millions of lines stays cheap; it is flushed at exit and by flush().
// Control characters other than TAB are written as visible escapes (\x1b),
// so a file can never send escape sequences to a terminal.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class ZQLogBatch;

class ZQLog {
 public:
  enum class Style { Stamped, Bare };

  static void write(std::string_view message);
  static void setOutput(std::FILE* stream, Style style);
  static void flush();

  // The message with every C0 and C1 control except TAB written as \xNN.
  static std::string escapeControls(std::string_view message);

 private:
  friend class ZQLogCapture;
  friend class ZQLogBatch;
  static void writeLocked(std::string_view message);
  static void writeLocked(const ZQLogBatch& batch);
  static std::vector<std::string>* capture_;
};

// Log lines held back so that work split over threads logs in the order
// one thread would have: each range collects into a batch of its own, and
// the batches are committed in range order once all are done.
class ZQLogBatch {
 public:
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

 private:
  friend class ZQLog;
  void add(std::string_view line);

  // The lines one after the other, each followed by a newline, and where
  // each ends: a range may log a million lines, which one text holds more
  // cheaply than a string each, and which bare output takes in one piece.
  std::string text_;
  std::vector<size_t> ends_;
  bool needsEscape_ = false;  // whether any line has a control character
};

// While one exists, log lines are collected here (unescaped, unprefixed)
// instead of being written. Tests use it to read what a load logged.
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
