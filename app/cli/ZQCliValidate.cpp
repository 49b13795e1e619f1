// fernlow-cli validate FILE [--rules RULEFILE]: the Validate command on every
// person record, then every line of those records with its code, as
// "CODE<TAB>indent line" (two spaces per level below the record's line, at
// most 100 levels).

#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliDocument.h"
#include "ZQCliOutput.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomSpecification.h"
#include "ZQResources.h"

namespace {

void writeListing(ZQCliOutput& out, const ZQNode& root) {
  static const ZQText kValidCode = u"validcode";
  std::vector<std::pair<const ZQNode*, size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    const ZQAttributeValue* code = node->attributeForKey(kValidCode);
    const ZQText* text = code ? std::get_if<ZQText>(code) : nullptr;
    if (text)
      out.text(*text);
    else
      out.plain('-');
    out.plain('\t');
    out.indent(depth);
    out.text(node->description());
    out.plain('\n');
    if (!node->children()) continue;
    for (auto child = node->children()->rbegin(); child != node->children()->rend(); ++child)
      pending.push_back({child->get(), depth + 1});
  }
}

}  // namespace

int cliValidate(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {}, {{"--rules", "a rule file"}}, 1, parsed, message)) return cliUsageError(command, message);
  const std::optional<std::string> rulesPath = parsed.value("--rules");
  const std::string& path = parsed.positional[0];

  ZQCliActivity::set(fmt::format("read {}", cliShow(path)));
  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::open(path);
  if (!document->readable()) return cliCannotRead(path, document->ranOutOfMemory());
  const ZQOptText rules =
      rulesPath ? ZQOptText(fromUtf8(*rulesPath)) : ZQResources::pathForResource(u"Gedcom5.5", u"spec");
  ZQCliActivity::set(fmt::format("validate {}", cliShow(path)));
  std::unique_ptr<ZQGedcomSpecification> validator = ZQGedcomSpecification::initFromFile(rules);
  if (validator) validator->validateIndiRecords(document->recordSet());

  {
    ZQCliActivity::set("write the listing");
    ZQCliOutput out(stdout);
    for (const ZQGedcomIndiRecord* person : document->recordSet()->indiRecords()) writeListing(out, *person->root());
  }
  if (!validator) {
    cliFail(rulesPath ? fmt::format("cannot read or parse the rule file {}", cliShow(*rulesPath))
                      : std::string("cannot find, read or parse the shipped rule file Gedcom5.5.spec"));
    return kCliFailed;
  }
  return kCliOk;
}
