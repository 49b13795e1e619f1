// A rule file through the parser, then fixed records through the matching
// and the reasons with whatever rules it made: a person of three levels,
// and records nested twelve levels deep (NOTE below NOTE, ending in a user
// tag that no rule accepts, and citations below events), where ambiguous
// rules multiply the attempts.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQValidationReasons.h"
#include "platform/ZQUnicode.h"

namespace {

const ZQGedcomRecordSet& fixedRecords() {
  static const ZQText text = [] {
    std::u16string lines =
        u"0 HEAD\n1 GEDC\n2 VERS 5.5.1\n"
        u"0 @I1@ INDI\n1 NAME John /Smith/\n2 GIVN John\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Ely\n"
        u"3 MAP\n4 LATI N52.4\n1 _UID x\n1 FAMC @F1@\n2 PEDI birth\n"
        u"0 @I2@ INDI\n";
    for (int level = 1; level <= 12; ++level) lines += fromUtf8(std::to_string(level) + " NOTE n\n");
    lines += u"13 _X y\n1 SOUR @S1@\n2 DATA\n3 TEXT t\n4 CONC u\n2 NOTE n\n3 SOUR @S1@\n4 PAGE 1\n"
             u"0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 SOUR @S1@\n3 EVEN MARR\n4 ROLE HUSB\n0 @S1@ SOUR\n0 TRLR\n";
    return lines;
  }();
  static const ZQGedcomRecordSet recordSet(ZQTextView(text), nullptr);
  return recordSet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<ZQGedcomSpecification> rules = ZQGedcomSpecification::initFromSpecification(fuzzText(data, size));
  if (!rules) return 0;
  const ZQGedcomRecordSet& recordSet = fixedRecords();
  // Each input starts from lines without codes.
  for (const auto& record : *recordSet.records()) ZQGedcomSpecification::clearCodes(record.get());
  rules->validateRecords(&recordSet);
  ZQValidationReasons reasons(*rules, nullptr, "the rules", std::nullopt, &recordSet);
  reasons.reasonsForRecords();
  return 0;
}
