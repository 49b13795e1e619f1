#include "ZQIndiSorter.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "platform/ZQCollation.h"

// Layout of a name key, compared byte by byte:
//   surname:      0x00 when absent, else 0x01, its collation key, 0x00
//   given names:  0x02, collation key, 0x00 for each, then 0x01
//   key number:   4 bytes, big-endian, offset so that negatives come first
// Collation keys hold no 0x00, so a name that is a prefix of another sorts
// first, and sort-key equality is collation equality, so the sections stay
// aligned up to the first difference. The list end 0x01 below the next
// name's 0x02 puts fewer given names first.
// A birth-year key is 0x00 and the year's code units (two bytes each,
// big-endian) with a 0x0000 end, or 0x01 without a year, then the name key.

namespace {

void appendCollationKey(std::string& key, ZQTextView text) {
  key += ZQCollation::sortKey(text);
  key += '\0';
}

void sortByKeys(std::vector<ZQGedcomIndiRecord*>& persons, std::string (*makeKey)(const ZQGedcomIndiRecord*)) {
  std::vector<std::string> keys;
  keys.reserve(persons.size());
  for (const ZQGedcomIndiRecord* person : persons) keys.push_back(makeKey(person));
  std::vector<uint32_t> order(persons.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  std::vector<ZQGedcomIndiRecord*> sorted;
  sorted.reserve(persons.size());
  for (uint32_t index : order) sorted.push_back(persons[index]);
  persons = std::move(sorted);
}

}  // namespace

std::string ZQIndiSorter::nameSortKey(const ZQGedcomIndiRecord* person) {
  std::string key;
  const ZQGedcomName* name = person ? person->gedcomName() : nullptr;
  ZQOptText surname = name ? name->surname() : std::nullopt;
  if (surname) {
    key += '\x01';
    appendCollationKey(key, *surname);
  } else {
    key += '\0';
  }
  if (name) {
    for (const ZQText& given : name->givenNames()) {
      key += '\x02';
      appendCollationKey(key, given);
    }
  }
  key += '\x01';
  uint32_t number = static_cast<uint32_t>(person ? person->keyNumber() : 0) ^ 0x80000000u;
  for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>((number >> shift) & 0xff);
  return key;
}

std::string ZQIndiSorter::birthYearSortKey(const ZQGedcomIndiRecord* person) {
  std::string key;
  ZQOptText year = person ? person->birthYear() : std::nullopt;
  if (year) {
    key += '\0';
    for (char16_t c : *year) {
      key += static_cast<char>(c >> 8);
      key += static_cast<char>(c & 0xff);
    }
    key.append(2, '\0');
  } else {
    key += '\x01';
  }
  key += nameSortKey(person);
  return key;
}

void ZQIndiSorter::sortByName(std::vector<ZQGedcomIndiRecord*>& persons) { sortByKeys(persons, nameSortKey); }

void ZQIndiSorter::sortByBirthYear(std::vector<ZQGedcomIndiRecord*>& persons) {
  sortByKeys(persons, birthYearSortKey);
}
