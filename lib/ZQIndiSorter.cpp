#include "ZQIndiSorter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <unordered_map>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "platform/ZQCollation.h"

namespace {

// Numbers the distinct texts of one sort, then ranks them: texts that the
// comparison finds equal share a rank, and ranks start at 1 so that 0 can
// stand for "none". Rank order is the comparison's order because ICU sort
// keys compare as the collator does.
class TextRanks {
 public:
  explicit TextRanks(bool collate) : collate_(collate) {}

  // The texts must outlive the ranking.
  uint32_t idOf(ZQTextView text) {
    auto [found, added] = ids_.try_emplace(text, static_cast<uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return found->second;
  }

  std::vector<uint32_t> ranks() const {
    std::vector<std::string> keys;
    if (collate_) keys = ZQCollation::sortKeys(texts_);
    auto less = [&](uint32_t a, uint32_t b) { return collate_ ? keys[a] < keys[b] : texts_[a] < texts_[b]; };
    std::vector<uint32_t> order(texts_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), less);
    std::vector<uint32_t> rank(texts_.size());
    uint32_t current = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      if (i == 0 || less(order[i - 1], order[i])) ++current;
      rank[order[i]] = current;
    }
    return rank;
  }

 private:
  bool collate_;
  std::vector<ZQTextView> texts_;
  std::unordered_map<ZQTextView, uint32_t> ids_;
};

constexpr uint32_t kNoYear = std::numeric_limits<uint32_t>::max();

// One person's comparison key. Text fields hold ids while the texts are
// gathered and ranks afterwards; given names after the first are kept in
// the shared list `later`.
struct SortEntry {
  uint32_t year = 0;  // the year's rank, kNoYear without one; 0 in the name sort
  uint32_t surname = 0;
  uint32_t firstGiven = 0;
  uint32_t laterBegin = 0;
  uint32_t laterCount = 0;
  int32_t keyNumber = 0;
  ZQGedcomIndiRecord* person = nullptr;
};

void sortPersons(std::vector<ZQGedcomIndiRecord*>& persons, bool byYear) {
  TextRanks names(true);
  TextRanks years(false);
  // The years are computed here, so they must stay alive for the views.
  std::vector<ZQText> yearTexts;
  std::vector<SortEntry> entries(persons.size());
  std::vector<uint32_t> later;
  std::vector<size_t> yearOf;  // entry -> position in yearTexts

  if (byYear) {
    yearTexts.reserve(persons.size());
    yearOf.assign(persons.size(), SIZE_MAX);
    for (size_t i = 0; i < persons.size(); ++i) {
      if (!persons[i]) continue;
      if (ZQOptText year = persons[i]->birthYear()) {
        yearOf[i] = yearTexts.size();
        yearTexts.push_back(std::move(*year));
      }
    }
  }

  for (size_t i = 0; i < persons.size(); ++i) {
    SortEntry& entry = entries[i];
    entry.person = persons[i];
    if (!entry.person) continue;
    entry.keyNumber = entry.person->keyNumber();
    if (byYear) entry.year = yearOf[i] == SIZE_MAX ? kNoYear : years.idOf(yearTexts[yearOf[i]]);
    const ZQGedcomName* name = entry.person->gedcomName();
    const std::vector<ZQText>* parts = name ? name->parts() : nullptr;
    if (!parts) continue;
    // Ids are stored plus one, so 0 keeps meaning "none" until ranks replace them.
    entry.laterBegin = static_cast<uint32_t>(later.size());
    for (size_t p = 0; p < parts->size(); ++p) {
      uint32_t id = names.idOf((*parts)[p]) + 1;
      if (static_cast<int32_t>(p) == name->surnameIndex()) entry.surname = id;
      else if (!entry.firstGiven) entry.firstGiven = id;
      else later.push_back(id);
    }
    entry.laterCount = static_cast<uint32_t>(later.size()) - entry.laterBegin;
  }

  const std::vector<uint32_t> nameRanks = names.ranks();
  const std::vector<uint32_t> yearRanks = years.ranks();
  auto nameRank = [&](uint32_t id) { return id ? nameRanks[id - 1] : 0; };
  for (SortEntry& entry : entries) {
    entry.surname = nameRank(entry.surname);
    entry.firstGiven = nameRank(entry.firstGiven);
    if (byYear && entry.year != kNoYear) entry.year = yearRanks[entry.year];
  }
  for (uint32_t& id : later) id = nameRank(id);

  // Year, surname, given names position by position (none sorts first, so a
  // shorter list that agrees comes first), then the key number.
  std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.surname != b.surname) return a.surname < b.surname;
    if (a.firstGiven != b.firstGiven) return a.firstGiven < b.firstGiven;
    const uint32_t* laterA = later.data() + a.laterBegin;
    const uint32_t* laterB = later.data() + b.laterBegin;
    if (std::lexicographical_compare(laterA, laterA + a.laterCount, laterB, laterB + b.laterCount)) return true;
    if (std::lexicographical_compare(laterB, laterB + b.laterCount, laterA, laterA + a.laterCount)) return false;
    return a.keyNumber < b.keyNumber;
  });
  for (size_t i = 0; i < entries.size(); ++i) persons[i] = entries[i].person;
}

}  // namespace

void ZQIndiSorter::sortByName(std::vector<ZQGedcomIndiRecord*>& persons) { sortPersons(persons, false); }

void ZQIndiSorter::sortByBirthYear(std::vector<ZQGedcomIndiRecord*>& persons) { sortPersons(persons, true); }
