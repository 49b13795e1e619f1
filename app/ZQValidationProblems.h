#pragma once
// Validate's findings as problems: after a run, one problem for every line
// with a reason (ZQValidationReasons: each red line, and each finding of
// the version's tables), with its line, its record's key, its severity,
// its kind and the reason as the message. The one place that puts
// Validate's words into the problems list.

#include <string>

class ZQProblemList;
struct ZQValidationResult;

class ZQValidationProblems {
 public:
  // The kinds Validate gives its problems (see ZQValidationReasons.h).
  static constexpr const char* kKinds[] = {"user-tag",       "unknown-tag",          "misplaced-tag",
                                           "below-bad-line", "too-many",             "missing-substructure",
                                           "bad-value",      "bad-date",             "wrong-pointer"};

  // Replaces the list's problems of those kinds by the run's, and puts the
  // list back in line order.
  static void addTo(const ZQValidationResult& result, ZQProblemList& problems);
};
