#pragma once
// The rules' number of the tag of each of a record's lines
// (ZQGedcomSpecification::tagNumberOf, -1 for a tag the rules do not name),
// for one record after another. Tags repeat all through a file, so each
// distinct tag of a line table is looked up once, not once per line.

#include <cstdint>
#include <vector>

class ZQGedcomLineTable;
class ZQGedcomRecord;
class ZQGedcomSpecification;

class ZQRuleTagNumbers {
 public:
  explicit ZQRuleTagNumbers(const ZQGedcomSpecification& rules) : rules_(rules) {}

  // numbers() becomes the record's lines' tag numbers, in the order of its lines().
  void assign(const ZQGedcomRecord& record);
  const std::vector<int32_t>& numbers() const { return numbers_; }

 private:
  static constexpr int32_t kNotLookedUp = -2;
  const ZQGedcomSpecification& rules_;
  const ZQGedcomLineTable* table_ = nullptr;
  std::vector<int32_t> numberOfTableTag_;  // by the table's tag number
  std::vector<int32_t> numbers_;
};
