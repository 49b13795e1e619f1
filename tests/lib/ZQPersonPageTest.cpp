#include "ZQPersonPage.h"

#include <algorithm>
#include <filesystem>

#include "TestSupport.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"

namespace {

// A father with two marriages (a divorce in the first), a child in both of
// his families, half-siblings, two wives of one family, a missing spouse and
// a missing family, notes and sources of every form, and a father and son
// who are each other's fathers.
constexpr const char* kFamilies =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Johnny /Smith/\n1 SEX M\n"
    "1 BIRT\n2 DATE ABT 1 JAN 1890\n2 PLAC Ely, Cambridgeshire, England\n2 SOUR @S1@\n3 PAGE p. 12\n"
    "1 OCCU Farmer\n1 _MILT\n2 DATE 1914\n1 _UID 1234\n"
    "1 DEAT\n2 DATE 1950\n2 AGE 60y\n2 CAUS Fever\n2 NOTE At home\n"
    "1 EVEN\n2 TYPE Prize\n"
    "1 NOTE Inline te\n2 CONC xt\n2 CONT Next line\n1 NOTE @N1@\n1 NOTE @N9@\n1 NOTE Same\n1 CONC level\n1 CONT next\n"
    "1 SOUR @S2@\n1 SOUR @S9@\n1 SOUR A letter\n"
    "1 FAMS @F1@\n1 FAMS @F2@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 BIRT\n2 DATE 1892\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Brown/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Tom /Smith/\n1 FAMC @F1@\n2 PEDI birth\n1 FAMC @F2@\n2 PEDI adopted\n"
    "0 @I5@ INDI\n1 NAME Sue /Smith/\n1 BIRT\n2 DATE 1921\n1 DEAT\n2 DATE 2001\n1 FAMC @F1@\n"
    "0 @I6@ INDI\n1 NAME Kit /Smith/\n1 FAMC @F2@\n"
    "0 @I7@ INDI\n1 NAME Eve /Lee/\n1 SEX F\n1 FAMS @F3@\n"
    "0 @I8@ INDI\n1 NAME Ida /Ray/\n1 SEX F\n1 FAMS @F3@\n"
    "0 @I9@ INDI\n1 NAME Max /Orr/\n1 SEX M\n1 FAMS @F4@\n1 FAMS @F99@\n1 FAMS @F4@\n"
    "0 @I10@ INDI\n1 NAME Abe /Loop/\n1 FAMC @F5@\n1 FAMS @F6@\n"
    "0 @I11@ INDI\n1 NAME Ben /Loop/\n1 FAMC @F6@\n1 FAMS @F5@\n"
    "0 @I12@ INDI\n1 NAME Jo /Lee/\n1 FAMC @F3@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1920\n2 PLAC York\n1 DIV\n2 DATE 1930\n"
    "1 CHIL @I5@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 DIV N\n1 CHIL @I6@\n1 CHIL @I4@\n"
    "0 @F3@ FAM\n1 WIFE @I7@\n1 WIFE @I8@\n1 MARR\n2 DATE 2015\n1 CHIL @I12@\n"
    "0 @F4@ FAM\n1 HUSB @I9@\n1 WIFE @I99@\n1 CHIL @I98@\n"
    "0 @F5@ FAM\n1 HUSB\n1 HUSB @I11@\n1 CHIL @I10@\n"
    "0 @F6@ FAM\n1 HUSB @I10@\n1 CHIL @I11@\n"
    "0 @N1@ NOTE First pa\n1 CONC rt\n1 CONT Second\n"
    "0 @S1@ SOUR\n1 TITL Parish reg\n2 CONC ister\n"
    "0 @S2@ SOUR\n1 AUTH Nobody\n"
    "0 TRLR\n";

std::unique_ptr<ZQGedcomRecordSet> load(const char* text) {
  ZQLogCapture quiet;  // the checks report the broken links while loading
  return std::make_unique<ZQGedcomRecordSet>(u16(text), nullptr);
}

std::string personText(const ZQPersonPage::Person& person) {
  std::string text = u8(person.key);
  if (person.missing) return text + " missing";
  text += " " + u8opt(person.name);
  if (person.birthYear || person.deathYear) text += " " + u8opt(person.birthYear) + "-" + u8opt(person.deathYear);
  return text;
}

std::string personsText(const std::vector<ZQPersonPage::Person>& persons) {
  std::string text;
  for (const ZQPersonPage::Person& person : persons) text += (text.empty() ? "" : "; ") + personText(person);
  return text;
}

std::string noteText(const ZQPersonPage::Note& note) {
  std::string text = note.key ? u8(*note.key) + "=" : "";
  return text + (note.missing ? "missing" : u8(note.text));
}

std::string eventText(const ZQPersonPage::Event& event) {
  std::string text = u8(event.tag) + " " + u8(event.label) + " [" + u8opt(event.value) + "|" + u8opt(event.type) +
                     "|" + u8opt(event.date) + "|" + u8opt(event.place) + "|" + u8opt(event.age) + "|" +
                     u8opt(event.cause) + "]";
  for (const ZQPersonPage::Note& note : event.notes) text += " note " + noteText(note);
  return text;
}

// One section of the page as text, items joined by " / ".
std::string section(const ZQPersonPage& page, std::string_view name) {
  std::vector<std::string> items;
  if (name == "names") {
    items.push_back(u8opt(page.name));
    for (const ZQText& other : page.otherNames) items.push_back(u8(other));
    items.push_back("sex " + u8opt(page.sex));
  } else if (name == "events") {
    for (const ZQPersonPage::Event& event : page.events) items.push_back(eventText(event));
  } else if (name == "notes") {
    for (const ZQPersonPage::Note& note : page.notes) items.push_back(noteText(note));
  } else if (name == "sources") {
    for (const ZQPersonPage::Source& source : page.sources) {
      std::string key = source.key ? u8(*source.key) : "inline";
      items.push_back(key + (source.missing ? " missing" : " " + u8opt(source.title)) + " " + u8opt(source.page));
    }
  } else if (name == "parents") {
    for (const ZQPersonPage::ParentFamily& family : page.parents) {
      std::string text = u8(family.family) + (family.missing ? " missing" : "") + " pedi " + u8opt(family.pedigree);
      if (family.father) text += " father " + personText(*family.father);
      if (family.mother) text += " mother " + personText(*family.mother);
      if (!family.otherParents.empty()) text += " also " + personsText(family.otherParents);
      if (!family.siblings.empty()) text += " siblings " + personsText(family.siblings);
      if (!family.halfSiblings.empty()) text += " half " + personsText(family.halfSiblings);
      items.push_back(text);
    }
  } else if (name == "families") {
    for (const ZQPersonPage::SpouseFamily& family : page.families) {
      std::string text = u8(family.family) + (family.missing ? " missing" : "");
      if (family.spouse) text += " spouse " + personText(*family.spouse);
      if (!family.otherSpouses.empty()) text += " also " + personsText(family.otherSpouses);
      if (family.marriage) text += " married " + u8opt(family.marriage->date) + " " + u8opt(family.marriage->place);
      if (family.divorce) text += " divorced " + u8opt(family.divorce->date);
      if (!family.children.empty()) text += " children " + personsText(family.children);
      items.push_back(text);
    }
  }
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : " / ") + item;
  return joined;
}

