#pragma once
// Where the log's lines go once they leave the log: a stream, each line bare
// or after a stamp ("2026-12-20 23:59:59.123 fernlow[4242] "). A load may
// log twenty million lines, most of them in runs of one line, so the output
// is built for bulk:
// - what is to be written is a list of pieces for one gather write
//   (writev): stretches of a buffer of our own, copies of a repeated line,
//   and lines lent by the caller (a step's batch of lines) until the next
//   write, which are not copied at all;
// - a long run of one line is written from a block of its copies, built
//   once and used again while the line (and its stamp) stays the same;
// - the pieces go out a thousand to a system call, straight to the
//   stream's file descriptor once the stream's own buffer is flushed; a
//   stream without a descriptor (a memory stream) gets them by fwrite.
// Lines share the stamp that stampNow() took until a write; the line after
// a write takes a new one.
// Not thread-safe: ZQLog holds its lock around every call.

#include <sys/uio.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZQLogOutput {
 public:
  ZQLogOutput();

  // Writes out what is pending, then sends what comes to `stream` (null:
  // nowhere), stamped or bare.
  void setStream(std::FILE* stream, bool stamped);
  bool hasStream() const { return stream_ != nullptr; }
  bool stamped() const { return stamped_; }

  // Takes the stamp of this moment for the lines that follow.
  void stampNow();

  // The line `times` times over. It holds no control character (ZQLog
  // escapes them first) and is copied at once.
  void addLine(std::string_view line, uint64_t times);
  // The same for a line that ends in its newline and stays unchanged until
  // writeLent(): bare output does not copy it, and takes with `times` 1
  // several such lines one after the other.
  void addLentLine(std::string_view line, uint64_t times);

  // Writes the pending pieces if some are lent, so that the lender may
  // change its lines.
  void writeLent();
  // Writes the pending pieces once they hold `bytes` or more.
  void writeIfHolding(size_t bytes);
  // Writes every pending piece and flushes the stream.
  void flush();

 private:
  // Copies of one unit (a line with its newline, stamped or bare) side by side.
  struct Copies {
    std::string unit;
    std::string block;
    bool pending = false;  // a pending piece points into the block
  };

  // A place for `size` more bytes in the buffer, after a write when it is
  // full; null when the buffer could never hold them. taken() adds the
  // bytes put there.
  char* roomFor(size_t size);
  void taken(char* at, size_t size);
  void addBytes(const char* data, size_t size);
  void addPiece(const char* data, size_t size);
  // Adds copies of the unit, up to `times`, until a write makes the stamp
  // stale; gives how many it added.
  uint64_t addCopies(std::string_view unit, uint64_t times);
  Copies& copiesOf(std::string_view unit, uint64_t wanted);
  void writePieces();
  void writeToDescriptor(int descriptor);

  std::FILE* stream_;
  bool stamped_ = true;
  bool lent_ = false;  // a pending piece points into a caller's text
  bool stampStale_ = true;

  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  std::vector<iovec> pieces_;
  size_t pendingBytes_ = 0;
  Copies copies_[2];
  size_t nextCopies_ = 0;  // which of copies_ a new unit takes

  std::time_t stampSecond_ = -1;
  std::string prefix_;  // "2026-12-20 23:59:59.123 fernlow[4242] "
  size_t fractionAt_ = 0;  // where ".123" starts in prefix_
  std::string processText_;
  std::string unit_;
};
