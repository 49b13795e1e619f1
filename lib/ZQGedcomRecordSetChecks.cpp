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
constexpr size_t kCheckAhead = 16;

// How many items before its check the records its links name are asked
// for, then their own links (ahead).
constexpr size_t kTargetsAhead = 8, kTargetLinksAhead = 4;

// Runs check(number, errors) for the record numbers, cut into ranges that
// are checked side by side, each with an error list and a log batch of its
// own. Committed in order, the ranges' reports read as if one pass had
// checked everything. The record a few places on is fetched meanwhile
// (prefetch): the records lie where the loading threads made them. So are
// the entries of the records its links name and, for a check that follows
// its role links (`followsRoles`), their links.
template <typename Number, typename Check>
ZQGedcomRecordSet::PendingReports checkInRanges(size_t count, Number numberAt, const ZQGedcomKeyTable& keys,
                                                const ZQGedcomLinkTable& links, bool followsRoles, bool counting,
                                                Check check) {
  const auto isRole = [](const ZQGedcomLinkTable::Link& link) {
    return link.atLevel1 && link.tag >= ZQGedcomLinkTable::Tag::Famc && link.tag <= ZQGedcomLinkTable::Tag::Chil;
  };
  const size_t ranges = ZQParallel::rangeCount(count, kMinimumCheckRange);
  ZQGedcomRecordSet::PendingReports reports;
  reports.logs.resize(ranges);
  reports.errors = ZQParallel::mapRanges(count, ranges, [&](size_t range, size_t begin, size_t end) {
    const ZQLogBatch::Collecting collecting(reports.logs[range]);
    ZQGedcomErrors errors;
    for (size_t i = begin; i < end; ++i) {
      if (i + kCheckAhead < end) {
        // A record object spans several cache lines, and the fields a check
        // reads may lie past the first.
        const auto* later = reinterpret_cast<const char*>(keys.record(numberAt(i + kCheckAhead)));
        __builtin_prefetch(later);
        __builtin_prefetch(later + 64);
      }
      if (i + kTargetsAhead < end) {
        for (const ZQGedcomLinkTable::Link& link : links.linksOf(numberAt(i + kTargetsAhead))) {
          if (link.target == ZQGedcomKeyTable::kNone) continue;
          keys.prefetchEntry(link.target);
          // A role link's record is almost always the first of its key.
          if (followsRoles && isRole(link)) links.prefetchSpan(link.target);
        }
      }
      if (followsRoles && i + kTargetLinksAhead < end) {
        for (const ZQGedcomLinkTable::Link& link : links.linksOf(numberAt(i + kTargetLinksAhead)))
          if (link.target != ZQGedcomKeyTable::kNone && isRole(link)) links.prefetchLinks(link.target);
      }
      check(numberAt(i), counting ? &errors : nullptr);
    }
    return errors;
  });
  return reports;
}

using Line = ZQGedcomRecord::Line;
using Link = ZQGedcomLinkTable::Link;
using LinkTag = ZQGedcomLinkTable::Tag;
using Kind = ZQGedcomKeyTable::Kind;

// Calls visit(link, line) for the record's level-1 links of the tag, in file order.
template <typename Visit>
void forEachLevel1Link(const ZQGedcomRecord& record, std::span<const Link> links, LinkTag tag, Visit visit) {
  for (const Link& link : links)
    if (link.atLevel1 && link.tag == tag) visit(link, record.lines()[link.line]);
}

ZQOptTextView valueOf(const ZQGedcomNode* line) { return line ? line->value() : std::nullopt; }

// The same from the kinds (a record's kind is its tag's, see ZQGedcomKeyTable).
bool linkFits(Kind record, const Link& link, Kind target) {
  if (!link.atLevel1) return true;
  if (link.tag == LinkTag::Sour) return target == Kind::Sour;
  if (record == Kind::Indi) return (link.tag == LinkTag::Famc || link.tag == LinkTag::Fams) && target == Kind::Fam;
  if (record == Kind::Fam)
    return (link.tag == LinkTag::Husb || link.tag == LinkTag::Wife || link.tag == LinkTag::Chil) && target == Kind::Indi;
  return true;
}

