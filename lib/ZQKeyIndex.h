#pragma once
// Records by key, as the record set keeps them: open addressing over one
// flat table of (key, hash, record) slots. A large file has a few hundred
// thousand keys; a heap node per entry, as std::unordered_map makes, cost
// more to build and to search than the checks that use the index.
//
// The index holds views of the keys: each key text must stay put as long
// as the index (the record set enters the records' own keys).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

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
      if (slot->hash == hash && slot->key() == key) return false;
    *slot = Slot{key.data(), static_cast<uint32_t>(key.size()), hash, record};
    ++size_;
    return true;
  }

  // The record entered under the key, or null.
  Record* find(ZQTextView key) const { return find(key, hashOf(key)); }
  Record* find(ZQTextView key, uint32_t hash) const {
    if (size_ == 0) return nullptr;
    for (const Slot* slot = &slots_[hash & mask()]; slot->record; slot = next(slot))
      if (slot->hash == hash && slot->key() == key) return slot->record;
    return nullptr;
  }
  bool contains(ZQTextView key) const { return find(key) != nullptr; }
  size_t size() const { return size_; }

  // Brings the slot of a hash towards the cache: entering many keys, the
  // caller asks for the slots of the next few while it enters this one.
  void prefetch(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask()]);
  }
  // The second step, once the slot is near: brings the key text it holds,
  // which a search compares, towards the cache.
  void prefetchKey(uint32_t hash) const {
    if (slots_.empty()) return;
    const Slot& slot = slots_[hash & mask()];
    if (slot.record) __builtin_prefetch(slot.keyData);
  }

 private:
  struct Slot {
    const char16_t* keyData;
    uint32_t keySize;
    uint32_t hash;
    Record* record;  // null: a free slot
    ZQTextView key() const { return ZQTextView(keyData, keySize); }
  };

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
                              std::fill(table.get() + begin, table.get() + end, Slot{nullptr, 0, 0, nullptr});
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
  size_t size_ = 0;
};
