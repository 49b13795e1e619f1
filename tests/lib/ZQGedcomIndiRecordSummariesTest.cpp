/*
 * Loads small GEDCOM texts and checks what a person record derives from them: birth and death
 * years, birth and death places, the display name, and the orders by name and by birth year. The
 * table-driven tests build one person per row around the row's lines or place value. The ordering
 * tests list persons by key and expect the same order twice, from a plain stable sort with the
 * record comparator and from ZQIndiSorter. Process-wide settings, namely the locale variables and
 * the deliverable kind, are changed through scope objects, so a test must create these before the
 * calls that depend on them.
 */
#include "ZQGedcomIndiRecord.h"

#include <algorithm>
#include <cstdlib>

#include "ZQGedcomRecordSet.h"
#include "ZQIndiSorter.h"
#include "TestSupport.h"
#include "platform/ZQCollation.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"

namespace {

// Loads the records of a GEDCOM text written with "\n" line ends; the load's
// own log lines are kept out of the test output.
std::unique_ptr<ZQGedcomRecordSet> load(std::string_view text) {
  ZQLogCapture quiet;
  return std::make_unique<ZQGedcomRecordSet>(u16(text), nullptr);
}

// The reference points into the set, so the caller has to keep the set alive while using it. The
// text must hold at least one INDI record, since front() on an empty list is undefined.
const ZQGedcomIndiRecord& firstIndi(const ZQGedcomRecordSet& set) { return *set.indiRecords().front(); }

// Sets the collation locale for one test and puts the environment back.
class CollationLocaleScope {
 public:
  // LC_ALL and LC_COLLATE take precedence over LANG, so all three are saved and cleared before
  // LANG is set; otherwise a value from the developer's shell would override the locale under
  // test. The collation is reset only after the environment is final.
  explicit CollationLocaleScope(const char* lang) {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty text, so that the
      // destructor can unset it again. The value is copied because the pointer from getenv may not
      // survive the changes that follow.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("LANG", lang, 1);
    ZQCollation::reset();
  }
  ~CollationLocaleScope() {
    // saved_ was filled in the order of kVariables, so the same index names the variable and its
    // old value.
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
      else unsetenv(kVariables[i]);
    }
    ZQCollation::reset();
  }

