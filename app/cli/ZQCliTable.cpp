// fernlow-cli table FILE [--click COLUMN]... [--validate [--rules F | --against V]]
// [--format tsv|csv|json] [--header]: the person table as the viewer shows
// it, after header clicks.

#include <algorithm>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliKeptUntilExit.h"
#include "ZQCliRowWriter.h"
#include "ZQHeadlessViewer.h"
#include "ZQRuleChoice.h"

namespace {

// A colour cell of --validate: "black", "orange" or "red".
ZQTextView colourCell(ZQTextColour colour) {
  // Indexed by the enum's value, so the names must stand in the enum's order. Being static, they
  // outlive the views returned, and C++ initialises them once even when several row threads arrive
  // together.
  static const ZQText kNames[] = {fromUtf8(textColourName(ZQTextColour::Black)),
                                  fromUtf8(textColourName(ZQTextColour::Orange)),
                                  fromUtf8(textColourName(ZQTextColour::Red))};
  return kNames[static_cast<size_t>(colour)];
}

}  // namespace

int cliTable(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  std::vector<ZQCliValueOption> options = kCliRuleOptions;
  options.push_back({"--click", "a column"});
  options.push_back({ZQCliRowWriter::kFormatOption, "a format: tsv, csv or json"});
  if (!cliParse(args, {"--validate", "--header"}, options, 1, parsed, message)) return cliUsageError(command, message);
  // Only a starting value: cliRuleChoice replaces it whenever it returns true.
  ZQRuleChoice choice = ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55);
  // Run without records first, so that a bad --against, or --rules together with --against, is a
  // usage error before the file is loaded.
  if (!cliRuleChoice(parsed, nullptr, choice, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  const bool validate = parsed.has("--validate");
  std::optional<ZQCliFormat> format = ZQCliRowWriter::formatNamed(parsed.value(ZQCliRowWriter::kFormatOption).value_or("tsv"));
  if (!format)
    return cliUsageError(command, fmt::format("unknown format {}: use tsv, csv or json",
                                              cliShow(*parsed.value(ZQCliRowWriter::kFormatOption))));
  std::vector<ZQText> clicks;
  const std::vector<ZQText>& columns = ZQTablePort::standardColumns();
  // Every name is checked before the load. Order and repeats are kept, so "--click name --click
  // name" clicks that column twice.
  for (const std::string& name : parsed.valuesOf("--click")) {
    ZQText column = fromUtf8(name);
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
      return cliUsageError(command, fmt::format("no column {}: use id, name, birthYear, birthPlace, deathYear, "
                                                "deathPlace, father or mother",
                                                cliShow(name)));
    }
    clicks.push_back(column);
  }

  // On the heap so that ownership can pass to cliKeepUntilExit at the end, while `viewer` and
  // `controller` go on referring to the same object.
  auto kept = std::make_unique<ZQHeadlessViewer>();
  ZQHeadlessViewer& viewer = *kept;
  ZQFernlowController& controller = viewer.controller;
  // The load itself reports running out of memory as a file it cannot
  // read; what follows it (the table's rows) throws.
  ZQCliActivity::set(fmt::format("build the person table of {}", cliShow(path)));
  controller.applicationOpenFile(fromUtf8(path));
  // Opening returns no result that is used here; missing records are the sign that the load
  // failed.
  if (!controller.gedcomRecords()) return cliCannotRead(path, viewer.window.lastLoadRanOutOfMemory());
  ZQCliActivity::set(fmt::format("validate {}", cliShow(path)));
  if (validate) {
    // Chosen again now that there are records, since without --rules or --against the version
    // comes from the file. The result can be ignored: the same options passed the first call, and
    // the records add no way to fail.
    cliRuleChoice(parsed, controller.gedcomRecords(), choice, message);
    controller.validateWith(choice);
  }
  for (const ZQText& column : clicks) {
    ZQCliActivity::set(fmt::format("sort the person table by {}", toUtf8(column)));
    controller.tableViewDidClickTableColumn(column);
  }
  ZQCliActivity::set("write the person table");

  const char16_t* const colouredColumns[] = {u"name", u"father", u"mother"};
  std::vector<std::string> names;
  for (const ZQText& column : columns) names.push_back(toUtf8(column));
  // The colour columns follow all the table columns, as nameColour, fatherColour and motherColour.
  // The row callback must append its cells in this same order, because the writer matches cells to
  // names by position.
  if (validate)
    for (const char16_t* column : colouredColumns) names.push_back(toUtf8(column) + "Colour");
  ZQCliRowWriter writer(*format, names, parsed.has("--header"));

  // Reading cells changes nothing (the colours read the records' codes and
  // build no tree), so rows are made side by side.
  std::vector<int32_t> columnCells;
  // Each column's cell number is looked up once here, not again for every row.
  for (const ZQText& column : columns) columnCells.push_back(ZQFernlowController::tableCellOfColumn(column));
  // The callback runs on several threads at once, so it may only read the shared state it
  // captures; `cells` belongs to the calling range and arrives empty.
  writer.addRows(static_cast<size_t>(controller.numberOfRowsInTableView()),
                 [&](size_t index, std::vector<ZQOptTextView>& cells) {
                   const auto row = static_cast<int32_t>(index);
                   for (const int32_t cell : columnCells) cells.push_back(controller.tableCellText(cell, row));
                   if (validate)
                     for (const char16_t* column : colouredColumns)
                       cells.push_back(colourCell(controller.tableViewWillDisplayCell(column, row)));
                 });
  // Closes the JSON array and flushes the output before the viewer, whose rows were being read, is
  // handed over.
  writer.finish();
  cliKeepUntilExit(std::move(kept));
  return kCliOk;
}
