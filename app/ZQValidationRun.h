#pragma once
// One Validate: the chosen rules (ZQRuleChoice) read and compiled, every
// record of the set matched against them, and the reason for every red
// line and every finding of the version's tables (ZQValidationReasons).

#include <string>
#include <vector>

#include "ZQProblem.h"
#include "ZQRuleChoice.h"
#include "ZQValidationReasons.h"

class ZQGedcomRecordSet;

struct ZQValidationResult {
  bool validated = false;  // false: the rule file could not be found, read or parsed
  std::string summary;     // "Validated against GEDCOM 5.5.1, the version the file declares"
  std::vector<ZQLineReason> reasons;  // in file order
};

class ZQValidationRun {
 public:
  // `clearFirst` removes the codes and reasons of an earlier run first, as a
  // run with other rules must (a run only adds or raises codes).
  static ZQValidationResult run(const ZQGedcomRecordSet* recordSet, const ZQRuleChoice& choice, bool clearFirst);
  // The problems of a run, for the problems list.
  static std::vector<ZQProblem> problemsOf(const ZQValidationResult& result);
};
