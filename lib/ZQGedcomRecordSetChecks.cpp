// The consistency checks that end every load: references, then persons
// against their families, then families against their persons. Every
// finding, its wording, its line and its order are what users and scripts
// read, duplicates included.

#include <fmt/format.h>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSourRecord.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"

namespace {

constexpr size_t kHusb = 0, kWife = 1, kChil = 2;  // the family's roles
constexpr size_t kFamc = 0, kFams = 1;              // the person's links

std::string show(ZQTextView text) { return toUtf8(text); }
std::string show(ZQOptTextView text) { return logText(text); }

template <typename... Args>
ZQText message(fmt::format_string<Args...> format, Args&&... args) {
  return fromUtf8(fmt::format(format, std::forward<Args>(args)...));
}

int32_t errorCount(const ZQGedcomErrors* errors) { return errors ? errors->count() : 0; }

// The line that ends the person and the family checks ("INDIs", "FAMs").
void logCountAfter(const char* checked, const ZQGedcomErrors* errors) {
  ZQLog::write(fmt::format("after validating {} there are {} errors", checked, errorCount(errors)));
}

// Fewer items than this are checked in one piece.
constexpr size_t kMinimumCheckRange = 2048;

// How many items before its check an item's links are asked for (ahead).
constexpr size_t kCheckAhead = 8;

// Runs check(item, errors, links) over the items, cut into ranges that are
// checked side by side, each with an error list, a log batch and link
// indexes of its own. Committed in order, the ranges' reports read as if
// one pass had checked everything. ahead(item) is called a few items
// before the item's check, to fetch what the check will wait for.
template <typename Item, typename Ahead, typename Check>
ZQGedcomRecordSet::PendingReports checkInRanges(const std::vector<Item>& items, bool counting,
                                                std::initializer_list<const char16_t*> roleTags, Ahead ahead,
                                                Check check) {
  const size_t ranges = ZQParallel::rangeCount(items.size(), kMinimumCheckRange);
  ZQGedcomRecordSet::PendingReports reports;
  reports.errors.resize(ranges);
  reports.logs.resize(ranges);
  ZQParallel::runInRanges(items.size(), ranges, [&](size_t range, size_t begin, size_t end) {
    const ZQLogBatch::Collecting collecting(reports.logs[range]);
    ZQGedcomRecordLinkIndex links(roleTags);
    ZQGedcomErrors* errors = counting ? &reports.errors[range] : nullptr;
    for (size_t i = begin; i < end; ++i) {
      if (i + kCheckAhead < end) ahead(*items[i + kCheckAhead]);
      check(items[i], errors, links);
    }
  });
  return reports;
}

using Line = ZQGedcomRecord::Line;

// Fetches the slots of the index that the record's links will be looked up
// in: each lookup waits on memory, and the waits of the records a few
// places on then overlap the check of this one.
template <typename Record>
void fetchLinkSlots(const ZQGedcomRecord& record, const ZQKeyIndex<Record>& index) {
  for (const Line& line : record.lines())
    if (line.links()) index.prefetch(ZQKeyIndex<Record>::hashOf(*line.valueText()));
}

ZQOptTextView valueOf(const ZQGedcomNode* line) { return line ? line->value() : std::nullopt; }

// See checkReferenceRecordTypes.
bool linkFits(const ZQGedcomRecord& record, int32_t level, const ZQText& tag, const ZQGedcomRecord& target) {
  if (level != 1) return true;
  if (tag == u"SOUR") return target.tag() == u"SOUR";
  if (record.tag() == u"INDI") return (tag == u"FAMC" || tag == u"FAMS") && target.tag() == u"FAM";
  if (record.tag() == u"FAM") return (tag == u"HUSB" || tag == u"WIFE" || tag == u"CHIL") && target.tag() == u"INDI";
  return true;
}

}  // namespace

int32_t sexValueOf(ZQOptTextView value) {
  if (!value) return 0;
  const ZQText lower = ZQUnicode::lower(*value);
  if (lower == u"m") return 1;
  if (lower == u"f") return 2;
  return 0;
}

int32_t sexValue(const ZQGedcomNode* sex) { return sexValueOf(valueOf(sex)); }

bool checkReferenceRecordTypes(const ZQGedcomRecord& record, const ZQGedcomNode& line, const ZQGedcomRecord& target) {
  return linkFits(record, line.level(), line.tag(), target);
}

