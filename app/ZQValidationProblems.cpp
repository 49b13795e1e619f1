#include "ZQValidationProblems.h"

#include <variant>
#include <vector>

#include <fmt/format.h>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecordSet.h"
#include "ZQProblemList.h"

void ZQValidationProblems::addTo(const ZQGedcomRecordSet& recordSet, ZQProblemList& problems) {
  static const ZQText kValidCode = u"validcode";
  problems.removeKind(kKind);
  std::vector<const ZQNode*> pending;
  for (const ZQGedcomIndiRecord* person : recordSet.indiRecords()) {
    // Validate built every person's tree; a person it never saw has no marks.
    const std::string key = person->key() ? toUtf8(*person->key()) : std::string();
    pending.assign(1, person->root().get());
    while (!pending.empty()) {
      const ZQNode* line = pending.back();
      pending.pop_back();
      const ZQAttributeValue* code = line->attributeForKey(kValidCode);
      const ZQText* text = code ? std::get_if<ZQText>(code) : nullptr;
      if (text && *text == u"bad") {
        const auto* gedcomLine = static_cast<const ZQGedcomNode*>(line);
        problems.add(ZQProblemSeverity::Warning, kKind, gedcomLine->lineNumber(), key,
                     fmt::format("{} is not allowed here", toUtf8(gedcomLine->name())));
      }
      if (!line->children()) continue;
      // Reversed, so the lines come out in file order.
      for (auto child = line->children()->rbegin(); child != line->children()->rend(); ++child)
        pending.push_back(child->get());
    }
  }
  problems.sortByLine();
}
