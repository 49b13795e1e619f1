/*
 * Walks down from a person one generation at a time: the children met for the first time in one
 * round become the parents of the next. Entries are only ever appended, so the indexes kept as
 * parents stay valid.
 */
#include "ZQDescendants.h"

#include <unordered_set>

#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQPersonPage.h"

namespace {

ZQDescendants::Descendant entryOf(const ZQGedcomIndiRecord& person, int32_t generation, int32_t parent) {
  ZQDescendants::Descendant entry;
  entry.generation = generation;
  entry.parent = parent;
  describePerson(entry, person);
  return entry;
}

}  // namespace

ZQDescendants ZQDescendants::of(const ZQGedcomRecordSet& set, const ZQGedcomIndiRecord& person, int32_t generations) {
  ZQDescendants result;
  std::unordered_set<const ZQGedcomIndiRecord*> seen{&person};
  // The persons whose children come next, with their entries (-1: the person).
  std::vector<std::pair<const ZQGedcomIndiRecord*, int32_t>> parents{{&person, -1}};
  // Capped at 2 whatever the caller asks; 0 or less gives an empty list.
  for (int32_t generation = 1; generation <= generations && generation <= 2; ++generation) {
    std::vector<std::pair<const ZQGedcomIndiRecord*, int32_t>> next;
    for (const auto& [parent, parentEntry] : parents) {
      std::unordered_set<const ZQGedcomIndiRecord*> listedHere;
      for (const ZQGedcomFamRecord* family : set.spousalFamiliesOfIndi(parent)) {
        for (const ZQGedcomIndiRecord* child : set.childrenOfFam(family)) {
          if (!listedHere.insert(child).second) continue;
          // Tested only when a further child turns up, so exactly 400 entries leave `truncated`
          // false and the 401st sets it.
          if (result.entries.size() == kMaxEntries) {
            result.truncated = true;
            return result;
          }
          Descendant entry = entryOf(*child, generation, parentEntry);
          entry.repeat = !seen.insert(child).second;
          // The size is the index this entry is about to take, so this must run before the
          // push_back below.
          if (!entry.repeat) next.emplace_back(child, static_cast<int32_t>(result.entries.size()));
          result.entries.push_back(std::move(entry));
        }
      }
    }
    parents = std::move(next);
  }
  return result;
}
