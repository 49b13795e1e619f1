#pragma once
// Records by key, as the record set keeps them: open addressing over one
// flat table of (key, hash, record) slots. A large file has a few hundred
// thousand keys; a heap node per entry, as std::unordered_map makes, cost
// more to build and to search than the checks that use the index.
//
// A slot holds a short key itself (inline): a search compares it without a
// second wait on memory for the key's text elsewhere, which was most of
// the time a lookup took. Longer keys are views, listed beside the slots:
// their texts must stay put as long as the index (the record set enters
// the records' own keys).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <cstring>
#include <span>
#include <vector>

#include "platform/ZQMemory.h"
#include "platform/ZQParallel.h"
#include "platform/ZQText.h"

template <typename Record>
class ZQKeyIndex {
 public:
  // Room for `count` keys without growing.
  void reserve(size_t count) {
    if (count > maxLoad(slots_.size())) rehash(tableSizeFor(count));
  }

  // The hash under which the index files a key.
  static uint32_t hashOf(ZQTextView key) { return static_cast<uint32_t>(std::hash<ZQTextView>{}(key)); }

  // Enters the record under the key unless the key is present already;
  // false when it was. `hash` is hashOf(key), for a caller that has it.
  bool tryAdd(ZQTextView key, Record* record) { return tryAdd(key, hashOf(key), record); }
  bool tryAdd(ZQTextView key, uint32_t hash, Record* record) {
    reserve(size_ + 1);
    Slot* slot = &slots_[hash & mask()];
    for (; slot->record; slot = next(slot))
      if (slot->hash == hash && holds(*slot, key)) return false;
    *slot = Slot{record, hash, kLong, {}};
    if (fitsInline(key)) {
      slot->size = static_cast<uint8_t>(key.size());
      for (size_t i = 0; i < key.size(); ++i) slot->bytes[i] = static_cast<uint8_t>(key[i]);
    } else {
      const auto place = static_cast<uint32_t>(longKeys_.size());
      longKeys_.push_back(key);
      std::memcpy(slot->bytes, &place, sizeof place);
    }
    ++size_;
    return true;
  }

  // The record entered under the key, or null.
  Record* find(ZQTextView key) const { return find(key, hashOf(key)); }
  Record* find(ZQTextView key, uint32_t hash) const {
    if (size_ == 0) return nullptr;
    for (const Slot* slot = &slots_[hash & mask()]; slot->record; slot = next(slot))
      if (slot->hash == hash && holds(*slot, key)) return slot->record;
    return nullptr;
  }
  bool contains(ZQTextView key) const { return find(key) != nullptr; }
  size_t size() const { return size_; }

  // Brings the slot of a hash towards the cache: entering many keys, the
  // caller asks for the slots of the next few while it enters this one.
  void prefetch(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask()]);
  }

 private:
  // 24 bytes. A key of at most kInlineUnits units, each below 0x100, is
  // kept in `bytes`, a unit a byte; any other key is a view in longKeys_,
  // whose place `bytes` holds.
  static constexpr size_t kInlineUnits = 11;
  static constexpr uint8_t kLong = 0xFF;
  struct Slot {
    Record* record;  // null: a free slot
    uint32_t hash;
    uint8_t size;  // of an inline key, else kLong
    uint8_t bytes[kInlineUnits];
  };
  static_assert(sizeof(Slot) == 24);

  static bool fitsInline(ZQTextView key) {
    if (key.size() > kInlineUnits) return false;
    for (const char16_t unit : key)
      if (unit >= 0x100) return false;
    return true;
  }
  // Whether the slot's key is `key`. A key that fits inline is always kept
  // inline, so a slot that keeps its key otherwise holds another key.
  bool holds(const Slot& slot, ZQTextView key) const {
    if (slot.size == kLong) {
      uint32_t place;
      std::memcpy(&place, slot.bytes, sizeof place);
      return longKeys_[place] == key;
    }
    if (slot.size != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
      if (slot.bytes[i] != key[i]) return false;
    return true;
  }

  // Tables shorter than this are cleared on one thread.
  static constexpr size_t kMinimumClearRange = 1 << 17;
  // Kept at most 70 % full, so that a search meets a free slot soon.
  static size_t maxLoad(size_t tableSize) { return tableSize / 10 * 7; }
  static size_t tableSizeFor(size_t count) {
    size_t tableSize = 16;
    while (maxLoad(tableSize) < count) tableSize *= 2;
    return tableSize;
  }
  size_t mask() const { return slots_.size() - 1; }
  Slot* next(Slot* slot) { return slot + 1 == slots_.data() + slots_.size() ? slots_.data() : slot + 1; }
  const Slot* next(const Slot* slot) const {
    return slot + 1 == slots_.data() + slots_.size() ? slots_.data() : slot + 1;
  }

  void rehash(size_t tableSize) {
    // A large table is tens of megabytes: it takes huge pages before its
    // first write, the clearing, which runs in ranges side by side so that
    // the system hands out its pages to several threads at once.
    std::unique_ptr<Slot[]> table(new Slot[tableSize]);
    ZQMemory::preferHugePages(table.get(), tableSize * sizeof(Slot));
    ZQParallel::runInRanges(tableSize, ZQParallel::rangeCount(tableSize, kMinimumClearRange),
                            [&table](size_t, size_t begin, size_t end) {
                              std::fill(table.get() + begin, table.get() + end, Slot{});
                            });
    const std::span<Slot> old = slots_;
    std::unique_ptr<Slot[]> oldTable = std::move(table_);
    table_ = std::move(table);
    slots_ = std::span<Slot>(table_.get(), tableSize);
    for (const Slot& entry : old) {
      if (!entry.record) continue;
      Slot* slot = &slots_[entry.hash & mask()];
      while (slot->record) slot = next(slot);
      *slot = entry;
    }
  }

  std::unique_ptr<Slot[]> table_;
  std::span<Slot> slots_;
  std::vector<ZQTextView> longKeys_;
  size_t size_ = 0;
};
