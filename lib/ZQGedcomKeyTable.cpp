#include "ZQGedcomKeyTable.h"

#include <algorithm>
#include <vector>

#include "platform/ZQParallel.h"

namespace {

// Fewer records than this are entered on one thread.
constexpr size_t kMinimumRange = 4096;
constexpr size_t kEntryAhead = 32, kKeyAhead = 16, kPlaceAhead = 16;

}  // namespace

ZQGedcomKeyTable::ZQGedcomKeyTable() = default;

ZQGedcomKeyTable::Input ZQGedcomKeyTable::inputOf(ZQGedcomRecord* record, ZQOptTextView key, Kind kind) {
  Input in{record, nullptr, 0, 0, kind, {}};
  if (!key) return in;
  in.keyData = key->data();
  in.keySize = static_cast<uint32_t>(key->size());
  if (ZQNumberedKeys::Key parsed; ZQNumberedKeys::parse(*key, parsed)) {
    in.letters = ZQNumberedKeys::StoredLetters::of(parsed.letters);
    in.hashOrNumber = parsed.number;
  } else {
    in.hashOrNumber = Shard::hashOf(*key);
  }
  return in;
}

void ZQGedcomKeyTable::Repeats::note(uint32_t number, uint32_t first, const Entry* entries) {
  numbers.emplace_back(number, first);
  auto [firsts, isNew] = kindFirsts.try_emplace(first);
  if (isNew) {
    firsts->second.fill(kNone);
    firsts->second[static_cast<size_t>(entries[first].kind)] = first;
  }
  uint32_t& firstOfThisKind = firsts->second[static_cast<size_t>(entries[number].kind)];
  if (firstOfThisKind == kNone) firstOfThisKind = number;
}

ZQGedcomKeyTable::ZQGedcomKeyTable(std::span<const Input> records) : entries_(new Entry[records.size()]) {
  const size_t ranges = ZQParallel::rangeCount(records.size(), kMinimumRange);
  // Each range writes its records' entries and counts their numbered keys,
  // from which the arrays for them are made.
  const std::vector<ZQNumberedKeys::Counts> counts =
      ZQParallel::mapRanges(records.size(), ranges, [&](size_t, size_t begin, size_t end) {
        ZQNumberedKeys::Counts mine;
        for (size_t n = begin; n < end; ++n) {
          const Input& in = records[n];
          entries_[n] = Entry{in.record, in.hasKey() ? static_cast<uint32_t>(n) : kNone, in.kind, false};
          if (in.hasKey() && in.numbered()) mine.add(in.numberedKey());
        }
        return mine;
      });
  ZQNumberedKeys::Counts allCounts;
  for (const ZQNumberedKeys::Counts& part : counts) allCounts.add(part);
  numbered_ = ZQNumberedKeys(allCounts);

  Repeats numberedRepeats;
  size_ = enterKeys(records, ranges, numberedRepeats);
  apply(numberedRepeats);
}

