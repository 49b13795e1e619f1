// fernlow-cli outline FILE KEY [--labelled] [--expand-all] [--validate [--rules F | --against V]]: a
// person's record as the outline shows it once the person is selected, with
// every line listed.

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "ZQCli.h"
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
  controller.applicationOpenFile(fromUtf8(path));
  if (!controller.gedcomRecords()) return cliCannotRead(path);
  const ZQText person = fromUtf8(key);
  if (controller.rowOfPerson(person) < 0) {
    cliFail(fmt::format("no person with key {} in {}", cliShow(key), cliShow(path)));
    return kCliFailed;
  }
  const bool validate = parsed.has("--validate");
  if (validate) {
    cliRuleChoice(parsed, controller.gedcomRecords(), choice, message);
    controller.validateWith(choice);
  }
  // The check box is on (raw) in a new window; labelled mode is a click on it.
  if (parsed.has("--labelled")) viewer.setCheckBox(false);
  controller.selectPerson(person, true, true);
  if (parsed.has("--expand-all")) viewer.outline.expandAll();

  ZQText out;
  for (const auto& [item, depth] : viewer.outline.allItems()) {
    if (validate) {
      out += fromUtf8(textColourName(controller.outlineViewWillDisplayCell(item)));
      out += u'\t';
    }
    out.append(static_cast<size_t>(depth) * 2, u' ');
    out += controller.outlineViewObjectValueForTableColumn(item).value_or(ZQText());
    out += u'\n';
  }
  cliPrintText(stdout, out);
  std::fflush(stdout);
  return kCliOk;
}
