#pragma once
// The records of a set by number (their place in file order) and by key.
// Each record has its kind and the number of the first record with its key
// (its key number); a key finds that first record. The first person, family
// and source of a key are found from the key number too, so one table
// serves all four lookups: when no other record shares a key, the first
// record of the key is the first of its own kind and there is none of any
// other kind.
//
// Keys that a program numbered ("@I12@") are filed by their number
// (ZQNumberedKeys). The other keys are kept in shards by their hash, each
// shard a ZQKeyIndex of its own: a shard takes its keys in file order, so
// the first record of a key wins as in one pass, and the shards are built
// side by side.
//
// Built once, then only read.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZQKeyIndex.h"
#include "ZQNumberedKeys.h"
#include "platform/ZQText.h"

class ZQGedcomRecord;

class ZQGedcomKeyTable {
 public:
  // Found from the tag and the record's class: a record of tag INDI is a ZQGedcomIndiRecord.
  enum class Kind : uint8_t { Other, Indi, Fam, Sour };
  // No record, no key.
  static constexpr uint32_t kNone = UINT32_MAX;

  // What the table needs of a record (see inputOf).
  struct Input {
    ZQGedcomRecord* record;
    const char16_t* keyData;  // null: the record has no key; the key must stay put as long as the table
    uint32_t keySize;
    uint32_t hashOrNumber;  // ZQKeyIndex::hashOf(key), or a numbered key's number
    Kind kind;
    ZQNumberedKeys::StoredLetters letters;  // a numbered key's letters

    bool hasKey() const { return keyData != nullptr; }
    ZQTextView key() const { return ZQTextView(keyData, keySize); }
    bool numbered() const { return letters.numbered(); }
    ZQNumberedKeys::Key numberedKey() const { return {letters.letters(), hashOrNumber}; }
  };
  // A record's input: the key, when there is one, is read here.
  static Input inputOf(ZQGedcomRecord* record, ZQOptTextView key, Kind kind);

  ZQGedcomKeyTable();
  // The records in file order, numbered from 0.
  explicit ZQGedcomKeyTable(std::span<const Input> records);

  // The first record with the key, or null.
  ZQGedcomRecord* find(ZQTextView key) const;
  bool contains(ZQTextView key) const { return find(key) != nullptr; }
  // How many keys.
  size_t size() const { return size_; }
  // The key number of a key: the number of its first record, or kNone.
  uint32_t numberOf(ZQTextView key) const;
  // Where a key is looked for, worked out ahead: a caller looking up many
  // keys fetches the places of the next few (prefetch) while it looks up one.
  struct Probe {
    const uint32_t* place;  // a numbered key's place, else null
    uint32_t hash;          // ZQKeyIndex::hashOf(key) when place is null
  };
  Probe probeOf(ZQTextView key) const;
  uint32_t numberOf(ZQTextView key, const Probe& probe) const;

  ZQGedcomRecord* record(uint32_t number) const { return number == kNone ? nullptr : entries_[number].record; }
  Kind kindOf(uint32_t number) const { return number == kNone ? Kind::Other : entries_[number].kind; }
  // The key number of a record's key; kNone without a key.
  uint32_t keyNumberOf(uint32_t number) const { return entries_[number].keyNumber; }
  // The number of the first record of `kind` whose key has this key number, or kNone.
  uint32_t firstOfKind(Kind kind, uint32_t keyNumber) const;

  // Brings a record's entry towards the cache.
  void prefetchEntry(uint32_t number) const { __builtin_prefetch(&entries_[number]); }
  // Brings the probe's place towards the cache.
  void prefetch(const Probe& probe) const {
    if (probe.place)
      __builtin_prefetch(probe.place);
    else
      shardOf(probe.hash).prefetch(probe.hash);
  }

 private:
  struct Entry {
    ZQGedcomRecord* record;
    uint32_t keyNumber;
    Kind kind;
    bool shared;  // a later record has the same key (only set on a key's first record)
  };
  // The first record of each kind, for the keys that more than one record has.
  using KindFirsts = std::array<uint32_t, 4>;
  static constexpr int kShardBits = 4;
  using Shard = ZQKeyIndex<const Entry>;  // an entry's number is its place in entries_

  const Shard& shardOf(uint32_t hash) const { return shards_[hash >> (32 - kShardBits)]; }

  // The records with a key that an earlier record has: (record, the key's
  // first record), in file order, and the first record of each kind of
  // the keys they share.
  struct Repeats {
    std::vector<std::pair<uint32_t, uint32_t>> numbers;
    std::unordered_map<uint32_t, KindFirsts> kindFirsts;

    void note(uint32_t number, uint32_t first, const Entry* entries);
  };
  // Enters the keys: the numbered ones' repeats are left in `numberedRepeats`
  // (those of the others are applied). Gives how many keys.
  size_t enterKeys(std::span<const Input> records, size_t ranges, Repeats& numberedRepeats);
  void apply(Repeats& repeats);

  std::unique_ptr<Entry[]> entries_;
  ZQNumberedKeys numbered_;
  std::array<Shard, size_t{1} << kShardBits> shards_;
  size_t size_ = 0;
  std::unordered_map<uint32_t, KindFirsts> kindFirsts_;
};
