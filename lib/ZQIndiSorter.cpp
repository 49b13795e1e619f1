#include "ZQIndiSorter.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <numeric>
#include <string>
#include <unordered_map>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "platform/ZQCollation.h"
#include "platform/ZQParallel.h"
#include "platform/ZQParallelSort.h"

namespace {

// Fewer persons than this are keyed on one thread.
constexpr size_t kMinimumRange = 16384;

// Numbers distinct texts in the order they are first met. The texts must
// outlive the numbering.
class TextIds {
 public:
  uint32_t idOf(ZQTextView text) {
    auto [found, added] = ids_.try_emplace(text, static_cast<uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return found->second;
  }
  // idOf a text that does not last: a new one is copied into `kept` first.
  uint32_t idOfCopy(ZQTextView text, std::deque<ZQText>& kept) {
    const auto found = ids_.find(text);
    return found != ids_.end() ? found->second : idOf(kept.emplace_back(text));
  }
  const std::vector<ZQTextView>& texts() const { return texts_; }

 private:
  std::vector<ZQTextView> texts_;
  std::unordered_map<ZQTextView, uint32_t> ids_;
};

// Ranks the distinct texts of a sort: texts that the comparison finds equal
// share a rank, and ranks start at 1 so that 0 can stand for "none". Rank
// order is the comparison's order because ICU sort keys compare as the
// collator does.
std::vector<uint32_t> ranksOf(const std::vector<ZQTextView>& texts, bool collate) {
  std::vector<std::string> keys;
  if (collate) keys = ZQCollation::sortKeys(texts);
  auto less = [&](uint32_t a, uint32_t b) { return collate ? keys[a] < keys[b] : texts[a] < texts[b]; };
  std::vector<uint32_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), less);
  std::vector<uint32_t> rank(texts.size());
  uint32_t current = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || less(order[i - 1], order[i])) ++current;
    rank[order[i]] = current;
  }
  return rank;
}

constexpr uint32_t kNoYear = std::numeric_limits<uint32_t>::max();

// One person's comparison key. Text fields hold ids plus one (0: none)
// while the texts are gathered, and ranks afterwards; given names after
// the first are kept in the shared list `later`.
struct SortEntry {
  uint32_t year = 0;  // the year's rank, kNoYear without one; 0 in the name sort
  uint32_t surname = 0;
  uint32_t firstGiven = 0;
  uint32_t laterBegin = 0;
  uint32_t laterCount = 0;
  int32_t keyNumber = 0;
  ZQGedcomIndiRecord* person = nullptr;
};

// What one range of persons gathers: its own numbering of the texts it
// meets (ids local to the range) and its persons' later given names.
struct RangeKeys {
  TextIds names;
  TextIds years;
  std::vector<ZQText> yearTexts;  // the computed years, which the year ids view
  std::deque<ZQText> joinedSurnames;  // the surnames of several runs, which the name ids view
  std::vector<uint32_t> later;
};

// The entries of persons [begin, end), with ids local to `keys`. The
// years are computed first and kept put, so the views of them stay valid.
void gatherRange(const std::vector<ZQGedcomIndiRecord*>& persons, size_t begin, size_t end, bool byYear,
                 SortEntry* entries, RangeKeys& keys) {
  std::vector<uint32_t> yearOf;  // person - begin -> place in yearTexts + 1, 0 without a year
  if (byYear) {
    yearOf.assign(end - begin, 0);
    keys.yearTexts.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
      if (!persons[i]) continue;
      if (ZQOptText year = persons[i]->birthYear()) {
        keys.yearTexts.push_back(std::move(*year));
        yearOf[i - begin] = static_cast<uint32_t>(keys.yearTexts.size());
      }
    }
  }
  std::vector<ZQTextView> parts;
  ZQText joinedSurname;
  for (size_t i = begin; i < end; ++i) {
    SortEntry& entry = entries[i];
    entry.person = persons[i];
    if (!entry.person) continue;
    entry.keyNumber = entry.person->keyNumber();
    if (byYear) {
      const uint32_t year = yearOf[i - begin];
      entry.year = year ? keys.years.idOf(keys.yearTexts[year - 1]) : kNoYear;
    }
    // The name's parts as gedcomName() has them, read in place from the
    // value: a sort of every person makes and keeps no parse.
    const int32_t surnameIndex =
        ZQGedcomName::partsInPlace(entry.person->firstChildValue(u"NAME"), parts, joinedSurname);
    if (parts.empty()) continue;
    entry.laterBegin = static_cast<uint32_t>(keys.later.size());
    for (size_t p = 0; p < parts.size(); ++p) {
      const bool joined = parts[p].data() == joinedSurname.data();
      const uint32_t id = (joined ? keys.names.idOfCopy(parts[p], keys.joinedSurnames) : keys.names.idOf(parts[p])) + 1;
      if (static_cast<int32_t>(p) == surnameIndex) entry.surname = id;
      else if (!entry.firstGiven) entry.firstGiven = id;
      else keys.later.push_back(id);
    }
    entry.laterCount = static_cast<uint32_t>(keys.later.size()) - entry.laterBegin;
  }
}

