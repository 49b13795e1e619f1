// A whole text through the record set, then what the person page and the
// chart read of every person: the page, ten generations of ancestors and
// two of descendants. Links may form any cycle; nothing may loop.
#include "FuzzSupport.h"
#include "ZQDescendants.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQPedigree.h"
#include "ZQPersonPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ZQText text = fuzzText(data, size);
  ZQGedcomErrors errors;
  ZQGedcomRecordSet set(ZQTextView(text), &errors);
  for (const ZQGedcomIndiRecord* indi : set.indiRecords()) {
    (void)ZQPersonPage::of(set, *indi);
    std::vector<ZQPedigree::Ancestor> ancestors = ZQPedigree::ancestorsOf(set, *indi, 10);
    // Each person is followed once: the list holds at most two entries per person.
    if (ancestors.size() > 2 * set.indiRecords().size() + 1) __builtin_trap();
    (void)ZQDescendants::of(set, *indi);
  }
  return 0;
}
