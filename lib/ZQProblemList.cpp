/*
 * Keeps a list of problems and, beside it, a count of the errors among them. Adding and appending
 * adjust the count, while truncate and removeKind recount what is left, since the dropped problems
 * may include errors. The warning count is derived from the size and this count, so code that
 * changes the list must keep the two in step.
 */
#include "ZQProblemList.h"

#include <algorithm>
#include <iterator>

namespace {

int32_t countErrors(const std::vector<ZQProblem>& problems) {
  return static_cast<int32_t>(std::count_if(problems.begin(), problems.end(), [](const ZQProblem& problem) {
    return problem.severity == ZQProblemSeverity::Error;
  }));
}

}  // namespace

void ZQProblemList::add(ZQProblemSeverity severity, std::string kind, int32_t line, std::string key,
                        std::string message) {
  problems_.push_back(ZQProblem{severity, std::move(kind), line, std::move(key), std::move(message)});
  errors_ += severity == ZQProblemSeverity::Error;
}

void ZQProblemList::append(ZQProblemList&& other) {
  if (problems_.empty()) {
    problems_ = std::move(other.problems_);
  } else {
    problems_.insert(problems_.end(), std::make_move_iterator(other.problems_.begin()),
                     std::make_move_iterator(other.problems_.end()));
  }
  errors_ += other.errors_;
  // The first list with a decoding text decides it; later ones do not replace it.
  if (decoding_.empty()) decoding_ = std::move(other.decoding_);
  other.problems_.clear();
  other.errors_ = 0;
}

void ZQProblemList::truncate(size_t size) {
  if (size >= problems_.size()) return;
  problems_.resize(size);
  errors_ = countErrors(problems_);
}

void ZQProblemList::removeKind(const std::string& kind) {
  std::erase_if(problems_, [&kind](const ZQProblem& problem) { return problem.kind == kind; });
  errors_ = countErrors(problems_);
}

// Problems without a line have 0 and so come first.
void ZQProblemList::sortByLine() {
  std::stable_sort(problems_.begin(), problems_.end(),
                   [](const ZQProblem& a, const ZQProblem& b) { return a.line < b.line; });
}
