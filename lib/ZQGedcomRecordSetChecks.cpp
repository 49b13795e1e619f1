// The consistency checks that end every load: references, then persons
// against their families, then families against their persons. Every
// finding, its wording, its line and its order are what users and scripts
// read, duplicates included.

#include <algorithm>
#include <vector>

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
  reports.logs.resize(ranges);
  reports.errors = ZQParallel::mapRanges(items.size(), ranges, [&](size_t range, size_t begin, size_t end) {
    const ZQLogBatch::Collecting collecting(reports.logs[range]);
    ZQGedcomRecordLinkIndex links(roleTags);
    ZQGedcomErrors errors;
    for (size_t i = begin; i < end; ++i) {
      if (i + kCheckAhead < end) ahead(*items[i + kCheckAhead]);
      check(items[i], counting ? &errors : nullptr, links);
    }
    return errors;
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

// ---- the problems list ----------------------------------------------------
// The checks' findings in plain words, each once, with its line and the key
// of the record it belongs to. The log keeps its own reports as they are;
// where it reports one finding twice (from the person's and the family's
// side), the problems list has it once, from the person's side.

std::string utf8(ZQOptTextView text) { return text ? toUtf8(*text) : std::string(); }

bool isUserTag(ZQTextView tag) { return !tag.empty() && tag[0] == u'_'; }

// GEDCOM 7's null pointer: a link that names no record on purpose.
bool isVoidPointer(ZQTextView value) { return value == u"@VOID@"; }

// The kind of record a link's tag must point to, where GEDCOM names one.
struct LinkTarget {
  std::u16string_view linkTag;
  std::u16string_view recordTag;
  std::u16string_view alsoRecordTag;  // a note is a NOTE record in 5.5, SNOTE in 7.0
};
constexpr LinkTarget kLinkTargets[] = {
    {u"FAMC", u"FAM", {}},     {u"FAMS", u"FAM", {}},        {u"HUSB", u"INDI", {}},       {u"WIFE", u"INDI", {}},
    {u"CHIL", u"INDI", {}},    {u"ASSO", u"INDI", {}},       {u"ALIA", u"INDI", {}},       {u"SOUR", u"SOUR", {}},
    {u"NOTE", u"NOTE", u"SNOTE"}, {u"SNOTE", u"SNOTE", u"NOTE"}, {u"OBJE", u"OBJE", {}}, {u"REPO", u"REPO", {}},
    {u"SUBM", u"SUBM", {}},
};

const LinkTarget* linkTargetOf(ZQTextView tag) {
  for (const LinkTarget& target : kLinkTargets)
    if (target.linkTag == tag) return &target;
  return nullptr;
}

std::string recordKindName(ZQTextView recordTag) {
  if (recordTag == u"INDI") return "a person";
  if (recordTag == u"FAM") return "a family";
  if (recordTag == u"SOUR") return "a source";
  if (recordTag == u"NOTE" || recordTag == u"SNOTE") return "a note";
  if (recordTag == u"OBJE") return "a media record";
  if (recordTag == u"REPO") return "a repository";
  if (recordTag == u"SUBM") return "a submitter";
  return fmt::format("a {} record", toUtf8(recordTag));
}

void addProblemTo(ZQGedcomErrors* errors, ZQProblemSeverity severity, const char* kind, int32_t line,
                  ZQOptTextView key, std::string message) {
  addProblem(errors, severity, kind, line, utf8(key), std::move(message));
}

// The reference check's problem for one link line: a link to no record, or
// to a record of another kind than its tag calls for.
void reportLinkTarget(const ZQGedcomRecord& record, const ZQGedcomRecord::Line& line, const ZQGedcomRecord* target,
                      ZQGedcomErrors* errors) {
  const ZQText& tag = record.tagOf(line);
  if (isUserTag(tag) || isUserTag(record.tag())) return;
  const ZQTextView value = *line.valueText();
  if (!target) {
    if (!isVoidPointer(value))
      addProblemTo(errors, ZQProblemSeverity::Error, "missing-record", line.lineNumber, record.key(),
                   fmt::format("{} {} points to no record", toUtf8(tag), toUtf8(value)));
    return;
  }
  const LinkTarget* wanted = linkTargetOf(tag);
  if (!wanted || target->tag() == wanted->recordTag || target->tag() == wanted->alsoRecordTag) return;
  addProblemTo(errors, ZQProblemSeverity::Error, "wrong-record-kind", line.lineNumber, record.key(),
               fmt::format("{} {} points to {}, not to {}", toUtf8(tag), toUtf8(value), recordKindName(target->tag()),
                           recordKindName(wanted->recordTag)));
}

// A person's or family's link line whose value is no key at all; a value
// that is a key is the reference check's to report.
void reportNotALink(const ZQGedcomRecord& record, const ZQGedcomRecord::Line& line, ZQGedcomErrors* errors) {
  if (line.links()) return;
  const std::string tag = toUtf8(record.tagOf(line));
  const ZQOptTextView value = line.valueText();
  addProblemTo(errors, ZQProblemSeverity::Error, "missing-record", line.lineNumber, record.key(),
               value ? fmt::format("{} {} points to no record", tag, toUtf8(*value))
                     : fmt::format("{} has no key to point to", tag));
}

constexpr const char* kRoleNames[] = {"husband", "wife", "child"};
constexpr const char* kLinkNames[] = {"FAMC", "FAMS"};

// "2 as husband, 1 as child"
std::string roleCounts(const ZQGedcomRecordLinkIndex::Match& match, const char* const* names, size_t roles) {
  std::string out;
  for (size_t role = 0; role < roles; ++role) {
    if (match.count[role] == 0) continue;
    if (!out.empty()) out += ", ";
    out += fmt::format("{} as {}", match.count[role], names[role]);
  }
  return out;
}

// Whether `item` is in the list; adds it when not. The lists hold the few
// records a record names twice, so a scan is enough.
template <typename Item>
bool seenBefore(std::vector<Item>& seen, Item item) {
  if (std::find(seen.begin(), seen.end(), item) != seen.end()) return true;
  seen.push_back(item);
  return false;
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
    if (list) list->takeOver(errors[range]);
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
  if (errors_) errors_->problems().sortByLine();
  return true;
}

void ZQGedcomRecordSet::validateReferences() { referenceReports().commitTo(errors_); }

ZQGedcomRecordSet::PendingReports ZQGedcomRecordSet::referenceReports() const {
  if (!records_) return {};
  return checkInRanges(
      *records_, errors_ != nullptr, {},
      [this](const ZQGedcomRecord& later) { fetchLinkSlots(later, fullIndex_); },
      [this](const std::unique_ptr<ZQGedcomRecord>& record, ZQGedcomErrors* errors, ZQGedcomRecordLinkIndex&) {
        for (const Line& line : record->lines()) {
          if (!line.links()) continue;
          const ZQTextView value = *line.valueText();
          const ZQGedcomRecord* target = fullIndex_.find(value);
          if (!target)
            ZQLog::write(fmt::format("record with key {} does not exist", show(value)));
          else if (!linkFits(*record, line.level, record->tagOf(line), *target))
            ZQLog::write(fmt::format("record with key {} does exist but has wrong type", show(value)));
          if (errors) reportLinkTarget(*record, line, target, errors);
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
  // Words are made only for a problem: most persons have none.
  const auto who = [key] { return toUtf8(key); };
  const int32_t personLine = person.lineNumber();
  const Line* name = person.firstChild(u"NAME");
  if (!name || !name->value) {
    addError(errors, ZQGedcomErrorIllegalName, name ? name->lineNumber : 0, message("INDI {}", show(key)));
    addProblemTo(errors, ZQProblemSeverity::Warning, "missing-name", name ? name->lineNumber : personLine, key,
                 name ? fmt::format("{} has a NAME line without a name", who()) : fmt::format("{} has no name", who()));
  }
  const int32_t sex = sexValueOf(person.firstChildValue(u"SEX"));

  // Families that name the person more than once, reported once each; the
  // first family that lists the person as a child.
  std::vector<const ZQGedcomFamRecord*> namedTwice;
  const ZQGedcomFamRecord* firstChildOf = nullptr;
  bool reportedTwoFamilies = false;
  const auto reportRoles = [&](const Line& link, const ZQGedcomFamRecord& family,
                               const ZQGedcomRecordLinkIndex::Match& roles) {
    if (roles.total() <= 1 || seenBefore(namedTwice, &family)) return;
    addProblemTo(errors, ZQProblemSeverity::Error, "multiple-roles", link.lineNumber, key,
                 fmt::format("{} lists {} {} times: {}", utf8(family.key()), who(), roles.total(),
                             roleCounts(roles, kRoleNames, 3)));
  };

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

    if (!errors) return;
    if (!named) return reportNotALink(person, famc, errors);
    const auto fam = [named] { return utf8(named->key()); };
    for (const size_t role : {kHusb, kWife})
      if (roles.count[role] > 0)
        addProblemTo(errors, ZQProblemSeverity::Error, "wrong-role", famc.lineNumber, key,
                     fmt::format("{} is a child of {}, but {} lists {} as {}", who(), fam(), fam(), who(),
                                 kRoleNames[role]));
    if (roles.total() == 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "link-not-returned", famc.lineNumber, key,
                   fmt::format("{} is a child of {}, but {} does not list {} as a child", who(), fam(), fam(), who()));
    reportRoles(famc, *named, roles);
    if (roles.count[kChil] == 0) return;
    if (!firstChildOf) {
      firstChildOf = named;
    } else if (named != firstChildOf && !reportedTwoFamilies) {
      reportedTwoFamilies = true;
      addProblemTo(errors, ZQProblemSeverity::Warning, "child-in-two-families", famc.lineNumber, key,
                   fmt::format("{} is a child of two families, {} and {}", who(), utf8(firstChildOf->key()), fam()));
    }
  });
  if (childTotal > 1) addObject(errors, message("INDI {} is CHIL in multiple FAMs", show(key)));

  person.forEachChild(u"FAMS", [&](const Line& fams) {
    if (isNullPointer(fams.valueText())) return;
    const auto family = [&fams] { return show(fams.valueText()); };
    const ZQGedcomFamRecord* named = familyNamedBy(fams.valueText(), fams.lineNumber, errors);
    const auto roles = named ? familyRoles.match(*named, key) : ZQGedcomRecordLinkIndex::Match{};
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

    if (!errors) return;
    if (!named) return reportNotALink(person, fams, errors);
    const auto fam = [named] { return utf8(named->key()); };
    // Recorded as the other sex contradicts the family; recorded as neither is doubtful.
    const auto reportSex = [&](const char* role, int32_t wanted, const char* wantedName, const char* otherName) {
      if (sex == wanted) return;
      if (sex != 0)
        addProblemTo(errors, ZQProblemSeverity::Error, "sex-conflict", fams.lineNumber, key,
                     fmt::format("{} is the {} in {} but is recorded as {}", who(), role, fam(), otherName));
      else
        addProblemTo(errors, ZQProblemSeverity::Warning, "sex-conflict", fams.lineNumber, key,
                     fmt::format("{} is the {} in {} but is not recorded as {}", who(), role, fam(), wantedName));
    };
    if (roles.count[kHusb] > 0) reportSex("husband", 1, "male", "female");
    if (roles.count[kWife] > 0) reportSex("wife", 2, "female", "male");
    if (roles.count[kChil] > 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "wrong-role", fams.lineNumber, key,
                   fmt::format("{} is a spouse in {}, but {} lists {} as a child", who(), fam(), fam(), who()));
    if (roles.total() == 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "link-not-returned", fams.lineNumber, key,
                   fmt::format("{} is a spouse in {}, but {} lists {} neither as husband nor as wife", who(), fam(),
                               fam(), who()));
    reportRoles(fams, *named, roles);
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
  const auto fam = [key] { return toUtf8(key); };
  // Persons that name the family more than once, reported once each.
  std::vector<const ZQGedcomIndiRecord*> namingTwice;
  // The problems of one HUSB, WIFE or CHIL line; the person's side reports
  // a wrong role, so only a missing link back and repeated links are left.
  const auto reportLinks = [&](const Line& line, const ZQGedcomIndiRecord* person, const char* role,
                               const char* linkBack, const ZQGedcomRecordLinkIndex::Match& links) {
    if (!errors || isNullPointer(line.valueText())) return;  // 7.0's @VOID@ names no one, rightly
    if (!person) return reportNotALink(family, line, errors);
    if (links.total() == 1) return;
    const std::string who = utf8(person->key());
    if (links.total() == 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "link-not-returned", line.lineNumber, key,
                   fmt::format("{} lists {} as {}, but {} has no {} {}", fam(), who, role, who, linkBack, fam()));
    if (links.total() > 1 && !seenBefore(namingTwice, person))
      addProblemTo(errors, ZQProblemSeverity::Error, "multiple-roles", line.lineNumber, key,
                   fmt::format("{} names {} {} times: {}", who, fam(), links.total(), roleCounts(links, kLinkNames, 2)));
  };
  const auto linksOf = [&](const ZQGedcomIndiRecord* person) {
    return person ? personLinks.match(*person, key) : ZQGedcomRecordLinkIndex::Match{};
  };

  family.forEachChild(u"HUSB", [&](const Line& husb) {
    const auto person = [&husb] { return show(husb.valueText()); };
    if (isNullPointer(husb.valueText())) return;  // GEDCOM 7.0's @VOID@: no husband, rightly
    const ZQGedcomIndiRecord* husband = indiWithKey(husb.valueText());
    if (!husband) {
      addError(errors, ZQGedcomErrorUndefinedKey, husb.lineNumber, message("INDI {} undefined", person()));
      reportLinks(husb, nullptr, "husband", "FAMS", {});
      return;
    }
    // Judged from the line lists, whose emptiness is all that counts here.
    const auto links = linksOf(husband);
    if (links.count[kFamc] > 0)
      addObject(errors, message("FAM {} is FAMC in INDI {} but should be FAMS one", show(key), person()));
    if (links.count[kFams] == 0)
      addObject(errors, message("FAM {} should be FAMS in INDI {} but isn't two", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
    reportLinks(husb, husband, "husband", "FAMS", links);
  });
  family.forEachChild(u"WIFE", [&](const Line& wife) {
    const auto person = [&wife] { return show(wife.valueText()); };
    const ZQGedcomIndiRecord* named = indiWithKey(wife.valueText());
    const auto links = linksOf(named);
    if (links.count[kFamc] > 0)
      addObject(errors, message("FAM {} is FAMC in INDI {} but should be FAMS three", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
    reportLinks(wife, named, "wife", "FAMS", links);
  });
  family.forEachChild(u"CHIL", [&](const Line& chil) {
    const auto person = [&chil] { return show(chil.valueText()); };
    const ZQGedcomIndiRecord* named = indiWithKey(chil.valueText());
    const auto links = linksOf(named);
    if (links.count[kFams] > 0)
      addObject(errors, message("FAM {} is FAMS in INDI {} but should be FAMC four", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
    reportLinks(chil, named, "a child", "FAMC", links);
  });
  for (const Line& citation : family.lines()) {
    const ZQOptTextView value = citation.valueText();
    if (citation.links() && family.tagOf(citation) == u"SOUR" && !sourIndex_.contains(*value))
      addObject(errors, message("INDI {} has SOUR {} that does not exist", show(key), show(*value)));
  }
}
