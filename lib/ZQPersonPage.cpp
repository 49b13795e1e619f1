#include "ZQPersonPage.h"

#include <span>
#include <unordered_set>

#include "ZQEventLabels.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"

namespace {

using Line = ZQGedcomRecord::Line;

// Calls visit(line) for each line one level under `parent`, one of the
// record's lines, in file order.
template <typename Visit>
void forEachChildOf(const ZQGedcomRecord& record, const Line& parent, Visit visit) {
  const std::span<const Line> all = record.lines();
  const Line* end = all.data() + all.size();
  for (const Line* line = &parent + 1; line != end && line->level > parent.level; ++line)
    if (line->level == parent.level + 1) visit(*line);
}

ZQOptText childValue(const ZQGedcomRecord& record, const Line& parent, ZQTextView tag) {
  const Line* child = record.firstChild(tag, &parent);
  return child ? ownedText(record.valueOf(*child)) : std::nullopt;
}

// Appends a CONC line's value directly and a CONT line's on a line of its
// own; false for any other line.
bool appendContinuation(const ZQGedcomRecord& record, const Line& line, ZQText& text) {
  const ZQText& tag = record.tagOf(line);
  if (tag != u"CONC" && tag != u"CONT") return false;
  if (tag == u"CONT") text += u'\n';
  text += record.valueOf(line).value_or(ZQTextView());
  return true;
}

// A line's value with its CONC and CONT lines joined on, as a long text is
// split in a file. Some programs write those lines at the level of the
// line they continue instead of one below: CONC and CONT lines right after
// the line's own lines, at its level, continue it too.
ZQText joinedText(const ZQGedcomRecord& record, const Line& line) {
  ZQText text(record.valueOf(line).value_or(ZQTextView()));
  forEachChildOf(record, line, [&](const Line& child) { appendContinuation(record, child, text); });
  const std::span<const Line> all = record.lines();
  const Line* end = all.data() + all.size();
  const Line* next = &line + 1;
  while (next != end && next->level > line.level) ++next;
  for (; next != end && next->level == line.level && appendContinuation(record, *next, text); ++next) {
  }
  return text;
}

// A NOTE (or SNOTE) line: a link to a note record, or the text itself.
ZQPersonPage::Note noteOf(const ZQGedcomRecordSet& set, const ZQGedcomRecord& record, const Line& line) {
  ZQPersonPage::Note note;
  ZQOptTextView value = record.valueOf(line);
  if (!value || !line.links()) {
    note.text = joinedText(record, line);
    return note;
  }
  note.key = ZQText(*value);
  const ZQGedcomRecord* target = set.fullIndex().find(*value);
  if (!target || target->lines().empty()) {
    note.missing = true;
    return note;
  }
  note.text = joinedText(*target, target->lines().front());
  return note;
}

bool isNo(ZQOptTextView value) { return value && (*value == u"N" || *value == u"n"); }

bool isNoteTag(ZQTextView tag) { return tag == u"NOTE" || tag == u"SNOTE"; }

ZQPersonPage::Event eventOf(const ZQGedcomRecordSet& set, const ZQGedcomRecord& record, const Line& line) {
  ZQPersonPage::Event event;
  event.tag = record.tagOf(line);
  event.label = ZQText(ZQEventLabels::labelOf(event.tag).value_or(event.tag));
  if (line.hasValue()) event.value = joinedText(record, line);
  event.type = childValue(record, line, u"TYPE");
  event.date = childValue(record, line, u"DATE");
  event.place = childValue(record, line, u"PLAC");
  event.age = childValue(record, line, u"AGE");
  event.cause = childValue(record, line, u"CAUS");
  forEachChildOf(record, line, [&](const Line& child) {
    if (isNoteTag(record.tagOf(child))) event.notes.push_back(noteOf(set, record, child));
  });
  event.line = record.lineNumberOf(line);
  return event;
}

// A user tag is an event of the file's own making when it has a date or a
// place; other user tags (identifiers, flags) are not events.
bool isEventLine(const ZQGedcomRecord& record, const Line& line) {
  const ZQText& tag = record.tagOf(line);
  if (ZQEventLabels::isEvent(tag)) return true;
  if (!ZQEventLabels::isUserTag(tag)) return false;
  return record.firstChild(u"DATE", &line) || record.firstChild(u"PLAC", &line);
}

ZQPersonPage::Source sourceOf(const ZQGedcomRecordSet& set, const ZQGedcomRecord& record, const Line& line) {
  ZQPersonPage::Source source;
  source.page = childValue(record, line, u"PAGE");
  source.line = record.lineNumberOf(line);
  ZQOptTextView value = record.valueOf(line);
  if (!value || !line.links()) {
    if (value) source.title = joinedText(record, line);
    return source;
  }
  source.key = ZQText(*value);
  const ZQGedcomRecord* target = set.fullIndex().find(*value);
  if (!target || target->lines().empty()) {
    source.missing = true;
    return source;
  }
  if (const Line* title = target->firstChild(u"TITL")) source.title = joinedText(*target, *title);
  return source;
}

// The persons named by the family's `tag` lines, in file order, except
// the one with key `except`.
std::vector<ZQPersonPage::Person> personsOf(const ZQGedcomRecordSet& set, const ZQGedcomFamRecord& family,
                                            std::initializer_list<ZQTextView> tags, ZQTextView except) {
  std::vector<ZQPersonPage::Person> persons;
  for (const Line& line : family.lines()) {
    if (line.level != 1 || !line.hasValue()) continue;
    const ZQText& tag = family.tagOf(line);
    bool wanted = false;
    for (ZQTextView each : tags) wanted = wanted || tag == each;
    if (!wanted || *family.valueOf(line) == except) continue;
    persons.push_back(personOnPage(set, *family.valueOf(line)));
  }
  return persons;
}

// Children of the parents' other families: neither the person nor a full
// sibling, each once.
std::vector<ZQPersonPage::Person> halfSiblingsOf(const ZQGedcomRecordSet& set, const ZQGedcomFamRecord& family,
                                                 const ZQPersonPage::ParentFamily& shown, ZQTextView self) {
  std::unordered_set<ZQText> listed;
  listed.emplace(self);
  for (const ZQPersonPage::Person& sibling : shown.siblings) listed.insert(sibling.key);
  std::vector<ZQPersonPage::Person> halves;
  // Each family read once, however often a parent names it.
  std::unordered_set<const ZQGedcomFamRecord*> read{&family};
  for (const std::optional<ZQPersonPage::Person>& parent : {shown.father, shown.mother}) {
    if (!parent || parent->missing) continue;
    for (const ZQGedcomFamRecord* other : set.spousalFamiliesOfIndi(set.indiWithKey(parent->key))) {
      if (!read.insert(other).second) continue;
      for (ZQPersonPage::Person& child : personsOf(set, *other, {u"CHIL"}, self))
        if (listed.insert(child.key).second) halves.push_back(std::move(child));
    }
  }
  return halves;
}

ZQPersonPage::ParentFamily parentFamilyOf(const ZQGedcomRecordSet& set, const ZQGedcomIndiRecord& person,
                                          const Line& famc) {
  ZQPersonPage::ParentFamily shown;
  shown.family = ZQText(*person.valueOf(famc));
  shown.pedigree = childValue(person, famc, u"PEDI");
  const ZQGedcomFamRecord* family = set.famWithKey(*person.valueOf(famc));
  if (!family) {
    shown.missing = true;
    return shown;
  }
  // The first HUSB and the first WIFE are father and mother; the rest follow.
  for (const Line& line : family->lines()) {
    if (line.level != 1 || !line.hasValue()) continue;
    const ZQText& tag = family->tagOf(line);
    if (tag != u"HUSB" && tag != u"WIFE") continue;
    std::optional<ZQPersonPage::Person>& role = tag == u"HUSB" ? shown.father : shown.mother;
    if (role) shown.otherParents.push_back(personOnPage(set, *family->valueOf(line)));
    else role = personOnPage(set, *family->valueOf(line));
  }
  const ZQTextView self = person.key() ? ZQTextView(*person.key()) : ZQTextView();
  shown.siblings = personsOf(set, *family, {u"CHIL"}, self);
  shown.halfSiblings = halfSiblingsOf(set, *family, shown, self);
  return shown;
}

ZQPersonPage::SpouseFamily spouseFamilyOf(const ZQGedcomRecordSet& set, const ZQGedcomIndiRecord& person,
                                          const Line& fams) {
  ZQPersonPage::SpouseFamily shown;
  shown.family = ZQText(*person.valueOf(fams));
  const ZQGedcomFamRecord* family = set.famWithKey(*person.valueOf(fams));
  if (!family) {
    shown.missing = true;
    return shown;
  }
  const ZQTextView self = person.key() ? ZQTextView(*person.key()) : ZQTextView();
  // Either partner line may name either sex: 7.0 allows any couple.
  std::vector<ZQPersonPage::Person> partners = personsOf(set, *family, {u"HUSB", u"WIFE"}, self);
  if (!partners.empty()) {
    shown.spouse = std::move(partners.front());
    shown.otherSpouses.assign(std::make_move_iterator(partners.begin() + 1), std::make_move_iterator(partners.end()));
  }
  if (const Line* marriage = family->firstChild(u"MARR")) shown.marriage = eventOf(set, *family, *marriage);
  // Files often say "1 DIV N" for a marriage that did not end in divorce.
  const Line* divorce = family->firstChild(u"DIV");
  if (divorce && !isNo(family->valueOf(*divorce))) shown.divorce = eventOf(set, *family, *divorce);
  shown.children = personsOf(set, *family, {u"CHIL"}, ZQTextView());
  return shown;
}

}  // namespace

