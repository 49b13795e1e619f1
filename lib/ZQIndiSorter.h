#pragma once
// Stable sorts of persons in the name order and the birth-year order of
// compareIndisByName and compareIndisByBirthYear. The comparators parse and
// collate names on every call; these sorts instead read each name's parts
// in place from its value (ZQGedcomName::partsInPlace, so that no person
// is left holding a parse), rank every distinct surname, given name and
// year once per sort (by ICU collation keys), give each person a small
// key of ranks, the key number and the birth year, and drop it all when
// the sort is done. Persons that compare equal keep their previous order.
//
// A large list is keyed in ranges side by side (each range numbers the
// texts it meets, then one numbering joins them) and sorted by
// ZQParallelSort; the order is exactly that of one thread.

#include <vector>

class ZQGedcomIndiRecord;

class ZQIndiSorter {
 public:
  static void sortByName(std::vector<ZQGedcomIndiRecord*>& persons);
  static void sortByBirthYear(std::vector<ZQGedcomIndiRecord*>& persons);
};
