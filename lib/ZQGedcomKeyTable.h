#pragma once
// The records of a set by number (their place in file order) and by key.
// Each record has its kind and the number of the first record with its key
// (its key number); a key finds that first record. The first person, family
// and source of a key are found from the key number too, so one table
// serves all four lookups: when no other record shares a key, the first
// record of the key is the first of its own kind and there is none of any
// other kind.
//
// Filled in file order by one thread, then only read.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "ZQKeyIndex.h"
#include "platform/ZQText.h"

class ZQGedcomRecord;

class ZQGedcomKeyTable {
 public:
  // Found from the tag and the record's class: a record of tag INDI is a ZQGedcomIndiRecord.
  enum class Kind : uint8_t { Other, Indi, Fam, Sour };
  // No record, no key.
  static constexpr uint32_t kNone = UINT32_MAX;

  // Room for `count` records, numbered 0 .. count - 1.
  explicit ZQGedcomKeyTable(size_t count = 0);

  // Enters record `number` (all numbers once, in increasing order) with its
  // key, which must stay put as long as the table; `hash` is
  // ZQKeyIndex::hashOf(key). False when an earlier record has the key.
  bool add(uint32_t number, ZQGedcomRecord* record, ZQTextView key, uint32_t hash, Kind kind);
  // The same for a record without a key.
  void addWithoutKey(uint32_t number, ZQGedcomRecord* record, Kind kind);

  // The first record with the key, or null.
  ZQGedcomRecord* find(ZQTextView key) const;
  bool contains(ZQTextView key) const { return find(key) != nullptr; }
  // How many keys.
  size_t size() const { return index_.size(); }
  // The key number of a key: the number of its first record, or kNone.
  uint32_t numberOf(ZQTextView key) const;
  uint32_t numberOf(ZQTextView key, uint32_t hash) const;

  ZQGedcomRecord* record(uint32_t number) const { return number == kNone ? nullptr : entries_[number].record; }
  Kind kindOf(uint32_t number) const { return number == kNone ? Kind::Other : entries_[number].kind; }
  // The key number of a record's key; kNone without a key.
  uint32_t keyNumberOf(uint32_t number) const { return entries_[number].keyNumber; }
  // The number of the first record of `kind` whose key has this key number, or kNone.
  uint32_t firstOfKind(Kind kind, uint32_t keyNumber) const;

  // See ZQKeyIndex: the slot of a hash, then the key in it.
  void prefetch(uint32_t hash) const { index_.prefetch(hash); }
  void prefetchKey(uint32_t hash) const { index_.prefetchKey(hash); }

 private:
  struct Entry {
    ZQGedcomRecord* record = nullptr;
    uint32_t keyNumber = kNone;
    Kind kind = Kind::Other;
    bool shared = false;  // a later record has the same key (only set on a key's first record)
  };
  // The first record of each kind, for the keys that more than one record has.
  using KindFirsts = std::array<uint32_t, 4>;

  std::unique_ptr<Entry[]> entries_;
  // The index files each key's first entry; an entry's number is its place in entries_.
  ZQKeyIndex<const Entry> index_;
  std::unordered_map<uint32_t, KindFirsts> kindFirsts_;
};
