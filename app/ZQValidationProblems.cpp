/*
 * Carries the findings of a validation run over into the shared problems list.
 */
#include "ZQValidationProblems.h"

#include "ZQProblemList.h"
#include "ZQValidationRun.h"

void ZQValidationProblems::addTo(const ZQValidationResult& result, ZQProblemList& problems) {
  // Removing the old findings first keeps a repeated run from listing them twice.
  for (const char* kind : kKinds) problems.removeKind(kind);
  for (const ZQLineReason& reason : result.reasons) {
    const ZQProblem& problem = reason.problem;
    problems.add(problem.severity, problem.kind, problem.line, problem.key, problem.message);
  }
  problems.sortByLine();
}