// The kind of record a link of this tag points to where its tag is one of
// the table's; Other for the rest (see kLinkTargets).
Kind wantedKind(LinkTag tag) {
  switch (tag) {
    case LinkTag::Famc:
    case LinkTag::Fams:
      return Kind::Fam;
    case LinkTag::Husb:
    case LinkTag::Wife:
    case LinkTag::Chil:
      return Kind::Indi;
    case LinkTag::Sour:
      return Kind::Sour;
    default:
      return Kind::Other;
  }
}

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
  const ZQTextView value = *record.valueOf(line);
  if (!target) {
    if (!isVoidPointer(value))
      addProblemTo(errors, ZQProblemSeverity::Error, "missing-record", record.lineNumberOf(line), record.key(),
                   fmt::format("{} {} points to no record", toUtf8(tag), toUtf8(value)));
    return;
  }
  const LinkTarget* wanted = linkTargetOf(tag);
  if (!wanted || target->tag() == wanted->recordTag || target->tag() == wanted->alsoRecordTag) return;
  addProblemTo(errors, ZQProblemSeverity::Error, "wrong-record-kind", record.lineNumberOf(line), record.key(),
               fmt::format("{} {} points to {}, not to {}", toUtf8(tag), toUtf8(value), recordKindName(target->tag()),
                           recordKindName(wanted->recordTag)));
}

// A person's or family's link line whose value is no key at all; a value
// that is a key is the reference check's to report.
void reportNotALink(const ZQGedcomRecord& record, const ZQGedcomRecord::Line& line, ZQGedcomErrors* errors) {
  if (line.links()) return;
  const std::string tag = toUtf8(record.tagOf(line));
  const ZQOptTextView value = record.valueOf(line);
  addProblemTo(errors, ZQProblemSeverity::Error, "missing-record", record.lineNumberOf(line), record.key(),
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
  // An ASCII value keeps its length in lower case, so only one letter can
  // be "m" or "f"; almost every value is, and needs no case mapping.
  if (std::all_of(value->begin(), value->end(), [](char16_t c) { return c < 0x80; })) {
    if (value->size() != 1) return 0;
    const char16_t c = (*value)[0];
    return c == u'm' || c == u'M' ? 1 : c == u'f' || c == u'F' ? 2 : 0;
  }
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
      records_->size(), [](size_t i) { return static_cast<uint32_t>(i); }, keys_, links_, false, errors_ != nullptr,
      [this](uint32_t number, ZQGedcomErrors* errors) { checkLinks(number, errors); });
}

void ZQGedcomRecordSet::checkLinks(uint32_t number, ZQGedcomErrors* errors) const {
  const ZQGedcomRecord& record = *keys_.record(number);
  const Kind kind = keys_.kindOf(number);
  for (const Link& link : links_.linksOf(number)) {
    if (!link.links) continue;
    const Line& line = record.lines()[link.line];
    const ZQGedcomRecord* target = keys_.record(link.target);
    const Kind targetKind = keys_.kindOf(link.target);
    if (!target)
      ZQLog::write(fmt::format("record with key {} does not exist", show(*record.valueOf(line))));
    else if (!linkFits(kind, link, targetKind))
      ZQLog::write(fmt::format("record with key {} does exist but has wrong type", show(*record.valueOf(line))));
    // A link of the table's tags to a record of the kind it wants has no problem.
    if (target && targetKind != Kind::Other && targetKind == wantedKind(link.tag)) continue;
    if (errors) reportLinkTarget(record, line, target, errors);
  }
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
      indiNumbers_.size(), [this](size_t i) { return indiNumbers_[i]; }, keys_, links_, true, errors_ != nullptr,
      [this](uint32_t number, ZQGedcomErrors* errors) { checkPerson(number, errors); });
}

