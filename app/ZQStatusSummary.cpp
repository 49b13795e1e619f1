/*
 * Formats the counts of persons, families and problems for display, with grouped digits and a
 * singular or plural noun.
 */
#include "ZQStatusSummary.h"

#include <fmt/format.h>

#include "ZQGedcomRecordSet.h"
#include "ZQProblemList.h"

namespace {

std::string counted(long long number, const char* one, const char* many) {
  return ZQStatusSummary::grouped(number) + " " + (number == 1 ? one : many);
}

}  // namespace

std::string ZQStatusSummary::grouped(long long number) {
  // The sign is kept apart so that it does not count as a digit.
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string out = number < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: in 3010, at i = 1, three remain,
    // giving "3,010".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string ZQStatusSummary::line(const ZQGedcomRecordSet* recordSet, const ZQProblemList& problems) {
  if (!recordSet) return {};
  return fmt::format("{} · {} · {} · {}", counted(recordSet->numIndis(), "person", "persons"),
                     counted(recordSet->numFams(), "family", "families"),
                     counted(problems.errorCount(), "error", "errors"),
                     counted(problems.warningCount(), "warning", "warnings"));
}
