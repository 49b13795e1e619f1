// fernlow-cli load FILE [--quiet]: the log of a load, then its summary.

#include <cstdio>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliDocument.h"
#include "ZQCliKeptUntilExit.h"
#include "platform/ZQLog.h"

int cliLoad(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--quiet"}, 1, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];

  // Has to come before the open, since the log lines to show or silence are written during the
  // load.
  ZQLog::setOutput(parsed.has("--quiet") ? nullptr : stdout, ZQLog::Style::Bare);
  ZQCliActivity::set(fmt::format("read {}", cliShow(path)));
  // Uses open and not openOrReport: an unreadable file still gets its summary, with zero records
  // and the count of its errors.
  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::open(path);
  ZQLog::setOutput(stderr, ZQLog::Style::Bare);

  const ZQGedcomRecordSet* set = document->recordSet();
  fmt::print(stdout, "records: {}\npersons: {}\nfamilies: {}\nsources: {}\nnodes: {}\nerrors: {}\n",
             set ? set->count() : 0, set ? set->numIndis() : 0, set ? set->numFams() : 0,
             set ? set->numSours() : 0, set ? set->numNodes() : 0, document->errors().count());
  std::fflush(stdout);
  // Both answers are taken before the document is moved away, as the pointer is null afterwards
  // and the exit status still depends on them.
  const bool readable = document->readable();
  const bool outOfMemory = document->ranOutOfMemory();
  cliKeepUntilExit(std::move(document));
  return readable ? kCliOk : cliCannotRead(path, outOfMemory);
}