void ZQGedcomRecordSet::checkPerson(uint32_t number, ZQGedcomErrors* errors) const {
  const ZQGedcomIndiRecord& person = *static_cast<const ZQGedcomIndiRecord*>(keys_.record(number));
  const uint32_t keyNumber = keys_.keyNumberOf(number);
  const std::span<const Link> links = links_.linksOf(number);
  const ZQTextView key = *person.key();
  // Words are made only for a problem: most persons have none.
  const auto who = [key] { return toUtf8(key); };
  const int32_t personLine = person.lineNumber();
  const Line* name = person.firstChild(u"NAME");
  if (!name || !name->hasValue()) {
    addError(errors, ZQGedcomErrorIllegalName, name ? person.lineNumberOf(*name) : 0, message("INDI {}", show(key)));
    addProblemTo(errors, ZQProblemSeverity::Warning, "missing-name", name ? person.lineNumberOf(*name) : personLine,
                 key,
                 name ? fmt::format("{} has a NAME line without a name", who()) : fmt::format("{} has no name", who()));
  }
  const auto sexOf = [&] { return links_.sexOf(number); };

  // Families that name the person more than once, reported once each; the
  // first family that lists the person as a child.
  std::vector<const ZQGedcomFamRecord*> namedTwice;
  const ZQGedcomFamRecord* firstChildOf = nullptr;
  bool reportedTwoFamilies = false;
  const auto reportRoles = [&](const Line& link, const ZQGedcomFamRecord& family,
                               const ZQGedcomRecordLinkIndex::Match& roles) {
    if (roles.total() <= 1 || seenBefore(namedTwice, &family)) return;
    addProblemTo(errors, ZQProblemSeverity::Error, "multiple-roles", person.lineNumberOf(link), key,
                 fmt::format("{} lists {} {} times: {}", utf8(family.key()), who(), roles.total(),
                             roleCounts(roles, kRoleNames, 3)));
  };

  // The family a FAMC or FAMS link names, and the roles in which it names
  // the person; an undefined family is reported.
  uint32_t familyNumber = ZQGedcomKeyTable::kNone;
  const auto familyNamedBy = [&](const Link& link, const Line& line) {
    familyNumber = keys_.firstOfKind(Kind::Fam, link.target);
    const auto* family = static_cast<const ZQGedcomFamRecord*>(keys_.record(familyNumber));
    if (!family)
      addError(errors, ZQGedcomErrorUndefinedKey, person.lineNumberOf(line), message("FAM {}", show(person.valueOf(line))));
    return family;
  };
  const auto rolesIn = [&](const ZQGedcomFamRecord* family) {
    return family ? links_.match(familyNumber, keyNumber, ZQGedcomLinkTable::Roles::OfFamily)
                  : ZQGedcomRecordLinkIndex::Match{};
  };
  const auto forEachLink = [&](LinkTag tag, auto visit) { forEachLevel1Link(person, links, tag, visit); };

  int32_t childTotal = 0;
  forEachLink(LinkTag::Famc, [&](const Link& link, const Line& famc) {
    if (isNullPointer(person.valueOf(famc))) return;  // GEDCOM 7.0's @VOID@: no family, rightly
    const auto family = [&] { return show(person.valueOf(famc)); };
    const ZQGedcomFamRecord* named = familyNamedBy(link, famc);
    // The line-number form of the same count reports an undefined family
    // a second time; of its lists only the first lines are reported, which
    // the count's first lines are.
    if (!named) familyNamedBy(link, famc);
    const auto roles = rolesIn(named);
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
        addProblemTo(errors, ZQProblemSeverity::Error, "wrong-role", person.lineNumberOf(famc), key,
                     fmt::format("{} is a child of {}, but {} lists {} as {}", who(), fam(), fam(), who(),
                                 kRoleNames[role]));
    if (roles.total() == 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "link-not-returned", person.lineNumberOf(famc), key,
                   fmt::format("{} is a child of {}, but {} does not list {} as a child", who(), fam(), fam(), who()));
    reportRoles(famc, *named, roles);
    if (roles.count[kChil] == 0) return;
    if (!firstChildOf) {
      firstChildOf = named;
    } else if (named != firstChildOf && !reportedTwoFamilies) {
      reportedTwoFamilies = true;
      addProblemTo(errors, ZQProblemSeverity::Warning, "child-in-two-families", person.lineNumberOf(famc), key,
                   fmt::format("{} is a child of two families, {} and {}", who(), utf8(firstChildOf->key()), fam()));
    }
  });
  if (childTotal > 1) addObject(errors, message("INDI {} is CHIL in multiple FAMs", show(key)));

  forEachLink(LinkTag::Fams, [&](const Link& link, const Line& fams) {
    if (isNullPointer(person.valueOf(fams))) return;
    const auto family = [&] { return show(person.valueOf(fams)); };
    const ZQGedcomFamRecord* named = familyNamedBy(link, fams);
    const auto roles = rolesIn(named);
    if (roles.count[kHusb] > 0 && sexOf() != 1)
      addError(errors, ZQGedcomErrorWrongSex, personLine,
               message("INDI {} in FAM {} should be male", show(key), family()));
    if (roles.count[kWife] > 0 && sexOf() != 2)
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
      if (sexOf() == wanted) return;
      if (sexOf() != 0)
        addProblemTo(errors, ZQProblemSeverity::Error, "sex-conflict", person.lineNumberOf(fams), key,
                     fmt::format("{} is the {} in {} but is recorded as {}", who(), role, fam(), otherName));
      else
        addProblemTo(errors, ZQProblemSeverity::Warning, "sex-conflict", person.lineNumberOf(fams), key,
                     fmt::format("{} is the {} in {} but is not recorded as {}", who(), role, fam(), wantedName));
    };
    if (roles.count[kHusb] > 0) reportSex("husband", 1, "male", "female");
    if (roles.count[kWife] > 0) reportSex("wife", 2, "female", "male");
    if (roles.count[kChil] > 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "wrong-role", person.lineNumberOf(fams), key,
                   fmt::format("{} is a spouse in {}, but {} lists {} as a child", who(), fam(), fam(), who()));
    if (roles.total() == 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "link-not-returned", person.lineNumberOf(fams), key,
                   fmt::format("{} is a spouse in {}, but {} lists {} neither as husband nor as wife", who(), fam(),
                               fam(), who()));
    reportRoles(fams, *named, roles);
  });

  for (const Link& citation : links) {
    if (!citation.links || citation.tag != LinkTag::Sour) continue;
    if (keys_.firstOfKind(Kind::Sour, citation.target) != ZQGedcomKeyTable::kNone) continue;
    addError(errors, ZQGedcomErrorUndefinedKey, citation.lineNumber,
             message("SOUR {} does not exist", show(*person.valueOf(person.lines()[citation.line]))));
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
      famNumbers_.size(), [this](size_t i) { return famNumbers_[i]; }, keys_, links_, true, errors_ != nullptr,
      [this](uint32_t number, ZQGedcomErrors* errors) { checkFamily(number, errors); });
}

