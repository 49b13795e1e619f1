#include "ZQGedcomKeyTable.h"

ZQGedcomKeyTable::ZQGedcomKeyTable(size_t count) : entries_(new Entry[count]) {
  index_.reserve(count);
}

bool ZQGedcomKeyTable::add(uint32_t number, ZQGedcomRecord* record, ZQTextView key, uint32_t hash, Kind kind) {
  Entry& entry = entries_[number];
  entry.record = record;
  entry.kind = kind;
  if (index_.tryAdd(key, hash, &entry)) {
    entry.keyNumber = number;
    return true;
  }
  const uint32_t first = numberOf(key, hash);
  entry.keyNumber = first;
  Entry& firstEntry = entries_[first];
  // Only a key that several records have needs its kinds' firsts apart.
  if (!firstEntry.shared) {
    firstEntry.shared = true;
    KindFirsts firsts;
    firsts.fill(kNone);
    firsts[static_cast<size_t>(firstEntry.kind)] = first;
    kindFirsts_.emplace(first, firsts);
  }
  uint32_t& firstOfThisKind = kindFirsts_[first][static_cast<size_t>(kind)];
  if (firstOfThisKind == kNone) firstOfThisKind = number;
  return false;
}

void ZQGedcomKeyTable::addWithoutKey(uint32_t number, ZQGedcomRecord* record, Kind kind) {
  entries_[number] = Entry{record, kNone, kind, false};
}

ZQGedcomRecord* ZQGedcomKeyTable::find(ZQTextView key) const {
  const Entry* entry = index_.find(key);
  return entry ? entry->record : nullptr;
}

uint32_t ZQGedcomKeyTable::numberOf(ZQTextView key) const { return numberOf(key, decltype(index_)::hashOf(key)); }

uint32_t ZQGedcomKeyTable::numberOf(ZQTextView key, uint32_t hash) const {
  const Entry* entry = index_.find(key, hash);
  return entry ? static_cast<uint32_t>(entry - entries_.get()) : kNone;
}

uint32_t ZQGedcomKeyTable::firstOfKind(Kind kind, uint32_t keyNumber) const {
  if (keyNumber == kNone) return kNone;
  const Entry& first = entries_[keyNumber];
  if (!first.shared) return first.kind == kind ? keyNumber : kNone;
  return kindFirsts_.at(keyNumber)[static_cast<size_t>(kind)];
}