ZQPersonPage::Person personOnPage(const ZQGedcomRecordSet& set, ZQTextView key) {
  ZQPersonPage::Person shown;
  const ZQGedcomIndiRecord* person = set.indiWithKey(key);
  if (person) describePerson(shown, *person);
  // The key as the link wrote it, which finds the person (or not).
  shown.key = ZQText(key);
  shown.missing = !person;
  return shown;
}

std::optional<ZQPersonPage> ZQPersonPage::of(const ZQGedcomRecordSet& set, ZQTextView key) {
  const ZQGedcomIndiRecord* person = set.indiWithKey(key);
  if (!person) return std::nullopt;
  return of(set, *person);
}

ZQPersonPage ZQPersonPage::of(const ZQGedcomRecordSet& set, const ZQGedcomIndiRecord& person) {
  ZQPersonPage page;
  page.key = person.key().value_or(ZQTextView());
  // A family named twice by the person is shown once: a file that repeats
  // a link to a large family would otherwise repeat all of it.
  std::unordered_set<ZQTextView> parentFamilies;
  std::unordered_set<ZQTextView> spouseFamilies;
  for (const Line& line : person.lines()) {
    if (line.level == 0) continue;
    const ZQText& tag = person.tagOf(line);
    // Citations stand at any depth: under events, names and the record.
    if (tag == u"SOUR") page.sources.push_back(sourceOf(set, person, line));
    if (line.level != 1) continue;
    if (tag == u"NAME") {
      ZQText name(person.valueOf(line).value_or(ZQTextView()));
      if (page.name) page.otherNames.push_back(std::move(name));
      else page.name = std::move(name);
    } else if (tag == u"SEX") {
      if (!page.sex) page.sex = ownedText(person.valueOf(line));
    } else if (isNoteTag(tag)) {
      page.notes.push_back(noteOf(set, person, line));
    } else if (tag == u"FAMC") {
      if (line.hasValue() && parentFamilies.insert(*person.valueOf(line)).second)
        page.parents.push_back(parentFamilyOf(set, person, line));
    } else if (tag == u"FAMS") {
      if (line.hasValue() && spouseFamilies.insert(*person.valueOf(line)).second)
        page.families.push_back(spouseFamilyOf(set, person, line));
    } else if (isEventLine(person, line)) {
      page.events.push_back(eventOf(set, person, line));
    }
  }
  return page;
}
