/*
 * Finds the row of a key in two steps: from key to person, then from the person's table cells to
 * the row. The reset decides whether the record set's index or the maps here do the first step.
 * Renumbering touches only the cells, so either way stays valid after a sort.
 */
#include "ZQPersonRowIndex.h"

#include <algorithm>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"

namespace {

int32_t rowOfPerson(const ZQGedcomIndiRecord& person) {
  const ZQIndiTableCells* cells = person.tableCells();
  return cells ? cells->row() : -1;
}

}  // namespace

void ZQPersonRowIndex::reset(const std::vector<ZQGedcomIndiRecord*>& rows, const ZQGedcomRecordSet* records,
                             bool numbered) {
  clear();
  // This comes before the early return below, so the cells get their rows in both modes.
  if (!numbered) renumber(rows);
  if (records && rows == records->indiRecords()) {
    records_ = records;
    return;
  }
  personOfKey_.reserve(rows.size());
  for (const ZQGedcomIndiRecord* person : rows) {
    const ZQOptTextView key = person->rootKey();
    // A person without a key still has a row but cannot be found here.
    if (!key || personOfKey_.tryAdd(*key, person)) continue;
    std::vector<const ZQGedcomIndiRecord*>& persons = sharedKeys_[*key];
    // The first clash also brings in the person entered earlier, so the list is complete.
    if (persons.empty()) persons.push_back(personOfKey_.find(*key));
    persons.push_back(person);
  }
}

void ZQPersonRowIndex::renumber(const std::vector<ZQGedcomIndiRecord*>& rows) {
  int32_t row = 0;
  for (ZQGedcomIndiRecord* person : rows) {
    if (ZQIndiTableCells* cells = person->tableCells()) cells->setRow(row);
    ++row;
  }
}

void ZQPersonRowIndex::clear() {
  records_ = nullptr;
  personOfKey_ = {};
  sharedKeys_.clear();
}

int32_t ZQPersonRowIndex::rowOf(ZQTextView key) const {
  if (records_) {
    const ZQGedcomIndiRecord* person = records_->indiWithKey(key);
    return person ? rowOfPerson(*person) : -1;
  }
  // Shared keys are asked first, because personOfKey_ still holds the first person of each.
  if (auto shared = sharedKeys_.find(key); shared != sharedKeys_.end()) {
    int32_t row = -1;
    // The maximum is taken at lookup, as a sort can change which person comes last: rows 0 and 2
    // give 2.
    for (const ZQGedcomIndiRecord* person : shared->second) row = std::max(row, rowOfPerson(*person));
    return row;
  }
  const ZQGedcomIndiRecord* person = personOfKey_.find(key);
  return person ? rowOfPerson(*person) : -1;
}