struct PageCase {
  const char* key;
  const char* section;
  const char* expected;
};

const PageCase kPages[] = {
    {"@I1@", "names", "John /Smith/ / Johnny /Smith/ / sex M"},
    // Standard tags labelled, user tags as written when they have a date,
    // identifiers left out; the whole place, the age, cause and notes.
    {"@I1@", "events",
     "BIRT Birth [<absent>|<absent>|ABT 1 JAN 1890|Ely, Cambridgeshire, England|<absent>|<absent>] / "
     "OCCU Occupation [Farmer|<absent>|<absent>|<absent>|<absent>|<absent>] / "
     "_MILT _MILT [<absent>|<absent>|1914|<absent>|<absent>|<absent>] / "
     "DEAT Death [<absent>|<absent>|1950|<absent>|60y|Fever] note At home / "
     "EVEN Event [<absent>|Prize|<absent>|<absent>|<absent>|<absent>]"},
    // CONC joins without a space of its own, CONT starts a line; written
    // at the level of the note itself, they continue it too.
    {"@I1@", "notes", "Inline text\nNext line / @N1@=First part\nSecond / @N9@=missing / Samelevel\nnext"},
    {"@I1@", "sources", "@S1@ Parish register p. 12 / @S2@ <absent> <absent> / @S9@ missing <absent> / "
                        "inline A letter <absent>"},
    // Two marriages in the person's order, each with its own children.
    {"@I1@", "families",
     "@F1@ spouse @I2@ Jones, Mary 1892-<absent> married 1920 York divorced 1930 children "
     "@I5@ Smith, Sue 1921-2001; @I4@ Smith, Tom / "
     "@F2@ spouse @I3@ Brown, Ann children @I6@ Smith, Kit; @I4@ Smith, Tom"},
    {"@I1@", "parents", ""},
    // A child of two families: each with its parents, its other children
    // and its pedigree; the other family's children are half-siblings.
    {"@I4@", "parents",
     "@F1@ pedi birth father @I1@ Smith, John 1890-1950 mother @I2@ Jones, Mary 1892-<absent> "
     "siblings @I5@ Smith, Sue 1921-2001 half @I6@ Smith, Kit / "
     "@F2@ pedi adopted father @I1@ Smith, John 1890-1950 mother @I3@ Brown, Ann "
     "siblings @I6@ Smith, Kit half @I5@ Smith, Sue 1921-2001"},
    {"@I5@", "parents",
     "@F1@ pedi <absent> father @I1@ Smith, John 1890-1950 mother @I2@ Jones, Mary 1892-<absent> "
     "siblings @I4@ Smith, Tom half @I6@ Smith, Kit"},
    // Two wives: each is the other's spouse.
    {"@I7@", "families", "@F3@ spouse @I8@ Ray, Ida married 2015 <absent> children @I12@ Lee, Jo"},
    {"@I8@", "families", "@F3@ spouse @I7@ Lee, Eve married 2015 <absent> children @I12@ Lee, Jo"},
    // Their child: the first WIFE is the mother, the second a parent too.
    {"@I12@", "parents", "@F3@ pedi <absent> mother @I7@ Lee, Eve also @I8@ Ray, Ida"},
    // A missing spouse and a missing family; the repeated link shows once.
    {"@I9@", "families", "@F4@ spouse @I99@ missing children @I98@ missing / @F99@ missing"},
    // Father and son of each other: one step each way, nothing more; a
    // HUSB line without a value is passed over.
    {"@I10@", "parents", "@F5@ pedi <absent> father @I11@ Loop, Ben"},
    {"@I10@", "families", "@F6@ children @I11@ Loop, Ben"},
};

}  // namespace

