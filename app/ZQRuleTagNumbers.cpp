/*
 * Fills one tag number per line of the current record, remembering the rules' answers by the line
 * table's own tag numbers.
 */
#include "ZQRuleTagNumbers.h"

#include "ZQGedcomRecord.h"
#include "ZQGedcomSpecification.h"

void ZQRuleTagNumbers::assign(const ZQGedcomRecord& record) {
  const std::span<const ZQGedcomLineTable::Line> lines = record.lines();
  if (record.lineTable() != table_) {
    table_ = record.lineTable();
    // Those tag numbers mean something only within one table, so another table starts with nothing
    // looked up.
    numberOfTableTag_.clear();
  }
  numbers_.resize(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const uint32_t tableTag = lines[i].tag();
    if (tableTag >= numberOfTableTag_.size()) numberOfTableTag_.resize(tableTag + 1, kNotLookedUp);
    int32_t& number = numberOfTableTag_[tableTag];
    if (number == kNotLookedUp) number = rules_.tagNumberOf(table_->tagOf(lines[i]));
    numbers_[i] = number;
  }
}
