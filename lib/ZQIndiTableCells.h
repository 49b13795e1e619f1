#pragma once
// The person table's values of one person, which the viewer writes for
// every person when a file opens: the record's attributes "id", "key",
// "name", "birthYear", "birthPlace", "deathYear", "deathPlace", "father",
// "fatherRoot", "mother" and "motherRoot", kept as an array of fields
// rather than as map entries. A row then costs one allocation instead of
// one per value and key, and a cell is read without hashing its key.
//
// "fatherRoot" and "motherRoot" are the root nodes of the parents' records;
// given the records (setParents), a root is taken, and the parent's tree
// built, only when one of them is first asked for. Rows are written on
// several threads at once, each its own, so nothing here is shared.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include "ZQAttributes.h"
#include "platform/ZQText.h"

class ZQGedcomIndiRecord;

class ZQIndiTableCells {
 public:
  enum Cell { Id, Key, Name, BirthYear, BirthPlace, DeathYear, DeathPlace, FatherRoot, Father, MotherRoot, Mother, Count };

  // The cell stored under an attribute key, or none for any other key.
  static std::optional<Cell> cellOfKey(ZQTextView key);

  // The value, or null when none was set.
  const ZQAttributeValue* value(Cell cell) const;
  // The text in a cell, or null for the nothing marker or no value.
  const ZQText* text(Cell cell) const;
  void set(Cell cell, ZQAttributeValue value);
  // The row the table shows the person in (the table's own number, not an
  // attribute), or -1.
  int32_t row() const { return row_; }
  void setRow(int32_t row) { row_ = row; }

  // The parents, either of them null: the nothing marker stands then. Once
  // per set of cells: a new table makes new cells.
  void setParents(const ZQGedcomIndiRecord* father, const ZQGedcomIndiRecord* mother);

 private:
  void takeParentRoots() const;

  mutable std::array<ZQAttributeValue, Count> values_;
  uint32_t present_ = 0;  // one bit per cell
  int32_t row_ = -1;
  const ZQGedcomIndiRecord* father_ = nullptr;
  const ZQGedcomIndiRecord* mother_ = nullptr;
  bool rootsFromParents_ = false;
  mutable std::once_flag rootsTaken_;
};
