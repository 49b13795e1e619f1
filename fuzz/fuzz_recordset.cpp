// A whole text through the record set, with every check of a load, then the
// questions the viewer asks of each person, then every record's tree, which
// must hold exactly the record's lines.
#include "FuzzSupport.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ZQText text = fuzzText(data, size);
  ZQGedcomErrors errors;
  ZQGedcomRecordSet set(ZQTextView(text), &errors);
  for (const ZQGedcomIndiRecord* indi : set.indiRecords()) {
    (void)set.fatherOfIndi(indi);
    (void)set.motherOfIndi(indi);
    (void)set.spousesOfIndi(indi);
    (void)set.childrenOfIndi(indi);
    (void)indi->birthYear();
    (void)indi->deathPlace();
    (void)indi->nameSurnameFirst(true, false, 40);
  }
  (void)set.indisWithName(ZQText(u"J /Smith/"));
  for (const auto& record : *set.records()) {
    if (record->root()->treeSize() != record->numNodes()) __builtin_trap();
    (void)record->description();
  }
  return 0;
}
