#pragma once
// Validate's red lines as problems: after a run of the rule validation, one
// problem for every line of a person record marked "bad", with its line,
// the person's key and "TAG is not allowed here". The one place that turns
// marks into words, so that a reason for each mark can be added here.

#include <string>

class ZQGedcomRecordSet;
class ZQProblemList;

class ZQValidationProblems {
 public:
  static constexpr const char* kKind = "not-allowed";

  // Replaces the list's problems of this kind by those of the marks the
  // persons' trees carry now, and puts the list back in line order.
  static void addTo(const ZQGedcomRecordSet& recordSet, ZQProblemList& problems);
};