size_t ZQGedcomKeyTable::enterKeys(std::span<const Input> records, size_t ranges, Repeats& numberedRepeats) {
  constexpr size_t kShards = size_t{1} << kShardBits;
  struct Hashed {
    uint32_t number;
    uint32_t hash;
  };
  // Each range files its numbered keys, and lists its other keyed records
  // by shard, in file order. A record that met another at its key's place
  // (or replaced one there) is listed as met: the first record of such a
  // key is known once all ranges are done.
  struct RangeKeys {
    std::array<std::vector<Hashed>, kShards> shards;
    std::vector<uint32_t> met;
    size_t filed = 0;
  };
  const std::vector<RangeKeys> parts =
      ZQParallel::mapRanges(records.size(), ranges, [&](size_t, size_t begin, size_t end) {
        RangeKeys mine;
        for (size_t n = begin; n < end; ++n) {
          const Input& in = records[n];
          if (!in.hasKey()) continue;
          const auto number = static_cast<uint32_t>(n);
          if (in.numbered()) {
            // The places lie scattered: those of the keys a few on are fetched meanwhile.
            if (n + kPlaceAhead < end && records[n + kPlaceAhead].numbered())
              if (const uint32_t* later = numbered_.placeOf(records[n + kPlaceAhead].numberedKey()))
                __builtin_prefetch(later);
            if (numbered_.placeOf(in.numberedKey())) {
              ++mine.filed;
              const uint32_t held = numbered_.enter(in.numberedKey(), number);
              if (held != kNone) {
                mine.met.push_back(number);
                mine.met.push_back(held);
              }
              continue;
            }
          }
          const uint32_t hash = in.numbered() ? Shard::hashOf(in.key()) : in.hashOrNumber;
          mine.shards[hash >> (32 - kShardBits)].push_back(Hashed{number, hash});
        }
        return mine;
      });

  // Each shard then takes its records range by range: in file order. A
  // record whose key an earlier one has is noted, and applied below.
  std::array<Repeats, kShards> repeats;
  const auto buildShard = [&](size_t shard) {
    size_t keys = 0;
    for (const RangeKeys& range : parts) keys += range.shards[shard].size();
    Shard& index = shards_[shard];
    if (keys == 0) return;
    index.reserve(keys);
    Repeats& found = repeats[shard];
    for (const RangeKeys& range : parts) {
      const std::vector<Hashed>& hashed = range.shards[shard];
      for (size_t i = 0; i < hashed.size(); ++i) {
        // Entering a key copies its text into its slot: the records' entries
        // a few on, and then their key texts, are fetched meanwhile
        // (prefetch), since a shard reads every sixteenth entry or so.
        if (i + kEntryAhead < hashed.size()) __builtin_prefetch(&records[hashed[i + kEntryAhead].number]);
        if (i + kKeyAhead < hashed.size()) __builtin_prefetch(records[hashed[i + kKeyAhead].number].keyData);
        const uint32_t number = hashed[i].number;
        const Input& in = records[number];
        if (index.tryAdd(in.key(), hashed[i].hash, &entries_[number])) continue;
        found.note(number, static_cast<uint32_t>(index.find(in.key(), hashed[i].hash) - entries_.get()),
                   entries_.get());
      }
    }
  };
  if (ranges > 1) {
    ZQParallel::run(kShards, buildShard);
  } else {
    for (size_t shard = 0; shard < kShards; ++shard) buildShard(shard);
  }
  size_t keys = 0;
  for (size_t shard = 0; shard < kShards; ++shard) {
    keys += shards_[shard].size();
    apply(repeats[shard]);
  }

  // Of the numbered keys that records met at, each place now holds the
  // first record: the others are repeats, taken in file order.
  std::vector<uint32_t> met;
  for (const RangeKeys& range : parts) {
    keys += range.filed;
    met.insert(met.end(), range.met.begin(), range.met.end());
  }
  std::sort(met.begin(), met.end());
  met.erase(std::unique(met.begin(), met.end()), met.end());
  for (const uint32_t number : met) {
    const uint32_t first = *numbered_.placeOf(records[number].numberedKey());
    if (first != number) numberedRepeats.note(number, first, entries_.get());
  }
  return keys - numberedRepeats.numbers.size();
}

void ZQGedcomKeyTable::apply(Repeats& repeats) {
  for (const auto& [number, first] : repeats.numbers) {
    entries_[number].keyNumber = first;
    entries_[first].shared = true;
  }
  kindFirsts_.merge(repeats.kindFirsts);
}

ZQGedcomRecord* ZQGedcomKeyTable::find(ZQTextView key) const {
  const uint32_t number = numberOf(key);
  return number == kNone ? nullptr : entries_[number].record;
}

uint32_t ZQGedcomKeyTable::numberOf(ZQTextView key) const { return numberOf(key, probeOf(key)); }

ZQGedcomKeyTable::Probe ZQGedcomKeyTable::probeOf(ZQTextView key) const {
  if (const uint32_t* place = numbered_.placeOf(key)) return Probe{place, 0};
  return Probe{nullptr, Shard::hashOf(key)};
}

uint32_t ZQGedcomKeyTable::numberOf(ZQTextView key, const Probe& probe) const {
  if (probe.place) return *probe.place;
  const Entry* entry = shardOf(probe.hash).find(key, probe.hash);
  return entry ? static_cast<uint32_t>(entry - entries_.get()) : kNone;
}

uint32_t ZQGedcomKeyTable::firstOfKind(Kind kind, uint32_t keyNumber) const {
  if (keyNumber == kNone) return kNone;
  const Entry& first = entries_[keyNumber];
  if (!first.shared) return first.kind == kind ? keyNumber : kNone;
  return kindFirsts_.at(keyNumber)[static_cast<size_t>(kind)];
}
