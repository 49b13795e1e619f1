// fernlow-cli outline FILE KEY [--labelled] [--expand-all] [--validate [--rules F | --against V]]: a
// person's record as the outline shows it once the person is selected, with
// every line listed (indented two spaces a level, at most 100 levels).

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliOutput.h"
#include "ZQRuleChoice.h"
#include "ZQHeadlessViewer.h"

int cliOutline(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--labelled", "--expand-all", "--validate"}, kCliRuleOptions, 2, parsed, message)) {
    return cliUsageError(command, message);
  }
  ZQRuleChoice choice = ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55);
  if (!cliRuleChoice(parsed, nullptr, choice, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  const std::string& key = parsed.positional[1];

  ZQHeadlessViewer viewer;
  ZQFernlowController& controller = viewer.controller;
  // The load itself reports running out of memory as a file it cannot
  // read; what follows it (the table's rows) throws.
  ZQCliActivity::set(fmt::format("build the person table of {}", cliShow(path)));
  controller.applicationOpenFile(fromUtf8(path));
  if (!controller.gedcomRecords()) return cliCannotRead(path, viewer.window.lastLoadRanOutOfMemory());
  const ZQText person = cliRecordKey(key);
  if (controller.rowOfPerson(person) < 0) {
    cliFail(fmt::format("no person with key {} in {}", cliShow(key), cliShow(path)));
    return kCliFailed;
  }
  const bool validate = parsed.has("--validate");
  ZQCliActivity::set(fmt::format("validate {}", cliShow(path)));
  if (validate) {
    cliRuleChoice(parsed, controller.gedcomRecords(), choice, message);
    controller.validateWith(choice);
  }
  // The check box is on (raw) in a new window; labelled mode is a click on it.
  if (parsed.has("--labelled")) viewer.setCheckBox(false);
  ZQCliActivity::set(fmt::format("show the outline of {}", cliShow(key)));
  controller.selectPerson(person, true, true);
  if (parsed.has("--expand-all")) viewer.outline.expandAll();

  ZQCliActivity::set("write the outline");
  ZQCliOutput out(stdout);
  for (const auto& [item, depth] : viewer.outline.allItems()) {
    if (validate) {
      out.plain(textColourName(controller.outlineViewWillDisplayCell(item)));
      out.plain('\t');
    }
    out.indent(static_cast<size_t>(depth));
    out.text(controller.outlineViewObjectValueForTableColumn(item).value_or(ZQText()));
    out.plain('\n');
  }
  out.finish();
  return kCliOk;
}
