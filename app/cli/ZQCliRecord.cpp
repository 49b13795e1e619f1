// fernlow-cli record FILE KEY [--xml]: one record as GEDCOM text or XML.

#include <cstdio>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliDocument.h"

int cliRecord(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--xml"}, 2, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  const std::string& key = parsed.positional[1];

  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::open(path);
  if (!document->readable()) return cliCannotRead(path);
  const ZQText wanted = cliRecordKey(key);
  const ZQGedcomRecord* found = document->recordSet()->fullIndex().find(wanted);
  if (!found) {
    cliFail(fmt::format("no record with key {} in {}", cliShow(key), cliShow(path)));
    return kCliFailed;
  }
  const ZQGedcomRecord& record = *found;
  cliPrintText(stdout, parsed.has("--xml") ? record.root()->fullXMLDescription() : record.description());
  std::fflush(stdout);
  return kCliOk;
}
