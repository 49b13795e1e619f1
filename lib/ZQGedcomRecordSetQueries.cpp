// The relationship queries and the name searches of a record set. They follow
// link lines through the key indexes and compute every answer afresh. A link
// that names no record of the needed kind is passed over: the load-time
// checks have already reported it.

#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecordSet.h"
#include "ZQIndiSorter.h"

namespace {

template <typename Line>
ZQOptTextView firstValue(const std::vector<Line>& lines) {
  return lines.empty() ? std::nullopt : lines.front()->value();
}

ZQGedcomIndiRecord* indiForLink(const ZQGedcomRecordSet& set, ZQOptTextView value) {
  return value ? set.indiWithKey(*value) : nullptr;
}

ZQGedcomFamRecord* famForLink(const ZQGedcomRecordSet& set, ZQOptTextView value) {
  return value ? set.famWithKey(*value) : nullptr;
}

template <typename Line>
void appendIndis(const ZQGedcomRecordSet& set, const std::vector<Line>& lines, std::vector<ZQGedcomIndiRecord*>& out) {
  for (const Line& line : lines)
    if (ZQGedcomIndiRecord* indi = indiForLink(set, line->value())) out.push_back(indi);
}

template <typename Line>
std::vector<ZQGedcomFamRecord*> famsForLinks(const ZQGedcomRecordSet& set, const std::vector<Line>& lines) {
  std::vector<ZQGedcomFamRecord*> fams;
  for (const Line& line : lines)
    if (ZQGedcomFamRecord* fam = famForLink(set, line->value())) fams.push_back(fam);
  return fams;
}

}  // namespace

ZQGedcomFamRecord* ZQGedcomRecordSet::natalFamilyOfIndi(const ZQGedcomIndiRecord* indi) const {
  return indi ? famForLink(*this, firstValue(indi->famcArray())) : nullptr;
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::fatherOfIndi(const ZQGedcomIndiRecord* indi) const {
  return husbandOfFam(natalFamilyOfIndi(indi));
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::motherOfIndi(const ZQGedcomIndiRecord* indi) const {
  return wifeOfFam(natalFamilyOfIndi(indi));
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::husbandOfFam(const ZQGedcomFamRecord* fam) const {
  return fam ? indiForLink(*this, firstValue(fam->husbArray())) : nullptr;
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::wifeOfFam(const ZQGedcomFamRecord* fam) const {
  return fam ? indiForLink(*this, firstValue(fam->wifeArray())) : nullptr;
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::husbandsOfFam(const ZQGedcomFamRecord* fam) const {
  std::vector<ZQGedcomIndiRecord*> husbands;
  if (fam) appendIndis(*this, fam->husbArray(), husbands);
  return husbands;
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::wivesOfFam(const ZQGedcomFamRecord* fam) const {
  std::vector<ZQGedcomIndiRecord*> wives;
  if (fam) appendIndis(*this, fam->wifeArray(), wives);
  return wives;
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::childrenOfFam(const ZQGedcomFamRecord* fam) const {
  std::vector<ZQGedcomIndiRecord*> children;
  if (fam) appendIndis(*this, fam->chilArray(), children);
  return children;
}

std::vector<ZQGedcomFamRecord*> ZQGedcomRecordSet::natalFamiliesOfIndi(const ZQGedcomIndiRecord* indi) const {
  return indi ? famsForLinks(*this, indi->famcArray()) : std::vector<ZQGedcomFamRecord*>();
}

std::vector<ZQGedcomFamRecord*> ZQGedcomRecordSet::spousalFamiliesOfIndi(const ZQGedcomIndiRecord* indi) const {
  return indi ? famsForLinks(*this, indi->famsArray()) : std::vector<ZQGedcomFamRecord*>();
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::spousesOfIndi(const ZQGedcomIndiRecord* indi) const {
  std::vector<ZQGedcomIndiRecord*> spouses;
  if (!indi) return spouses;
  int sex = sexValue(indi->sex());
  if (sex == 0) return spouses;
  for (ZQGedcomFamRecord* fam : spousalFamiliesOfIndi(indi))
    appendIndis(*this, sex == 1 ? fam->wifeArray() : fam->husbArray(), spouses);
  return spouses;
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::childrenOfIndi(const ZQGedcomIndiRecord* indi) const {
  std::vector<ZQGedcomIndiRecord*> children;
  for (ZQGedcomFamRecord* fam : spousalFamiliesOfIndi(indi)) appendIndis(*this, fam->chilArray(), children);
  return children;
}

const ZQGedcomRecordSet::NameIndex::mapped_type* ZQGedcomRecordSet::indisWithNameKey(const ZQText& nameKey) const {
  auto found = nameIndex_.find(nameKey);
  return found == nameIndex_.end() ? nullptr : &found->second;
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::indisWithName(const ZQOptText& typedName) const {
  std::vector<ZQGedcomIndiRecord*> found;
  ZQGedcomName partial(typedName);
  const NameIndex::mapped_type* candidates = indisWithNameKey(partial.key());
  if (!candidates) return found;
  for (ZQTextView key : *candidates) {
    ZQGedcomIndiRecord* indi = indiWithKey(key);
    if (!indi) continue;
    for (const auto& line : indi->nameArray()) {
      if (ZQGedcomName::containPartial(partial, ZQGedcomName(line->value()))) {
        found.push_back(indi);
        break;
      }
    }
  }
  ZQIndiSorter::sortByName(found);
  return found;
}
