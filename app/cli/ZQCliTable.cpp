// fernlow-cli table FILE [--click COLUMN]... [--validate [--rules F | --against V]]: the person table
// as the viewer shows it, after header clicks.

#include <algorithm>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliOutput.h"
#include "ZQRuleChoice.h"
#include "ZQHeadlessViewer.h"

namespace {

// A cell's text on one line of tab-separated output: a TAB inside a value
// would start a new field, so it is written as \x09 like other controls.
std::string cellText(const ZQText* value) { return value ? cliField(toUtf8(*value)) : std::string(); }

}  // namespace

int cliTable(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  std::vector<ZQCliValueOption> options = kCliRuleOptions;
  options.push_back({"--click", "a column"});
  if (!cliParse(args, {"--validate"}, options, 1, parsed, message)) return cliUsageError(command, message);
  const bool validate = parsed.has("--validate");
  const std::vector<ZQText>& columns = ZQTablePort::standardColumns();
  std::vector<ZQText> clicks;
  for (const std::string& given : parsed.valuesOf("--click")) {
    ZQText column = fromUtf8(given);
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
      return cliUsageError(command, fmt::format("no column {}: use id, name, birthYear, birthPlace, deathYear, "
                                                "deathPlace, father or mother",
                                                cliShow(given)));
    }
    clicks.push_back(column);
  }
  ZQRuleChoice choice = ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55);
  if (!cliRuleChoice(parsed, nullptr, choice, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];

  ZQHeadlessViewer viewer;
  ZQFernlowController& controller = viewer.controller;
  // The load itself reports running out of memory as a file it cannot
  // read; what follows it (the table's rows) throws.
  ZQCliActivity::set(fmt::format("build the person table of {}", cliShow(path)));
  controller.applicationOpenFile(fromUtf8(path));
  if (!controller.gedcomRecords()) return cliCannotRead(path, viewer.window.lastLoadRanOutOfMemory());
  ZQCliActivity::set(fmt::format("validate {}", cliShow(path)));
  if (validate) {
    cliRuleChoice(parsed, controller.gedcomRecords(), choice, message);
    controller.validateWith(choice);
  }
  for (const ZQText& column : clicks) {
    ZQCliActivity::set(fmt::format("sort the person table by {}", toUtf8(column)));
    controller.tableViewDidClickTableColumn(column);
  }
  ZQCliActivity::set("write the person table");

  ZQCliOutput out(stdout);
  for (int32_t row = 0; row < controller.numberOfRowsInTableView(); ++row) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out.plain('\t');
      out.plain(cellText(controller.tableViewObjectValueForTableColumn(columns[i], row)));
    }
    if (validate) {
      for (const char16_t* column : {u"name", u"father", u"mother"}) {
        out.plain('\t');
        out.plain(textColourName(controller.tableViewWillDisplayCell(column, row)));
      }
    }
    out.plain('\n');
  }
  out.finish();
  return kCliOk;
}
