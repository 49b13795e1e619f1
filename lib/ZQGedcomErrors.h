#pragma once
// The error list of one source being read. It keeps no reports: each report
// becomes one line of the diagnostic log and adds one to the count. Beside
// the count it holds the source's problems list, which the readers fill in
// plain words next to their reports (see ZQProblemList).
// Reporting through an absent list (a null pointer) does nothing; use the
// free functions below where the list may be absent.

#include <cstdint>

#include "ZQProblemList.h"
#include "platform/ZQText.h"

inline constexpr char16_t ZQGedcomErrorCantReadSource[] = u"cantReadSource";
inline constexpr char16_t ZQGedcomErrorEmptySource[] = u"emptySource";
inline constexpr char16_t ZQGedcomErrorLineSyntax[] = u"lineSyntax";
inline constexpr char16_t ZQGedcomErrorIllegalLevel[] = u"illegalLevel";
inline constexpr char16_t ZQGedcomErrorIllegalName[] = u"illegalName";
inline constexpr char16_t ZQGedcomErrorMultiplyDefinedKey[] = u"multiplyDefinedKey";
inline constexpr char16_t ZQGedcomErrorUndefinedKey[] = u"undefinedKey";
inline constexpr char16_t ZQGedcomErrorMissingKey[] = u"missingKey";
inline constexpr char16_t ZQGedcomErrorWrongSex[] = u"wrongSex";
inline constexpr char16_t ZQGedcomErrorWrongRole[] = u"wrongRole";
inline constexpr char16_t ZQGedcomErrorMissingLink[] = u"missingLink";
inline constexpr char16_t ZQGedcomErrorMultipleRoles[] = u"multipleRoles";

class ZQGedcomErrors {
 public:
  void addError(ZQTextView kind, int32_t line);
  void addError(ZQTextView kind, int32_t line, const ZQOptText& argument);
  // The older report without kind or line.
  void addObject(const ZQOptText& message);

  // Takes over the count of another list, whose log lines its reader
  // writes (a check split over threads reports into one list per range).
  void addCountOf(const ZQGedcomErrors& other) { numErrors_ += other.numErrors_; }
  // The same, and moves the other list's problems to the end of this one's.
  void takeOver(ZQGedcomErrors& other) {
    addCountOf(other);
    problems_.append(std::move(other.problems_));
  }

  ZQProblemList& problems() { return problems_; }
  const ZQProblemList& problems() const { return problems_; }

  int32_t count() const { return numErrors_; }
  int32_t numErrors() const { return numErrors_; }

 private:
  int32_t numErrors_ = 0;
  ZQProblemList problems_;
};

// Adds a problem to a list that may be absent.
inline void addProblem(ZQGedcomErrors* errors, ZQProblemSeverity severity, std::string kind, int32_t line,
                       std::string key, std::string message) {
  if (errors) errors->problems().add(severity, std::move(kind), line, std::move(key), std::move(message));
}

// Reports to a list that may be absent.
inline void addError(ZQGedcomErrors* errors, ZQTextView kind, int32_t line) {
  if (errors) errors->addError(kind, line);
}
inline void addError(ZQGedcomErrors* errors, ZQTextView kind, int32_t line, const ZQOptText& argument) {
  if (errors) errors->addError(kind, line, argument);
}
inline void addObject(ZQGedcomErrors* errors, const ZQOptText& message) {
  if (errors) errors->addObject(message);
}
