#pragma once
// The table's row of each person key, for the search and the navigation.
// A key finds its person, and the person's table cells hold its row; a
// sort only gives each row's person its new row number, so a header click
// hashes no key. When the rows are the record set's persons, as they are
// for every opened file, the set's own key index finds them (each key once
// there); for any other list the keys are entered once, when the rows are
// made. Where persons share a key, the key's row is the last of their rows,
// as entering every row in order would leave it.
//
// The index holds views of the persons' keys: clear it before the records go.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ZQKeyIndex.h"
#include "platform/ZQText.h"

class ZQGedcomIndiRecord;
class ZQGedcomRecordSet;

class ZQPersonRowIndex {
 public:
  // Enters the rows' keys (unless they are the persons of `records`) and
  // numbers the rows, unless they are `numbered` already (their cells hold
  // their rows); every row's person has its table cells.
  void reset(const std::vector<ZQGedcomIndiRecord*>& rows, const ZQGedcomRecordSet* records, bool numbered = false);
  // Numbers the rows again: the same persons in a new order.
  static void renumber(const std::vector<ZQGedcomIndiRecord*>& rows);
  void clear();

  // The row of the key, or -1.
  int32_t rowOf(ZQTextView key) const;

 private:
  const ZQGedcomRecordSet* records_ = nullptr;  // the rows are its persons
  ZQKeyIndex<const ZQGedcomIndiRecord> personOfKey_;  // otherwise: the first person of each key
  // Keys of more than one row (rare): every person entered under them.
  std::unordered_map<ZQTextView, std::vector<const ZQGedcomIndiRecord*>> sharedKeys_;
};
