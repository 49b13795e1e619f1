#pragma once
// What the person page shows of one person: names and sex, events and
// attributes in file order, notes, sources cited, the families the person is
// a child in (parents, siblings, half-siblings) and those the person is a
// spouse in (the other spouse, marriage and divorce, children).
//
// Built from the person's own lines and those of the records they name,
// each found through the record set's key indexes: the page never visits
// a record the person does not lead to, builds no tree and follows no link
// further than one family away, so a cycle of links cannot make it loop.
// A link to a record that is not there is kept, as its key, marked missing.

#include <cstdint>
#include <optional>
#include <vector>

#include "ZQGedcomIndiRecord.h"
#include "platform/ZQText.h"

class ZQGedcomRecordSet;

struct ZQPersonPage {
  // A person named on the page.
  struct Person {
    ZQText key;  // as the link line wrote it, at-signs included
    bool missing = false;  // no person has that key
    ZQOptText name;  // the person table's display name
    ZQOptText birthYear;
    ZQOptText deathYear;
  };
  // A note: inline text or a note record's text, continuation lines joined.
  struct Note {
    ZQOptText key;  // the note record's key; absent for inline text
    bool missing = false;  // the key names no record
    ZQText text;
  };
  struct Event {
    ZQText tag;
    ZQText label;  // the standard label, or the tag as written
    ZQOptText value;  // the line's own value (an occupation, a residence ...)
    ZQOptText type;  // the TYPE line (of an EVEN or FACT above all)
    ZQOptText date;  // as written
    ZQOptText place;  // the whole place
    ZQOptText age;
    ZQOptText cause;
    std::vector<Note> notes;
    int32_t line = 0;
  };
  struct Source {
    ZQOptText key;  // absent for a source written inline
    bool missing = false;
    ZQOptText title;  // the source record's title, or the inline text
    ZQOptText page;  // the citation's PAGE
    int32_t line = 0;
  };
  // A family the person is a child in.
  struct ParentFamily {
    ZQText family;
    bool missing = false;
    std::optional<Person> father;  // the first HUSB
    std::optional<Person> mother;  // the first WIFE
    std::vector<Person> otherParents;  // any further HUSB and WIFE lines
    std::vector<Person> siblings;  // the other children, in the family's order
    // Children of the parents' other families, each once.
    std::vector<Person> halfSiblings;
    ZQOptText pedigree;  // the FAMC line's PEDI: birth, adopted ...
  };
  // A family the person is a spouse in.
  struct SpouseFamily {
    ZQText family;
    bool missing = false;
    std::optional<Person> spouse;  // the first other HUSB or WIFE
    std::vector<Person> otherSpouses;
    std::optional<Event> marriage;
    std::optional<Event> divorce;  // not for a DIV line that says N
    std::vector<Person> children;  // in the family's order
  };

  // The page of the person with that key (at-signs included), or absent
  // when there is no such person.
  static std::optional<ZQPersonPage> of(const ZQGedcomRecordSet& set, ZQTextView key);
  static ZQPersonPage of(const ZQGedcomRecordSet& set, const ZQGedcomIndiRecord& person);

  ZQText key;
  ZQOptText name;  // the first NAME as written
  std::vector<ZQText> otherNames;  // the further NAME lines
  ZQOptText sex;
  std::vector<Event> events;
  std::vector<Note> notes;
  std::vector<Source> sources;  // every citation of the record, events' included
  std::vector<ParentFamily> parents;  // in the order of the FAMC lines, each family once
  std::vector<SpouseFamily> families;  // in the order of the FAMS lines, each family once
};

// The display name and years of a person: the form in which the page and
// the pedigree name everyone.
ZQPersonPage::Person personOnPage(const ZQGedcomRecordSet& set, ZQTextView key);

// Fills the key, display name and years of an entry of the page or the
// chart (any struct with those four members) from the person.
template <typename Entry>
void describePerson(Entry& entry, const ZQGedcomIndiRecord& person) {
  entry.key = person.key().value_or(ZQTextView());
  // As the person table's name column shows it.
  entry.name = person.nameSurnameFirst(true, false, 64);
  entry.birthYear = person.birthYear();
  entry.deathYear = person.deathYear();
}