TEST(ZQPersonPageTest, ShowsEverySectionOfTheFixture) {
  std::unique_ptr<ZQGedcomRecordSet> set = load(kFamilies);
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(std::string(c.key) + " " + c.section);
    std::optional<ZQPersonPage> page = ZQPersonPage::of(*set, u16(c.key));
    ASSERT_TRUE(page);
    EXPECT_EQ(u8(page->key), c.key);
    EXPECT_EQ(section(*page, c.section), c.expected);
  }
}

TEST(ZQPersonPageTest, EventsKeepTheirLineNumbers) {
  std::unique_ptr<ZQGedcomRecordSet> set = load(kFamilies);
  std::optional<ZQPersonPage> page = ZQPersonPage::of(*set, u"@I1@");
  ASSERT_TRUE(page && !page->events.empty());
  EXPECT_EQ(page->events.front().line, 6);  // the BIRT line
}

TEST(ZQPersonPageTest, OnlyPersonsHavePages) {
  std::unique_ptr<ZQGedcomRecordSet> set = load(kFamilies);
  for (const char* key : {"@F1@", "@N1@", "@I404@", "I1", ""}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(ZQPersonPage::of(*set, u16(key)));
  }
}

TEST(ZQPersonPageTest, ShowsThePersonsOfTheSharedFiles) {
  SKIP_WITHOUT_SHARED_DATA();
  // Every person of each file has a page whose links all point where the
  // records say; the royal file has remarriages and cousin marriages.
  for (const char* name : {"royal92.ged", "pres2020.ged", "relationships-complex.ged", "gedcom7/maximal70.ged"}) {
    SCOPED_TRACE(name);
    ZQLogCapture quiet;
    ZQGedcomFile file((sharedDataDir() / name).string());
    const ZQGedcomRecordSet* set = file.recordSet();
    ASSERT_TRUE(set);
    ASSERT_GT(set->numIndis(), 0);
    size_t spouses = 0;
    for (const ZQGedcomIndiRecord* person : set->indiRecords()) {
      ZQPersonPage page = ZQPersonPage::of(*set, *person);
      // Each family the person names, once, in the person's order.
      std::vector<ZQText> named[2];
      for (const ZQGedcomRecord::Line& line : person->lines()) {
        const ZQText& tag = person->tagOf(line);
        if (line.level != 1 || !line.hasValue() || (tag != u"FAMC" && tag != u"FAMS")) continue;
        std::vector<ZQText>& list = named[tag == u"FAMS"];
        if (std::find(list.begin(), list.end(), *person->valueOf(line)) == list.end()) list.emplace_back(*person->valueOf(line));
      }
      std::vector<ZQText> shown[2];
      for (const auto& family : page.parents) shown[0].push_back(family.family);
      for (const auto& family : page.families) shown[1].push_back(family.family);
      EXPECT_EQ(shown[0], named[0]);
      EXPECT_EQ(shown[1], named[1]);
      for (const ZQPersonPage::SpouseFamily& family : page.families) {
        EXPECT_EQ(family.missing, set->famWithKey(family.family) == nullptr);
        if (!family.spouse) continue;
        ++spouses;
        EXPECT_EQ(family.spouse->missing, set->indiWithKey(family.spouse->key) == nullptr);
      }
    }
    if (std::string_view(name) == "royal92.ged") {
      EXPECT_GT(spouses, 1000u);
    }
  }
}
