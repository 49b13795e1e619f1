#pragma once
// Stable sorts of persons in the name order and the birth-year order of
// compareIndisByName and compareIndisByBirthYear. The comparators parse names
// and dates on every call; these sorts compute one comparison key per person
// instead (ICU collation keys of the surname and given names, the key number,
// the birth year) and drop the keys when the sort is done. Persons that
// compare equal keep their previous order.

#include <string>
#include <vector>

class ZQGedcomIndiRecord;

class ZQIndiSorter {
 public:
  static void sortByName(std::vector<ZQGedcomIndiRecord*>& persons);
  static void sortByBirthYear(std::vector<ZQGedcomIndiRecord*>& persons);

  // The comparison keys themselves: their plain byte order is the order of
  // the comparators. A null person counts as one without name and key.
  static std::string nameSortKey(const ZQGedcomIndiRecord* person);
  static std::string birthYearSortKey(const ZQGedcomIndiRecord* person);
};