void ZQGedcomRecordSet::PendingReports::commitTo(ZQGedcomErrors* list) {
  for (size_t range = 0; range < logs.size(); ++range) {
    logs[range].commit();
    if (list) list->addCountOf(errors[range]);
  }
}

bool ZQGedcomRecordSet::validate() {
  // The three checks only read the finished records and indexes, so a
  // large set runs them side by side; their reports are written in the
  // order of one pass.
  PendingReports references, persons, families;
  ZQParallel::runTasks({[&] { references = referenceReports(); }, [&] { persons = personReports(); },
                        [&] { families = familyReports(); }},
                       count() >= static_cast<int32_t>(kMinimumCheckRange));
  references.commitTo(errors_);
  persons.commitTo(errors_);
  logCountAfter("INDIs", errors_);
  families.commitTo(errors_);
  logCountAfter("FAMs", errors_);
  return true;
}

void ZQGedcomRecordSet::validateReferences() { referenceReports().commitTo(errors_); }

ZQGedcomRecordSet::PendingReports ZQGedcomRecordSet::referenceReports() const {
  if (!records_) return {};
  return checkInRanges(
      *records_, errors_ != nullptr, {},
      [this](const ZQGedcomRecord& later) { fetchLinkSlots(later, fullIndex_); },
      [this](const std::unique_ptr<ZQGedcomRecord>& record, ZQGedcomErrors*, ZQGedcomRecordLinkIndex&) {
        for (const Line& line : record->lines()) {
          if (!line.links()) continue;
          const ZQTextView value = *line.valueText();
          const ZQGedcomRecord* target = fullIndex_.find(value);
          if (!target)
            ZQLog::write(fmt::format("record with key {} does not exist", show(value)));
          else if (!linkFits(*record, line.level, record->tagOf(line), *target))
            ZQLog::write(fmt::format("record with key {} does exist but has wrong type", show(value)));
        }
      });
}

const ZQGedcomFamRecord* ZQGedcomRecordSet::familyNamedBy(ZQOptTextView value, int32_t lineNumber,
                                                          ZQGedcomErrors* errors) const {
  const ZQGedcomFamRecord* family = famWithKey(value);
  if (!family) addError(errors, ZQGedcomErrorUndefinedKey, lineNumber, message("FAM {}", show(value)));
  return family;
}

ZQGedcomRecordLinkIndex::Match ZQGedcomRecordSet::rolesInFamily(ZQTextView personKey, ZQOptTextView value,
                                                                 int32_t lineNumber, ZQGedcomErrors* errors,
                                                                 ZQGedcomRecordLinkIndex& familyRoles) const {
  const ZQGedcomFamRecord* family = familyNamedBy(value, lineNumber, errors);
  return family ? familyRoles.match(*family, personKey) : ZQGedcomRecordLinkIndex::Match{};
}

int32_t ZQGedcomRecordSet::checkIndi(ZQTextView key, const ZQGedcomNode* line, int32_t* asHusb, int32_t* asWife,
                                     int32_t* asChil) {
  const auto roles = rolesInFamily(key, valueOf(line), line ? line->lineNumber() : 0, errors_, familyRoles_);
  if (asHusb) *asHusb = roles.count[kHusb];
  if (asWife) *asWife = roles.count[kWife];
  if (asChil) *asChil = roles.count[kChil];
  return roles.total();
}

int32_t ZQGedcomRecordSet::checkIndiNew(ZQTextView key, const ZQGedcomNode* line, std::vector<int32_t>& husbLines,
                                        std::vector<int32_t>& wifeLines, std::vector<int32_t>& chilLines) {
  husbLines.clear();
  wifeLines.clear();
  chilLines.clear();
  const ZQGedcomFamRecord* family = familyNamedBy(valueOf(line), line ? line->lineNumber() : 0, errors_);
  if (!family) return 0;
  familyRoles_.collect(*family, key, {&husbLines, &wifeLines, &chilLines});
  return static_cast<int32_t>(husbLines.size() + wifeLines.size() + chilLines.size());
}

void ZQGedcomRecordSet::validateIndis() {
  personReports().commitTo(errors_);
  logCountAfter("INDIs", errors_);
}

