// fernlow-cli search FILE TEXT [--format tsv|csv|json] [--header]: the
// persons the search field finds for TEXT, in its order, as
// "KEY<TAB>display name" lines. Exits 1 when it finds nobody, as grep does.

#include <cstdio>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliDocument.h"
#include "ZQCliKeptUntilExit.h"
#include "ZQCliRowWriter.h"
#include "ZQGedcomIndiRecord.h"

// Checks the arguments and the format name before it opens the file, so a usage error costs no
// load. The persons found then go to the row writer one at a time, and the exit status tells
// whether there were any.
int cliSearch(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--header"}, {{ZQCliRowWriter::kFormatOption, "a format: tsv, csv or json"}}, 2, parsed,
                message))
    return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  std::optional<ZQCliFormat> format = ZQCliRowWriter::formatNamed(parsed.value(ZQCliRowWriter::kFormatOption).value_or("tsv"));
  // Absent only for a name the user gave, as the default "tsv" is known; so the message can
  // dereference the option's value.
  if (!format)
    return cliUsageError(command, fmt::format("unknown format {}: use tsv, csv or json",
                                              cliShow(*parsed.value(ZQCliRowWriter::kFormatOption))));

  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::openOrReport(path);
  if (!document) return kCliFailed;
  ZQCliActivity::set(fmt::format("search {}", cliShow(path)));
  std::vector<ZQGedcomIndiRecord*> found = document->recordSet()->indisWithName(fromUtf8(parsed.positional[1]));
  ZQCliRowWriter writer(*format, {"key", "name"}, parsed.has("--header"));
  for (const ZQGedcomIndiRecord* person : found) {
    // Named because the cell below only views its text, which must last until addRow returns.
    const ZQOptText name = cliPersonName(*person);
    const ZQOptTextView cells[] = {person->key().value_or(ZQTextView()), name};
    writer.addRow(cells);
  }
  writer.finish();
  // Only after the last row: `found` points to records of this document.
  cliKeepUntilExit(std::move(document));
  // A file that fails to open gives the same status as a search without a match.
  return found.empty() ? kCliFailed : kCliOk;
}