// For each range, its local ids' global ids: every range's texts numbered
// again in one numbering, range by range.
std::vector<std::vector<uint32_t>> globalIds(std::vector<RangeKeys>& ranges, TextIds RangeKeys::*texts,
                                             TextIds& all) {
  std::vector<std::vector<uint32_t>> global(ranges.size());
  for (size_t r = 0; r < ranges.size(); ++r)
    for (const ZQTextView text : (ranges[r].*texts).texts()) global[r].push_back(all.idOf(text));
  return global;
}

void sortPersons(std::vector<ZQGedcomIndiRecord*>& persons, bool byYear) {
  const size_t count = persons.size();
  std::vector<SortEntry> entries(count);
  // Each range numbers its own texts side by side; the few distinct texts
  // of all ranges are then numbered once more together and ranked, and
  // each entry's ids turned into ranks, side by side again.
  const size_t rangeCount = ZQParallel::rangeCount(count, kMinimumRange);
  std::vector<RangeKeys> ranges(rangeCount);
  std::vector<size_t> bounds(rangeCount + 1);
  for (size_t r = 0; r <= rangeCount; ++r) bounds[r] = count * r / rangeCount;
  ZQParallel::run(rangeCount, [&](size_t r) {
    gatherRange(persons, bounds[r], bounds[r + 1], byYear, entries.data(), ranges[r]);
  });

  TextIds allNames;
  TextIds allYears;
  const std::vector<std::vector<uint32_t>> nameIds = globalIds(ranges, &RangeKeys::names, allNames);
  const std::vector<std::vector<uint32_t>> yearIds = globalIds(ranges, &RangeKeys::years, allYears);
  const std::vector<uint32_t> nameRanks = ranksOf(allNames.texts(), true);
  const std::vector<uint32_t> yearRanks = ranksOf(allYears.texts(), false);

  std::vector<size_t> laterPlace(rangeCount + 1, 0);
  for (size_t r = 0; r < rangeCount; ++r) laterPlace[r + 1] = laterPlace[r] + ranges[r].later.size();
  std::vector<uint32_t> later(laterPlace[rangeCount]);
  ZQParallel::run(rangeCount, [&](size_t r) {
    const std::vector<uint32_t>& names = nameIds[r];
    const auto nameRank = [&](uint32_t id) { return id ? nameRanks[names[id - 1]] : 0; };
    for (size_t i = bounds[r]; i < bounds[r + 1]; ++i) {
      SortEntry& entry = entries[i];
      entry.surname = nameRank(entry.surname);
      entry.firstGiven = nameRank(entry.firstGiven);
      entry.laterBegin += static_cast<uint32_t>(laterPlace[r]);
      if (byYear && entry.year != kNoYear) entry.year = yearRanks[yearIds[r][entry.year]];
    }
    const std::vector<uint32_t>& rangeLater = ranges[r].later;
    for (size_t i = 0; i < rangeLater.size(); ++i) later[laterPlace[r] + i] = nameRank(rangeLater[i]);
  });

  // Year, surname, given names position by position (none sorts first, so a
  // shorter list that agrees comes first), then the key number.
  ZQParallelSort::stableSort(entries, [&](const SortEntry& a, const SortEntry& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.surname != b.surname) return a.surname < b.surname;
    if (a.firstGiven != b.firstGiven) return a.firstGiven < b.firstGiven;
    const uint32_t* laterA = later.data() + a.laterBegin;
    const uint32_t* laterB = later.data() + b.laterBegin;
    if (std::lexicographical_compare(laterA, laterA + a.laterCount, laterB, laterB + b.laterCount)) return true;
    if (std::lexicographical_compare(laterB, laterB + b.laterCount, laterA, laterA + a.laterCount)) return false;
    return a.keyNumber < b.keyNumber;
  });
  ZQParallel::run(rangeCount, [&](size_t r) {
    for (size_t i = bounds[r]; i < bounds[r + 1]; ++i) persons[i] = entries[i].person;
  });
}

}  // namespace

void ZQIndiSorter::sortByName(std::vector<ZQGedcomIndiRecord*>& persons) { sortPersons(persons, false); }

void ZQIndiSorter::sortByBirthYear(std::vector<ZQGedcomIndiRecord*>& persons) { sortPersons(persons, true); }