ZQGedcomRecordSet::PendingReports ZQGedcomRecordSet::personReports() const {
  return checkInRanges(
      indiRecords_, errors_ != nullptr, {u"HUSB", u"WIFE", u"CHIL"},
      [this](const ZQGedcomIndiRecord& later) { fetchLinkSlots(later, famIndex_); },
      [this](const ZQGedcomIndiRecord* person, ZQGedcomErrors* errors, ZQGedcomRecordLinkIndex& roles) {
        checkPerson(*person, errors, roles);
      });
}

void ZQGedcomRecordSet::checkPerson(const ZQGedcomIndiRecord& person, ZQGedcomErrors* errors,
                                    ZQGedcomRecordLinkIndex& familyRoles) const {
  const ZQTextView key = *person.key();
  const int32_t personLine = person.lineNumber();
  const Line* name = person.firstChild(u"NAME");
  if (!name || !name->value)
    addError(errors, ZQGedcomErrorIllegalName, name ? name->lineNumber : 0, message("INDI {}", show(key)));
  const int32_t sex = sexValueOf(person.firstChildValue(u"SEX"));

  int32_t childTotal = 0;
  person.forEachChild(u"FAMC", [&](const Line& famc) {
    if (isNullPointer(famc.valueText())) return;  // GEDCOM 7.0's @VOID@: no family, rightly
    const auto family = [&famc] { return show(famc.valueText()); };
    const ZQGedcomFamRecord* named = familyNamedBy(famc.valueText(), famc.lineNumber, errors);
    // The line-number form of the same count reports an undefined family
    // a second time; of its lists only the first lines are reported, which
    // the count's first lines are.
    if (!named) familyNamedBy(famc.valueText(), famc.lineNumber, errors);
    const auto roles = named ? familyRoles.match(*named, key) : ZQGedcomRecordLinkIndex::Match{};
    childTotal += roles.count[kChil];
    if (roles.count[kHusb] > 0)
      addError(errors, ZQGedcomErrorWrongRole, personLine,
               message("INDI {} in FAM {} as HUSB not CHILD", show(key), family()));
    if (roles.count[kWife] > 0)
      addError(errors, ZQGedcomErrorWrongRole, personLine,
               message("INDI {} in FAM {} as WIFE not CHILD", show(key), family()));
    if (roles.count[kChil] == 0)
      addError(errors, ZQGedcomErrorMissingLink, personLine,
               message("INDI {} not in FAM {} as CHIL", show(key), family()));
    if (roles.total() > 1)
      addError(errors, ZQGedcomErrorMultipleRoles, personLine,
               message("INDI {} in FAM {} multiple roles", show(key), family()));
    if (roles.count[kHusb] > 0)
      addError(errors, ZQGedcomErrorWrongRole, roles.firstLine[kHusb],
               message("INDI {} in FAM {} as HUSB not CHILD", show(key), family()));
    if (roles.count[kWife] > 0)
      addError(errors, ZQGedcomErrorWrongRole, roles.firstLine[kWife],
               message("INDI {} in FAM {} as WIFE not CHILD", show(key), family()));
  });
  if (childTotal > 1) addObject(errors, message("INDI {} is CHIL in multiple FAMs", show(key)));

  person.forEachChild(u"FAMS", [&](const Line& fams) {
    if (isNullPointer(fams.valueText())) return;
    const auto family = [&fams] { return show(fams.valueText()); };
    const auto roles = rolesInFamily(key, fams.valueText(), fams.lineNumber, errors, familyRoles);
    if (roles.count[kHusb] > 0 && sex != 1)
      addError(errors, ZQGedcomErrorWrongSex, personLine,
               message("INDI {} in FAM {} should be male", show(key), family()));
    if (roles.count[kWife] > 0 && sex != 2)
      addError(errors, ZQGedcomErrorWrongSex, personLine,
               message("INDI {} in FAM {} should be female", show(key), family()));
    if (roles.count[kChil] > 0)
      addError(errors, ZQGedcomErrorWrongRole, personLine,
               message("INDI {} in FAM {} should be spouse", show(key), family()));
    if (roles.total() > 1)
      addError(errors, ZQGedcomErrorMultipleRoles, personLine,
               message("INDI {} in FAM {} multiple roles", show(key), family()));
  });

  for (const Line& citation : person.lines()) {
    const ZQOptTextView value = citation.valueText();
    if (citation.links() && person.tagOf(citation) == u"SOUR" && !sourIndex_.contains(*value))
      addError(errors, ZQGedcomErrorUndefinedKey, citation.lineNumber, message("SOUR {} does not exist", show(*value)));
  }
}

