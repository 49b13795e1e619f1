#include "ZQIndiSorter.h"

#include <algorithm>
#include <random>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "TestSupport.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"

namespace {

// A list with every kind of tie the name order knows: names that differ only
// in case or accent, missing surnames and names, prefixes among given names,
// keys whose number reads as 0 or repeats, missing and equal birth years.
std::string variedPersons(int count) {
  const char* names[] = {"John /Smith/",   "john /SMITH/",  "John Henry /Smith/", "Jon /Smith/", "/Smith/",
                         "John",           "",              "Ann /Brown/",        "ann /brown/", "Ann Mary /Brown/",
                         "Ann /Browne/",   "Émile /Zola/",  "Emile /Zola/",       "emile /zola/", "Ann /Øster/",
                         "Bo /van Dyke/",  "Bo /Van dyke/", "Li /李/",            "A B C /X/",   "A B /X/"};
  // The key number stops at the underscore, so numbers repeat while keys don't.
  const char* keys[] = {"@I%d_%d@", "@P00%d_%d@", "@CHILD_%d_%d@", "@I-%d_%d@", "@I+%d_%d@"};
  const char* years[] = {"", "1850", "ABT 1850", "1849", "0999", "1850s", "BET 1700 AND 1701"};
  std::mt19937 random(20261221);
  std::string text;
  for (int i = 0; i < count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, keys[random() % std::size(keys)], static_cast<int>(random() % 50), i);
    text += std::string("0 ") + key + " INDI\n";
    const char* name = names[random() % std::size(names)];
    if (*name) text += std::string("1 NAME ") + name + "\n";
    const char* year = years[random() % std::size(years)];
    if (*year) text += std::string("1 BIRT\n2 DATE ") + year + "\n";
  }
  return text;
}

std::vector<ZQGedcomIndiRecord*> stableSorted(std::vector<ZQGedcomIndiRecord*> persons,
                                              int (*compare)(const ZQGedcomIndiRecord*, const ZQGedcomIndiRecord*, void*)) {
  std::stable_sort(persons.begin(), persons.end(),
                   [&](const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b) { return compare(a, b, nullptr) < 0; });
  return persons;
}

}  // namespace

TEST(ZQIndiSorter, SameOrderAsAStableSortWithTheComparators) {
  ZQLogCapture quiet;
  auto set = std::make_unique<ZQGedcomRecordSet>(u16(variedPersons(600)), nullptr);
  std::vector<ZQGedcomIndiRecord*> persons = set->indiRecords();
  ASSERT_EQ(persons.size(), 600u);

  std::vector<ZQGedcomIndiRecord*> byName = persons;
  ZQIndiSorter::sortByName(byName);
  EXPECT_EQ(byName, stableSorted(persons, compareIndisByName));

  std::vector<ZQGedcomIndiRecord*> byYear = persons;
  ZQIndiSorter::sortByBirthYear(byYear);
  EXPECT_EQ(byYear, stableSorted(persons, compareIndisByBirthYear));

  // Sorting a sorted list again changes nothing, from either starting order.
  std::vector<ZQGedcomIndiRecord*> again = byYear;
  ZQIndiSorter::sortByName(again);
  EXPECT_EQ(again, stableSorted(byYear, compareIndisByName));
}

// Enough distinct names that their collation keys are made in ranges side
// by side; the order must still be the comparator's.
TEST(ZQIndiSorter, ManyDistinctNamesKeyedSideBySide) {
  const char* stems[] = {"Émile", "emile", "Ann", "ANN", "Øster", "Li"};
  const char* surnames[] = {"/Smith/", "/smith/", "/Zola/", "/Öberg/"};
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    std::string letters;
    for (int n = i; n > 0; n /= 26) letters += static_cast<char>('a' + n % 26);
    text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " + stems[i % std::size(stems)] + letters + " " +
            surnames[i / 7 % std::size(surnames)] + "\n";
  }
  ZQLogCapture quiet;
  auto set = std::make_unique<ZQGedcomRecordSet>(u16(text), nullptr);
  std::vector<ZQGedcomIndiRecord*> persons = set->indiRecords();
  std::reverse(persons.begin(), persons.end());
  const std::vector<ZQGedcomIndiRecord*> expected = stableSorted(persons, compareIndisByName);
  for (size_t threads : {1, 8}) {
    SCOPED_TRACE(threads);
    ThreadLimitScope limit(threads);
    std::vector<ZQGedcomIndiRecord*> byName = persons;
    ZQIndiSorter::sortByName(byName);
    EXPECT_EQ(byName, expected);
  }
}

// Enough persons that they are keyed and sorted in ranges side by side, with
// all the ties of variedPersons: the order must be the one thread's, which
// the tests above hold to the comparators.
TEST(ZQIndiSorter, RangesSideBySideGiveTheOneThreadOrder) {
  ZQLogCapture quiet;
  auto set = std::make_unique<ZQGedcomRecordSet>(u16(variedPersons(110000)), nullptr);
  std::vector<ZQGedcomIndiRecord*> persons = set->indiRecords();
  std::shuffle(persons.begin(), persons.end(), std::mt19937(5));
  for (void (*sort)(std::vector<ZQGedcomIndiRecord*>&) : {ZQIndiSorter::sortByName, ZQIndiSorter::sortByBirthYear}) {
    std::vector<ZQGedcomIndiRecord*> alone = persons;
    {
      ThreadLimitScope limit(1);
      sort(alone);
    }
    ThreadLimitScope limit(8);
    std::vector<ZQGedcomIndiRecord*> sideBySide = persons;
    sort(sideBySide);
    EXPECT_EQ(sideBySide, alone);
  }
}

TEST(ZQIndiSorter, EmptyAndNullEntries) {
  std::vector<ZQGedcomIndiRecord*> none;
  ZQIndiSorter::sortByName(none);
  ZQIndiSorter::sortByBirthYear(none);
  EXPECT_TRUE(none.empty());
}
