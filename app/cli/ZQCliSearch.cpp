// fernlow-cli search FILE TEXT: the persons the search field finds for TEXT,
// in its order, as "KEY<TAB>display name" lines.

#include <cstdio>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliDocument.h"
#include "ZQGedcomIndiRecord.h"

int cliSearch(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {}, 2, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];

  ZQCliActivity::set(fmt::format("read {}", cliShow(path)));
  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::open(path);
  if (!document->readable()) return cliCannotRead(path, document->ranOutOfMemory());
  ZQCliActivity::set(fmt::format("search {}", cliShow(path)));
  ZQText out;
  for (const ZQGedcomIndiRecord* person : document->recordSet()->indisWithName(fromUtf8(parsed.positional[1]))) {
    out += cliPersonColumns(*person);
    out += u'\n';
  }
  cliPrintText(stdout, out);
  std::fflush(stdout);
  return kCliOk;
}