void ZQGedcomRecordSet::checkFamily(uint32_t number, ZQGedcomErrors* errors) const {
  const ZQGedcomFamRecord& family = *static_cast<const ZQGedcomFamRecord*>(keys_.record(number));
  const uint32_t keyNumber = keys_.keyNumberOf(number);
  const std::span<const Link> familyLinks = links_.linksOf(number);
  const ZQTextView key = *family.key();
  const auto fam = [key] { return toUtf8(key); };
  // Persons that name the family more than once, reported once each.
  std::vector<const ZQGedcomIndiRecord*> namingTwice;
  // The problems of one HUSB, WIFE or CHIL line; the person's side reports
  // a wrong role, so only a missing link back and repeated links are left.
  const auto reportLinks = [&](const Line& line, const ZQGedcomIndiRecord* person, const char* role,
                               const char* linkBack, const ZQGedcomRecordLinkIndex::Match& links) {
    if (!errors || isNullPointer(family.valueOf(line))) return;  // 7.0's @VOID@ names no one, rightly
    if (!person) return reportNotALink(family, line, errors);
    if (links.total() == 1) return;
    const std::string who = utf8(person->key());
    if (links.total() == 0)
      addProblemTo(errors, ZQProblemSeverity::Error, "link-not-returned", family.lineNumberOf(line), key,
                   fmt::format("{} lists {} as {}, but {} has no {} {}", fam(), who, role, who, linkBack, fam()));
    if (links.total() > 1 && !seenBefore(namingTwice, person))
      addProblemTo(errors, ZQProblemSeverity::Error, "multiple-roles", family.lineNumberOf(line), key,
                   fmt::format("{} names {} {} times: {}", who, fam(), links.total(), roleCounts(links, kLinkNames, 2)));
  };
  // The person a HUSB, WIFE or CHIL link names, and the links by which it names the family.
  uint32_t personNumber = ZQGedcomKeyTable::kNone;
  const auto personNamedBy = [&](const Link& link) {
    personNumber = keys_.firstOfKind(Kind::Indi, link.target);
    return static_cast<const ZQGedcomIndiRecord*>(keys_.record(personNumber));
  };
  const auto linksOf = [&](const ZQGedcomIndiRecord* person) {
    return person ? links_.match(personNumber, keyNumber, ZQGedcomLinkTable::Roles::OfPerson)
                  : ZQGedcomRecordLinkIndex::Match{};
  };
  const auto forEachLink = [&](LinkTag tag, auto visit) { forEachLevel1Link(family, familyLinks, tag, visit); };

  forEachLink(LinkTag::Husb, [&](const Link& link, const Line& husb) {
    const auto person = [&] { return show(family.valueOf(husb)); };
    if (isNullPointer(family.valueOf(husb))) return;  // GEDCOM 7.0's @VOID@: no husband, rightly
    const ZQGedcomIndiRecord* husband = personNamedBy(link);
    if (!husband) {
      addError(errors, ZQGedcomErrorUndefinedKey, family.lineNumberOf(husb), message("INDI {} undefined", person()));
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
  forEachLink(LinkTag::Wife, [&](const Link& link, const Line& wife) {
    const auto person = [&] { return show(family.valueOf(wife)); };
    const ZQGedcomIndiRecord* named = personNamedBy(link);
    const auto links = linksOf(named);
    if (links.count[kFamc] > 0)
      addObject(errors, message("FAM {} is FAMC in INDI {} but should be FAMS three", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
    reportLinks(wife, named, "wife", "FAMS", links);
  });
  forEachLink(LinkTag::Chil, [&](const Link& link, const Line& chil) {
    const auto person = [&] { return show(family.valueOf(chil)); };
    const ZQGedcomIndiRecord* named = personNamedBy(link);
    const auto links = linksOf(named);
    if (links.count[kFams] > 0)
      addObject(errors, message("FAM {} is FAMS in INDI {} but should be FAMC four", show(key), person()));
    if (links.total() > 1) addObject(errors, message("FAM {} in INDI {} in multiple roles", show(key), person()));
    reportLinks(chil, named, "a child", "FAMC", links);
  });
  for (const Link& citation : familyLinks) {
    if (!citation.links || citation.tag != LinkTag::Sour) continue;
    if (keys_.firstOfKind(Kind::Sour, citation.target) != ZQGedcomKeyTable::kNone) continue;
    addObject(errors, message("INDI {} has SOUR {} that does not exist", show(key),
                              show(*family.valueOf(family.lines()[citation.line]))));
  }
}
