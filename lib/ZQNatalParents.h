#pragma once
// The father and mother of a loaded person exactly as fatherOfIndi and
// motherOfIndi find them (the person's first level-1 FAMC line, then that
// family's first level-1 HUSB and WIFE lines), read through the link
// table's key numbers instead of looking the values up by text. Only a
// value that is not a cross-reference, which the table did not resolve, is
// looked up by its text. Safe to call from several threads at once.

#include <cstdint>

class ZQGedcomIndiRecord;
class ZQGedcomRecordSet;

class ZQNatalParents {
 public:
  struct Parents {
    ZQGedcomIndiRecord* father = nullptr;
    ZQGedcomIndiRecord* mother = nullptr;
  };

  // `person`: the person's record number, as ZQGedcomRecordSet::indiNumbers() gives it.
  static Parents of(const ZQGedcomRecordSet& set, uint32_t person);
};
