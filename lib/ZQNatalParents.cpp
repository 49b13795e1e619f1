#include "ZQNatalParents.h"

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"

namespace {

using Kind = ZQGedcomKeyTable::Kind;
using Link = ZQGedcomLinkTable::Link;
using Tag = ZQGedcomLinkTable::Tag;

// The record of `kind` that the first level-1 link of `tag` in record
// `number` names, as a lookup of that line's value text would find it; kNone
// without such a line or record.
uint32_t firstNamed(const ZQGedcomRecordSet& set, uint32_t number, Tag tag, Kind kind) {
  const ZQGedcomKeyTable& keys = set.fullIndex();
  for (const Link& link : set.linkTable().linksOf(number)) {
    if (!link.atLevel1 || link.tag != tag) continue;
    if (link.links) return keys.firstOfKind(kind, link.target);
    // A value that is no cross-reference (or none) was not looked up.
    const ZQGedcomRecord* record = keys.record(number);
    const ZQOptTextView value = record->valueOf(record->lines()[link.line]);
    return value ? keys.firstOfKind(kind, keys.numberOf(*value)) : ZQGedcomKeyTable::kNone;
  }
  return ZQGedcomKeyTable::kNone;
}

ZQGedcomIndiRecord* personOf(const ZQGedcomRecordSet& set, uint32_t number) {
  // The kind is found by a checked cast when the set is indexed.
  return static_cast<ZQGedcomIndiRecord*>(set.fullIndex().record(number));
}

}  // namespace

ZQNatalParents::Parents ZQNatalParents::of(const ZQGedcomRecordSet& set, uint32_t person) {
  const uint32_t family = firstNamed(set, person, Tag::Famc, Kind::Fam);
  if (family == ZQGedcomKeyTable::kNone) return {};
  return {personOf(set, firstNamed(set, family, Tag::Husb, Kind::Indi)),
          personOf(set, firstNamed(set, family, Tag::Wife, Kind::Indi))};
}
