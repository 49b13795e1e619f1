// fernlow-cli table FILE [--click COLUMN]... [--validate]: the person table
// as the viewer shows it, after header clicks.

#include <algorithm>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliOutput.h"
#include "ZQHeadlessViewer.h"

namespace {

// A cell's text on one line of tab-separated output: a TAB inside a value
// would start a new field, so it is written as \x09 like other controls.
std::string cellText(const ZQText* value) { return value ? cliField(toUtf8(*value)) : std::string(); }

}  // namespace

int cliTable(const ZQCliCommand& command, const ZQCliArgs& args) {
  std::vector<std::string> positional;
  std::vector<ZQText> clicks;
  bool validate = false;
  const std::vector<ZQText>& columns = ZQTablePort::standardColumns();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--validate") {
      validate = true;
    } else if (arg == "--click") {
      if (i + 1 == args.size()) return cliUsageError(command, "--click needs a column");
      ZQText column = fromUtf8(args[++i]);
      if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
        return cliUsageError(command, fmt::format("no column {}: use id, name, birthYear, birthPlace, deathYear, "
                                                  "deathPlace, father or mother",
                                                  cliShow(args[i])));
      }
      clicks.push_back(column);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return cliUsageError(command, fmt::format("unknown option {}", cliShow(arg)));
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) return cliUsageError(command, positional.empty() ? "missing arguments" : "unexpected argument");
  const std::string& path = positional[0];

  ZQHeadlessViewer viewer;
  ZQFernlowController& controller = viewer.controller;
  // The load itself reports running out of memory as a file it cannot
  // read; what follows it (the table's rows) throws.
  ZQCliActivity::set(fmt::format("build the person table of {}", cliShow(path)));
  controller.applicationOpenFile(fromUtf8(path));
  if (!controller.gedcomRecords()) return cliCannotRead(path, viewer.window.lastLoadRanOutOfMemory());
  ZQCliActivity::set(fmt::format("validate {}", cliShow(path)));
  if (validate) controller.validate();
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
