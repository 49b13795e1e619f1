#include "ZQGedcomKeyTable.h"

#include <vector>

#include "platform/ZQParallel.h"

namespace {

// Fewer records than this are entered on one thread.
constexpr size_t kMinimumRange = 4096;
constexpr size_t kEntryAhead = 32, kKeyAhead = 16;

}  // namespace

ZQGedcomKeyTable::ZQGedcomKeyTable() = default;

ZQGedcomKeyTable::ZQGedcomKeyTable(std::span<const Input> records) : entries_(new Entry[records.size()]) {
  constexpr size_t kShards = size_t{1} << kShardBits;
  using Buckets = std::array<std::vector<uint32_t>, kShards>;
  // Each range of records lists its keyed records by shard, in file order.
  const size_t ranges = ZQParallel::rangeCount(records.size(), kMinimumRange);
  const std::vector<Buckets> buckets =
      ZQParallel::mapRanges(records.size(), ranges, [&](size_t, size_t begin, size_t end) {
        Buckets mine;
        for (size_t n = begin; n < end; ++n) {
          const Input& in = records[n];
          const auto number = static_cast<uint32_t>(n);
          entries_[n] = Entry{in.record, in.hasKey() ? number : kNone, in.kind, false};
          if (in.hasKey()) mine[in.hash >> (32 - kShardBits)].push_back(number);
        }
        return mine;
      });

  // Each shard then takes its records range by range: in file order. A
  // record whose key an earlier one has is noted, and applied below.
  struct Repeats {
    std::vector<std::pair<uint32_t, uint32_t>> numbers;  // (record, the key's first record)
    std::unordered_map<uint32_t, KindFirsts> kindFirsts;
  };
  std::array<Repeats, kShards> repeats;
  const auto buildShard = [&](size_t shard) {
    size_t keys = 0;
    for (const Buckets& range : buckets) keys += range[shard].size();
    Shard& index = shards_[shard];
    index.reserve(keys);
    Repeats& found = repeats[shard];
    for (const Buckets& range : buckets) {
      const std::vector<uint32_t>& numbers = range[shard];
      for (size_t i = 0; i < numbers.size(); ++i) {
        // Entering a key copies its text into its slot: the records' entries
        // a few on, and then their key texts, are fetched meanwhile
        // (prefetch), since a shard reads every sixteenth entry or so.
        if (i + kEntryAhead < numbers.size()) __builtin_prefetch(&records[numbers[i + kEntryAhead]]);
        if (i + kKeyAhead < numbers.size()) __builtin_prefetch(records[numbers[i + kKeyAhead]].keyData);
        const uint32_t number = numbers[i];
        const Input& in = records[number];
        if (index.tryAdd(in.key(), in.hash, &entries_[number])) continue;
        const auto first = static_cast<uint32_t>(index.find(in.key(), in.hash) - entries_.get());
        found.numbers.emplace_back(number, first);
        auto [firsts, isNew] = found.kindFirsts.try_emplace(first);
        if (isNew) {
          firsts->second.fill(kNone);
          firsts->second[static_cast<size_t>(entries_[first].kind)] = first;
        }
        uint32_t& firstOfThisKind = firsts->second[static_cast<size_t>(in.kind)];
        if (firstOfThisKind == kNone) firstOfThisKind = number;
      }
    }
  };
  if (ranges > 1) {
    ZQParallel::run(kShards, buildShard);
  } else {
    for (size_t shard = 0; shard < kShards; ++shard) buildShard(shard);
  }
  for (size_t shard = 0; shard < kShards; ++shard) {
    size_ += shards_[shard].size();
    for (const auto& [number, first] : repeats[shard].numbers) {
      entries_[number].keyNumber = first;
      entries_[first].shared = true;
    }
    kindFirsts_.merge(repeats[shard].kindFirsts);
  }
}

ZQGedcomRecord* ZQGedcomKeyTable::find(ZQTextView key) const {
  const uint32_t number = numberOf(key);
  return number == kNone ? nullptr : entries_[number].record;
}

uint32_t ZQGedcomKeyTable::numberOf(ZQTextView key) const { return numberOf(key, Shard::hashOf(key)); }

uint32_t ZQGedcomKeyTable::numberOf(ZQTextView key, uint32_t hash) const {
  const Entry* entry = shardOf(hash).find(key, hash);
  return entry ? static_cast<uint32_t>(entry - entries_.get()) : kNone;
}

uint32_t ZQGedcomKeyTable::firstOfKind(Kind kind, uint32_t keyNumber) const {
  if (keyNumber == kNone) return kNone;
  const Entry& first = entries_[keyNumber];
  if (!first.shared) return first.kind == kind ? keyNumber : kNone;
  return kindFirsts_.at(keyNumber)[static_cast<size_t>(kind)];
}