 private:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_COLLATE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

std::string keysOf(const std::vector<ZQGedcomIndiRecord*>& persons) {
  std::string keys;
  for (const ZQGedcomIndiRecord* person : persons) keys += (keys.empty() ? "" : " ") + u8opt(person->key());
  return keys;
}

// The persons sorted by a stable sort with the comparator, the order the
// fast sorts must reproduce.
std::vector<ZQGedcomIndiRecord*> stableSorted(std::vector<ZQGedcomIndiRecord*> persons,
                                              int (*compare)(const ZQGedcomIndiRecord*, const ZQGedcomIndiRecord*, void*)) {
  // Only a negative result means "before"; persons comparing as 0 keep the order they came in. The
  // vector is taken by value, so the caller's list stays in file order.
  std::stable_sort(persons.begin(), persons.end(),
                   [&](const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b) { return compare(a, b, nullptr) < 0; });
  return persons;
}

struct YearCase {
  const char* lines;  // the level-1 and deeper lines of one person
  const char* birthYear;  // nullptr: absent
  const char* deathYear;
};

// The rows show which date supplies the year. A BIRT without a usable year gives way to a
// christening or baptism, and BURI stands in for DEAT in the same way: DEAT without a date and
// BURI 1900 give 1900, but DEAT 1901 wins over BURI 1900. Swapping the CHR and BAPM lines leaves
// 1800 as the result. A range yields its last year, so BET 1850 AND 1860 gives 1860.
const YearCase kYears[] = {
    {"1 BIRT\n2 DATE 12 JAN 1850\n", "1850", nullptr},
    {"1 BIRT\n2 DATE ABT\n1 BAPT\n2 DATE 3 MAR 1851\n", "1851", nullptr},
    {"1 CHR\n2 DATE 1 JAN 1800\n1 BAPM\n2 DATE 1801\n", "1800", nullptr},
    {"1 BAPM\n2 DATE 1801\n1 CHR\n2 DATE 1 JAN 1800\n", "1800", nullptr},
    {"1 CHR\n2 DATE 1800\n1 BAPT\n2 DATE 1799\n", "1799", nullptr},
    {"1 BIRT\n2 PLAC Ely\n1 BAPM\n2 DATE BET 1850 AND 1860\n", "1860", nullptr},
    // Only the first line of a tag counts.
    {"1 BIRT\n2 DATE ABT\n1 BIRT\n2 DATE 1850\n", nullptr, nullptr},
    // A DATE below a deeper line is not the event's date.
    {"1 BIRT\n2 SOUR @S1@\n3 DATE 1850\n", nullptr, nullptr},
    {"1 DEAT\n1 BURI\n2 DATE 1900\n", nullptr, "1900"},
    {"1 DEAT\n2 DATE 5 MAY 1901\n1 BURI\n2 DATE 1900\n", nullptr, "1901"},
    {"1 DEAT\n2 DATE\n", nullptr, nullptr},
    {"1 birt\n2 DATE 1850\n", nullptr, nullptr},
    {"", nullptr, nullptr},
};

// One PLAC value with the results expected under each deliverable. The same value is used for
// birth and death, and intelLog holds the lines logged by a single birthPlace() call.
struct PlaceCase {
  const char* value;  // of BIRT's PLAC; nullptr: a PLAC line without value
  const char* intel;  // nullptr: absent
  std::vector<std::string> intelLog;
  const char* powerPC;
};

// The deliverables differ in how they split at commas. "Springfield,Illinois" stays whole on
// Intel, where the comma lacks a following space, but gives "Illinois" on PowerPC. "Ely," gives a
// present but empty text on PowerPC, which is not the same as absent. The country match is exact:
// "canada" and "Canada." are returned as they stand and log nothing.
const PlaceCase kPlaces[] = {
    {"Boston, Suffolk, Massachusetts, United States", "Massachusetts",
     {"Found case of location ending with United States", "found the special case and we should return Massachusetts"},
     "Massachusetts"},
    {"Toronto, York, Ontario, Canada", "Ontario",
     {"Found case of location ending with Canada", "found the special case and we should return Ontario"}, "Ontario"},
    {"Canada", "Canada", {"Found case of location ending with Canada"}, "Canada"},
    {"Paris, France", "France", {}, "France"},
    {"Paris , France", "France", {}, "France"},
    {"Springfield,Illinois", "Springfield,Illinois", {}, "Illinois"},
    {"London, England, United Kingdom", "United Kingdom", {}, "United Kingdom"},
    {"Dallas, Texas, USA", "USA", {}, "USA"},
    {"Quebec, Canada.", "Canada.", {}, "Canada."},
    {"Ely, canada", "canada", {}, "canada"},
    {"Ely ,\tUnited States", "Ely ,\tUnited States", {}, "Ely"},
    {"Ely,", "Ely,", {}, ""},
    {"", nullptr, {}, nullptr},
    {nullptr, nullptr, {}, nullptr},
};

}  // namespace

TEST(ZQGedcomIndiRecordSummaries, BirthAndDeathYears) {
  for (const YearCase& c : kYears) {
    SCOPED_TRACE(c.lines);
    auto set = load(std::string("0 @I1@ INDI\n1 NAME John /Smith/\n") + c.lines);
    const ZQGedcomIndiRecord& person = firstIndi(*set);
    EXPECT_EQ(person.birthYear(), c.birthYear ? ZQOptText(u16(c.birthYear)) : std::nullopt);
    EXPECT_EQ(person.deathYear(), c.deathYear ? ZQOptText(u16(c.deathYear)) : std::nullopt);
  }
}

TEST(ZQGedcomIndiRecordSummaries, PlacesInBothDeliverables) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.value ? c.value : "(no value)");
    std::string plac = c.value ? std::string("2 PLAC ") + c.value + "\n" : "2 PLAC\n";
    auto set = load("0 @I1@ INDI\n1 BIRT\n" + plac + "1 DEAT\n" + plac);
    const ZQGedcomIndiRecord& person = firstIndi(*set);
    {
      // The inner block ends this capture before the PowerPC one starts. The lines are compared
      // before deathPlace() is called, because that call may log too.
      ZQLogCapture log;
      EXPECT_EQ(person.birthPlace(), c.intel ? ZQOptText(u16(c.intel)) : std::nullopt);
      EXPECT_EQ(log.lines(), c.intelLog);
      EXPECT_EQ(person.deathPlace(), c.intel ? ZQOptText(u16(c.intel)) : std::nullopt);
    }
    // The record loaded above is asked again after the switch, so the result has to follow the
    // deliverable at the time of the call, not at load.
    DeliverableScope powerPC(ZQDeliverableKind::PowerPC);
    ZQLogCapture log;
    EXPECT_EQ(person.birthPlace(), c.powerPC ? ZQOptText(u16(c.powerPC)) : std::nullopt);
    EXPECT_EQ(person.deathPlace(), c.powerPC ? ZQOptText(u16(c.powerPC)) : std::nullopt);
    EXPECT_TRUE(log.lines().empty());
  }
}

