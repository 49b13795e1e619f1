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

using Line = ZQGedcomRecord::Line;

// Gives null both for an absent value and for a key that matches no person, so callers need only
// one test. A value that is present but empty is still looked up.
ZQGedcomIndiRecord* indiForLink(const ZQGedcomRecordSet& set, ZQOptTextView value) {
  return value ? set.indiWithKey(*value) : nullptr;
}

ZQGedcomFamRecord* famForLink(const ZQGedcomRecordSet& set, ZQOptTextView value) {
  return value ? set.famWithKey(*value) : nullptr;
}

// The persons named by the record's level-1 `tag` lines, in file order.
void appendIndis(const ZQGedcomRecordSet& set, const ZQGedcomRecord& record, ZQTextView tag,
                 std::vector<ZQGedcomIndiRecord*>& out) {
  // Appends without clearing `out` or dropping repeats, which lets spousesOfIndi and
  // childrenOfIndi gather several families into one vector.
  record.forEachChild(tag, [&](const Line& line) {
    if (ZQGedcomIndiRecord* indi = indiForLink(set, record.valueOf(line))) out.push_back(indi);
  });
}

std::vector<ZQGedcomFamRecord*> famsForLinks(const ZQGedcomRecordSet& set, const ZQGedcomRecord& record,
                                             ZQTextView tag) {
  std::vector<ZQGedcomFamRecord*> fams;
  record.forEachChild(tag, [&](const Line& line) {
    if (ZQGedcomFamRecord* fam = famForLink(set, record.valueOf(line))) fams.push_back(fam);
  });
  return fams;
}

}  // namespace

// Looks up a single FAMC value and has no fallback: if that link does not resolve, the answer is
// null even when natalFamiliesOfIndi would find a family through another FAMC line.
ZQGedcomFamRecord* ZQGedcomRecordSet::natalFamilyOfIndi(const ZQGedcomIndiRecord* indi) const {
  return indi ? famForLink(*this, indi->firstChildValue(u"FAMC")) : nullptr;
}

// Needs no null check of its own: a null person or an unresolved family comes back as a null
// family, which husbandOfFam turns into a null father.
ZQGedcomIndiRecord* ZQGedcomRecordSet::fatherOfIndi(const ZQGedcomIndiRecord* indi) const {
  return husbandOfFam(natalFamilyOfIndi(indi));
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::motherOfIndi(const ZQGedcomIndiRecord* indi) const {
  return wifeOfFam(natalFamilyOfIndi(indi));
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::husbandOfFam(const ZQGedcomFamRecord* fam) const {
  return fam ? indiForLink(*this, fam->firstChildValue(u"HUSB")) : nullptr;
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::wifeOfFam(const ZQGedcomFamRecord* fam) const {
  return fam ? indiForLink(*this, fam->firstChildValue(u"WIFE")) : nullptr;
}

// Keeps each HUSB link that resolves, where husbandOfFam looks at one value only. A null family
// gives an empty list.
std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::husbandsOfFam(const ZQGedcomFamRecord* fam) const {
  std::vector<ZQGedcomIndiRecord*> husbands;
  if (fam) appendIndis(*this, *fam, u"HUSB", husbands);
  return husbands;
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::wivesOfFam(const ZQGedcomFamRecord* fam) const {
  std::vector<ZQGedcomIndiRecord*> wives;
  if (fam) appendIndis(*this, *fam, u"WIFE", wives);
  return wives;
}

std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::childrenOfFam(const ZQGedcomFamRecord* fam) const {
  std::vector<ZQGedcomIndiRecord*> children;
  if (fam) appendIndis(*this, *fam, u"CHIL", children);
  return children;
}

std::vector<ZQGedcomFamRecord*> ZQGedcomRecordSet::natalFamiliesOfIndi(const ZQGedcomIndiRecord* indi) const {
  return indi ? famsForLinks(*this, *indi, u"FAMC") : std::vector<ZQGedcomFamRecord*>();
}

std::vector<ZQGedcomFamRecord*> ZQGedcomRecordSet::spousalFamiliesOfIndi(const ZQGedcomIndiRecord* indi) const {
  return indi ? famsForLinks(*this, *indi, u"FAMS") : std::vector<ZQGedcomFamRecord*>();
}

// The person's own sex decides which role to read in each spousal family, as the family's links
// are not compared with the person. With value 1, two families holding one and two resolvable WIFE
// lines give three entries, in family order. A spouse linked from both families is listed twice.
std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::spousesOfIndi(const ZQGedcomIndiRecord* indi) const {
  std::vector<ZQGedcomIndiRecord*> spouses;
  if (!indi) return spouses;
  int sex = sexValueOf(indi->firstChildValue(u"SEX"));
  // With value 0 there is no telling which role is the partner's, so the list stays empty. Past
  // this point, any value other than 1 reads HUSB.
  if (sex == 0) return spouses;
  for (ZQGedcomFamRecord* fam : spousalFamiliesOfIndi(indi))
    appendIndis(*this, *fam, sex == 1 ? u"WIFE" : u"HUSB", spouses);
  return spouses;
}

// A null person yields no families, so the loop does not run. Children come grouped by family in
// FAMS order, not by age, and one linked from two families appears twice.
std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::childrenOfIndi(const ZQGedcomIndiRecord* indi) const {
  std::vector<ZQGedcomIndiRecord*> children;
  for (ZQGedcomFamRecord* fam : spousalFamiliesOfIndi(indi)) appendIndis(*this, *fam, u"CHIL", children);
  return children;
}

// The result points into nameIndex_ and is not a copy, so it must not be used after that entry is
// removed. Null means the key has no entry.
const ZQGedcomRecordSet::NameIndex::mapped_type* ZQGedcomRecordSet::indisWithNameKey(const ZQText& nameKey) const {
  auto found = nameIndex_.find(nameKey);
  return found == nameIndex_.end() ? nullptr : &found->second;
}

// Searches in two stages: the key of the typed name picks a candidate list from the index, then
// containPartial tests each candidate's actual names. A person not filed under that key is never
// compared.
std::vector<ZQGedcomIndiRecord*> ZQGedcomRecordSet::indisWithName(const ZQOptText& typedName) const {
  std::vector<ZQGedcomIndiRecord*> found;
  ZQGedcomName partial(typedName);
  const NameIndex::mapped_type* candidates = indisWithNameKey(partial.key());
  if (!candidates) return found;
  for (ZQTextView key : *candidates) {
    ZQGedcomIndiRecord* indi = indiWithKey(key);
    if (!indi) continue;
    bool matches = false;
    // A person may have several NAME lines, and one match is enough. The `||` skips parsing and
    // comparing once a match is found: if the second of three names matches, the third is visited
    // but not compared. Collecting a flag rather than pushing here adds the person once per
    // candidate key, however many names match.
    indi->forEachChild(u"NAME", [&](const Line& line) {
      matches = matches || ZQGedcomName::containPartial(partial, ZQGedcomName(indi->valueOf(line)));
    });
    if (matches) found.push_back(indi);
  }
  // Sorting comes last because matches are gathered in the order of the index's candidates.
  ZQIndiSorter::sortByName(found);
  return found;
}