ZQGedcomRecordLinkIndex::Match ZQGedcomRecordSet::linksOfPerson(ZQTextView familyKey, ZQOptTextView value,
                                                                 ZQGedcomRecordLinkIndex& personLinks) const {
  const ZQGedcomIndiRecord* person = indiWithKey(value);
  if (!person) return {};
  return personLinks.match(*person, familyKey);
}

int32_t ZQGedcomRecordSet::checkFam(ZQTextView key, const ZQGedcomNode* line, int32_t* asFamc, int32_t* asFams) {
  const auto links = linksOfPerson(key, valueOf(line), personLinks_);
  if (asFamc) *asFamc = links.count[kFamc];
  if (asFams) *asFams = links.count[kFams];
  return links.total();
}

int32_t ZQGedcomRecordSet::checkFamNew(ZQTextView key, const ZQGedcomNode* line, std::vector<int32_t>& famcLines,
                                       std::vector<int32_t>& famsLines) {
  famcLines.clear();
  famsLines.clear();
  const ZQGedcomIndiRecord* person = indiWithKey(valueOf(line));
  if (!person) return 0;
  personLinks_.collect(*person, key, {&famcLines, &famsLines, nullptr});
  return static_cast<int32_t>(famcLines.size() + famsLines.size());
}

void ZQGedcomRecordSet::validateFams() {
  familyReports().commitTo(errors_);
  logCountAfter("FAMs", errors_);
}

ZQGedcomRecordSet::PendingReports ZQGedcomRecordSet::familyReports() const {
  return checkInRanges(
      famRecords_, errors_ != nullptr, {u"FAMC", u"FAMS"},
      [this](const ZQGedcomFamRecord& later) { fetchLinkSlots(later, indiIndex_); },
      [this](const ZQGedcomFamRecord* family, ZQGedcomErrors* errors, ZQGedcomRecordLinkIndex& links) {
        checkFamily(*family, errors, links);
      });
}

void ZQGedcomRecordSet::checkFamily(const ZQGedcomFamRecord& family, ZQGedcomErrors* errors,
                                    ZQGedcomRecordLinkIndex& personLinks) const {
  const ZQTextView key = *family.key();
  family.forEachChild(u"HUSB", [&](const Line& husb) {
    const auto person = [&husb] { return show(husb.valueText()); };
    if (isNullPointer(husb.valueText())) return;  // GEDCOM 7.0's @VOID@: no husband, rightly
    if (!indiWithKey(husb.valueText())) {
      addError(errors, ZQGedcomErrorUndefinedKey, husb.lineNumber, message("INDI {} undefined", person()));
      return;
    }
    // Judged from the line lists, whose emptiness is all that counts here.
    const auto links = linksOfPerson(key, husb.valueText(), personLinks);
    if (links.count[kFamc] > 0)
      addObject(errors, message("FAM {} is FAMC in INDI {} but should be FAMS one", show(key), person()));
    if (links.count[kFams] == 0)
      addObject(errors, message("FAM {} should be FAMS in INDI {} but isn't two", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
  });
  family.forEachChild(u"WIFE", [&](const Line& wife) {
    const auto person = [&wife] { return show(wife.valueText()); };
    const auto links = linksOfPerson(key, wife.valueText(), personLinks);
    if (links.count[kFamc] > 0)
      addObject(errors, message("FAM {} is FAMC in INDI {} but should be FAMS three", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
  });
  family.forEachChild(u"CHIL", [&](const Line& chil) {
    const auto person = [&chil] { return show(chil.valueText()); };
    const auto links = linksOfPerson(key, chil.valueText(), personLinks);
    if (links.count[kFams] > 0)
      addObject(errors, message("FAM {} is FAMS in INDI {} but should be FAMC four", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
  });
  for (const Line& citation : family.lines()) {
    const ZQOptTextView value = citation.valueText();
    if (citation.links() && family.tagOf(citation) == u"SOUR" && !sourIndex_.contains(*value))
      addObject(errors, message("INDI {} has SOUR {} that does not exist", show(key), show(*value)));
  }
}