// Unlike the years, places have no fallback: the CHR and BURI places are not used. The second BIRT
// does not count either, although it is the one with a PLAC.
TEST(ZQGedcomIndiRecordSummaries, PlacesComeOnlyFromTheirOwnEvent) {
  auto set = load("0 @I1@ INDI\n1 BIRT\n2 DATE 1850\n1 CHR\n2 PLAC Ely\n1 DEAT\n1 BURI\n2 PLAC York\n"
                  "1 BIRT\n2 PLAC Leeds\n");
  EXPECT_EQ(firstIndi(*set).birthPlace(), std::nullopt);
  EXPECT_EQ(firstIndi(*set).deathPlace(), std::nullopt);
}

// The second flag puts the surname in capitals. The suffix "Jr" stays last in both name orders,
// and a person without a NAME line gives nullopt rather than an empty text.
TEST(ZQGedcomIndiRecordSummaries, DisplayName) {
  auto set = load("0 @I1@ INDI\n1 NAME John Henry /Smith/ Jr\n0 @I2@ INDI\n1 SEX M\n");
  const ZQGedcomIndiRecord* named = set->indiRecords()[0];
  EXPECT_EQ(named->nameSurnameFirst(true, false, 0), ZQOptText(u"Smith, John Henry Jr"));
  EXPECT_EQ(named->nameSurnameFirst(true, true, 40), ZQOptText(u"SMITH, John Henry Jr"));
  EXPECT_EQ(named->nameSurnameFirst(false, false, 0), ZQOptText(u"John Henry Smith Jr"));
  EXPECT_EQ(set->indiRecords()[1]->nameSurnameFirst(true, false, 0), std::nullopt);
}

TEST(ZQGedcomIndiRecordSummaries, NameOrder) {
  // In file order; the expected order names them by key.
  auto set = load(
      "0 @I1@ INDI\n1 NAME Joseph /Smith/\n"
      "0 @I2@ INDI\n1 NAME John Henry /Smith/\n"
      "0 @I3@ INDI\n1 NAME John /Smith/\n"
      "0 @I12@ INDI\n1 NAME John /Smith/\n"
      "0 @I7@ INDI\n1 NAME John /Smith/\n"
      "0 @I4@ INDI\n1 NAME John\n"
      "0 @I5@ INDI\n1 SEX M\n"
      "0 @I6@ INDI\n1 NAME Anne /Adams/\n"
      "0 @I8@ INDI\n1 NAME /Smith/\n"
      "0 @CHILD1@ INDI\n1 NAME Ann /Brown/\n"
      "0 @CHILD2@ INDI\n1 NAME Ann /Brown/\n"
      "0 @I9@ INDI\n1 NAME Ann /Brown/\n");
  std::vector<ZQGedcomIndiRecord*> persons = set->indiRecords();
  // No surname first (@I5@ without a name has fewer given names than John
  // @I4@), then by surname, given names, their number and the key number;
  // the two @CHILD@ keys both read as 0 and keep their order.
  const char* expected = "@I5@ @I4@ @I6@ @CHILD1@ @CHILD2@ @I9@ @I8@ @I3@ @I7@ @I12@ @I2@ @I1@";
  EXPECT_EQ(keysOf(stableSorted(persons, compareIndisByName)), expected);
  // persons is still in file order here, because stableSorted worked on a copy; the sorter
  // therefore starts from the same input.
  ZQIndiSorter::sortByName(persons);
  EXPECT_EQ(keysOf(persons), expected);
  // Key numbers compare as numbers: 7 comes before 12, though as text "@I12@" would come first.
  EXPECT_LT(set->indiWithKey(u"@I7@")->compareByName(*set->indiWithKey(u"@I12@")), 0);
  EXPECT_EQ(set->indiWithKey(u"@CHILD1@")->compareByName(*set->indiWithKey(u"@CHILD2@")), 0);
  EXPECT_GT(set->indiWithKey(u"@I1@")->compareByName(*set->indiWithKey(u"@I2@")), 0);
}

