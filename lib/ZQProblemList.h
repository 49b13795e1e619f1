#pragma once
// The problems found in one file, in the order they were found; sorted by
// line once the load is done. Beside them, one line of information on how
// the file's bytes were read ("Read as ANSEL (declared ANSEL)"), which is no
// problem. A load split over threads collects into one list per range and
// appends them in range order (append).

#include <cstdint>
#include <string>
#include <vector>

#include "ZQProblem.h"

class ZQProblemList {
 public:
  void add(ZQProblemSeverity severity, std::string kind, int32_t line, std::string key, std::string message);
  // Moves the other list's problems to the end of this one.
  void append(ZQProblemList&& other);
  // Drops the problems from `size` on (those of a look ahead that the full
  // load will find again).
  void truncate(size_t size);
  // Drops every problem of the kind (a Validate run replaces those of the one before).
  void removeKind(const std::string& kind);
  // Line order; problems of one line keep the order they were found in.
  void sortByLine();

  const std::vector<ZQProblem>& problems() const { return problems_; }
  size_t size() const { return problems_.size(); }
  bool empty() const { return problems_.empty(); }
  const ZQProblem& operator[](size_t index) const { return problems_[index]; }
  int32_t errorCount() const { return errors_; }
  int32_t warningCount() const { return static_cast<int32_t>(problems_.size()) - errors_; }

  // How the text was read, in plain words; empty when nothing was read.
  const std::string& decoding() const { return decoding_; }
  void setDecoding(std::string decoding) { decoding_ = std::move(decoding); }

 private:
  std::vector<ZQProblem> problems_;
  int32_t errors_ = 0;
  std::string decoding_;
};
