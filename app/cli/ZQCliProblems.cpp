// fernlow-cli problems FILE [--validate] [--json]: what is wrong with a
// file, one problem a line (LINE<TAB>SEVERITY<TAB>KIND<TAB>KEY<TAB>MESSAGE,
// in line order) or as one JSON array. Exit status 3 when there is an
// error, so that a script can tell a broken file from a doubtful one.

#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ZQCli.h"
#include "ZQCliDocument.h"
#include "ZQProblemList.h"
#include "ZQRuleChoice.h"
#include "ZQValidationProblems.h"
#include "ZQValidationRun.h"
#include "platform/ZQLog.h"

namespace {

void printLines(const ZQProblemList& problems) {
  std::string out;
  for (const ZQProblem& problem : problems.problems()) {
    // A TAB in a value would split its field: written as \x09, as the table does.
    out += fmt::format("{}\t{}\t{}\t{}\t{}\n", problem.line, problemSeverityName(problem.severity),
                       cliShow(problem.kind), cliField(problem.key), cliField(problem.message));
  }
  std::fputs(out.c_str(), stdout);
}

void printJson(const ZQProblemList& problems) {
  // Fields in the order of the text form.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const ZQProblem& problem : problems.problems()) {
    array.push_back({{"line", problem.line},
                     {"severity", problemSeverityName(problem.severity)},
                     {"kind", problem.kind},
                     {"key", problem.key},
                     {"message", problem.message}});
  }
  // Text from a broken file may hold bytes that are not UTF-8: replaced, never thrown.
  fmt::print(stdout, "{}\n", array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace

int cliProblems(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--validate", "--json"}, 1, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];

  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::openOrReport(path);
  if (!document) return kCliFailed;
  ZQProblemList problems = document->problems();
  if (parsed.has("--validate")) {
    // The rules of the version the file declares, as Validate in the window.
    const ZQValidationResult result =
        ZQValidationRun::run(document->recordSet(), ZQRuleChoice::declaredBy(document->recordSet()), false);
    if (!result.validated) {
      cliFail("cannot read the shipped rule file");
      return kCliFailed;
    }
    ZQValidationProblems::addTo(result, problems);
  }
  ZQLog::flush();
  if (parsed.has("--json"))
    printJson(problems);
  else
    printLines(problems);
  std::fflush(stdout);
  return problems.errorCount() > 0 ? kCliProblemsFound : kCliOk;
}