TEST(ZQGedcomIndiRecordSummaries, BirthYearOrder) {
  auto set = load(
      "0 @I1@ INDI\n1 NAME Zoe /Young/\n1 BIRT\n2 DATE 1850\n"
      "0 @I2@ INDI\n1 NAME Ann /Adams/\n"
      "0 @I3@ INDI\n1 NAME Ann /Adams/\n1 CHR\n2 DATE 1850\n"
      "0 @I4@ INDI\n1 NAME Ann /Adams/\n1 BIRT\n2 DATE ABT 0999\n"
      "0 @I5@ INDI\n1 NAME Bob /Adams/\n"
      "0 @I6@ INDI\n1 NAME Ann /Adams/\n1 BIRT\n2 DATE 1850\n");
  std::vector<ZQGedcomIndiRecord*> persons = set->indiRecords();
  // 0999 comes first, then the three persons of 1850, where the christening of @I3@ counts like a
  // birth. Within that year the name decides, then the key number: Adams @I3@, Adams @I6@, Young
  // @I1@. Persons without a year go last, again by name.
  const char* expected = "@I4@ @I3@ @I6@ @I1@ @I2@ @I5@";
  EXPECT_EQ(keysOf(stableSorted(persons, compareIndisByBirthYear)), expected);
  ZQIndiSorter::sortByBirthYear(persons);
  EXPECT_EQ(keysOf(persons), expected);
}

TEST(ZQGedcomIndiRecordSummaries, NameOrderIgnoresCaseInEveryLocale) {
  const char* text =
      "0 @I1@ INDI\n1 NAME anne /smith/\n"
      "0 @I2@ INDI\n1 NAME Anne /SMITH/\n"
      "0 @I3@ INDI\n1 NAME ANNE /Smith/\n"
      "0 @I4@ INDI\n1 NAME bob /baker/\n"
      "0 @I5@ INDI\n1 NAME Carl /Carter/\n"
      "0 @I6@ INDI\n1 NAME ann /Adams/\n"
      "0 @I7@ INDI\n1 NAME Ann /adams/\n";
  // Case-blind throughout: the three Smiths differ only in case and go by
  // key number; lower-case surnames stand among the capitalised ones.
  const char* expected = "@I6@ @I7@ @I4@ @I5@ @I1@ @I2@ @I3@";
  for (const char* lang : {"C", "POSIX", "de_DE.UTF-8", "en_US.UTF-8", "sv_SE.UTF-8"}) {
    SCOPED_TRACE(lang);
    // Declared inside the loop so that each pass restores the environment before the next locale
    // is set.
    CollationLocaleScope locale(lang);
    auto set = load(text);
    std::vector<ZQGedcomIndiRecord*> persons = set->indiRecords();
    EXPECT_EQ(keysOf(stableSorted(persons, compareIndisByName)), expected);
    ZQIndiSorter::sortByName(persons);
    EXPECT_EQ(keysOf(persons), expected);
  }
}

TEST(ZQGedcomIndiRecordSummaries, NameOrderFollowsTheLocale) {
  // Swedish sorts Ö after Z; German sorts it with O.
  const char* text = "0 @I1@ INDI\n1 NAME Ann /Zander/\n0 @I2@ INDI\n1 NAME Ann /Öberg/\n"
                     "0 @I3@ INDI\n1 NAME Ann /Olsen/\n";
  // In German, Öberg sorts as Oberg, and "b" precedes "l", which gives Öberg, Olsen, Zander. In
  // Swedish the same three come out as Olsen, Zander, Öberg.
  for (auto [lang, expected] : {std::pair{"de_DE.UTF-8", "@I2@ @I3@ @I1@"}, std::pair{"sv_SE.UTF-8", "@I3@ @I1@ @I2@"}}) {
    SCOPED_TRACE(lang);
    CollationLocaleScope locale(lang);
    auto set = load(text);
    std::vector<ZQGedcomIndiRecord*> persons = set->indiRecords();
    EXPECT_EQ(keysOf(stableSorted(persons, compareIndisByName)), expected);
    ZQIndiSorter::sortByName(persons);
    EXPECT_EQ(keysOf(persons), expected);
  }
}
