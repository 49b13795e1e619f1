/*
 * Performs one whole validation: loads the rules and facts of the chosen version, matches all
 * records and gathers the reasons into a result. The rules are required and the facts optional.
 * The codes stay on the record set's lines, while the rules and facts are freed when the run ends.
 */
#include "ZQValidationRun.h"

#include <fmt/format.h>

#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQRuleFacts.h"
#include "platform/ZQParallel.h"

namespace {

// Clears the codes in ranges side by side; with no set or no records it does nothing.
void clearRecords(const ZQGedcomRecordSet* recordSet) {
  if (!recordSet || !recordSet->records()) return;
  const ZQGedcomRecordList& records = *recordSet->records();
  constexpr size_t kMinimumRange = 1024;
  const size_t ranges = ZQParallel::rangeCount(records.size(), kMinimumRange);
  ZQParallel::runInRanges(records.size(), ranges, [&](size_t, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) ZQGedcomSpecification::clearCodes(records[i].get());
  });
}

}  // namespace

ZQValidationResult ZQValidationRun::run(const ZQGedcomRecordSet* recordSet, const ZQRuleChoice& choice,
                                        bool clearFirst) {
  ZQValidationResult result;
  const ZQOptText path = choice.rulePath();
  std::unique_ptr<ZQGedcomSpecification> rules = ZQGedcomSpecification::initFromFile(path);
  // Returns before any record is touched, so earlier codes stay and `validated` keeps its default.
  if (!rules) {
    result.summary = path ? fmt::format("Not validated: cannot read or parse the rule file {}", toUtf8(*path))
                          : fmt::format("Not validated: the rule file for {} is missing", choice.rulesName());
    return result;
  }
  if (clearFirst) clearRecords(recordSet);
  // Null when the facts cannot be read; the run then explains only the bad lines.
  const std::unique_ptr<ZQRuleFacts> facts = ZQRuleFacts::initFromFile(choice.factsPath());
  ZQValidationReasons reasons(*rules, facts.get(), choice.rulesName(), choice.version(), recordSet);
  // The matching and the reasons in one pass over the records.
  result.reasons = reasons.reasonsForRecords(rules.get());
  result.validated = true;
  result.summary = choice.summary();
  return result;
}

std::vector<ZQProblem> ZQValidationRun::problemsOf(const ZQValidationResult& result) {
  std::vector<ZQProblem> problems;
  problems.reserve(result.reasons.size());
  for (const ZQLineReason& reason : result.reasons) problems.push_back(reason.problem);
  return problems;
}
