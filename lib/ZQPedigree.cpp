/*
 * Walks a person's ancestors breadth first and numbers each with arithmetic on decimal strings.
 * ancestorsOf takes the front entry of a queue, marks it a repeat if its person was already met,
 * queues the parents and moves the entry to the result. Each parent's number comes from the
 * child's through doubled. Entries hold plain pointers to the records, which must outlive the
 * list.
 */
#include "ZQPedigree.h"

#include <deque>
#include <unordered_set>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQPersonPage.h"

namespace {

constexpr int32_t kSlotGenerations = 63;

ZQPedigree::Ancestor ancestorEntry(const ZQGedcomIndiRecord& person, std::string number, int32_t generation,
                                   uint64_t slot) {
  ZQPedigree::Ancestor entry;
  entry.number = std::move(number);
  entry.generation = generation;
  entry.slot = slot;
  entry.person = &person;
  describePerson(entry, person);
  return entry;
}

}  // namespace

std::string ZQPedigree::doubled(const std::string& number, bool plusOne) {
  std::string result(number.size(), '0');
  int carry = plusOne ? 1 : 0;
  // Works from the last digit, carrying: "57" with plusOne gives 15 (5, carry 1), then 11 (1,
  // carry 1), and the last carry goes in front: "115".
  for (size_t i = number.size(); i-- > 0;) {
    int digit = (number[i] - '0') * 2 + carry;
    result[i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  if (carry) result.insert(result.begin(), static_cast<char>('0' + carry));
  return result;
}

std::vector<ZQPedigree::Ancestor> ZQPedigree::ancestorsOf(const ZQGedcomRecordSet& set,
                                                          const ZQGedcomIndiRecord& person, int32_t generations) {
  std::vector<Ancestor> list;
  if (generations < 1) return list;
  std::unordered_set<const ZQGedcomIndiRecord*> seen;
  // Taken in the order entered, fathers before mothers, so the numbers come
  // out in increasing order and the first time a person is met is the
  // lowest number they have.
  std::deque<Ancestor> pending;
  pending.push_back(ancestorEntry(person, "1", 0, 0));
  while (!pending.empty()) {
    Ancestor entry = std::move(pending.front());
    pending.pop_front();
    entry.repeat = !seen.insert(entry.person).second;
    const bool expand = !entry.repeat && entry.generation + 1 < generations;
    if (expand) {
      const int32_t next = entry.generation + 1;
      const bool counted = next <= kSlotGenerations;
      // The mother, slot 1 of generation 1, has her parents in slots 2 and 3. Slots stay below
      // 2^63 up to generation 63; beyond it they are 0.
      const uint64_t slot = counted ? entry.slot * 2 : 0;
      if (const ZQGedcomIndiRecord* father = set.fatherOfIndi(entry.person))
        pending.push_back(ancestorEntry(*father, doubled(entry.number, false), next, slot));
      if (const ZQGedcomIndiRecord* mother = set.motherOfIndi(entry.person))
        pending.push_back(ancestorEntry(*mother, doubled(entry.number, true), next, counted ? slot + 1 : 0));
    }
    list.push_back(std::move(entry));
  }
  return list;
}
