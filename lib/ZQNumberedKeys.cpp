#include "ZQNumberedKeys.h"

#include <algorithm>

#include "platform/ZQMemory.h"
#include "platform/ZQParallel.h"

namespace {

constexpr size_t kMostDigits = 9;  // below 10^9: a number fits 32 bits
// An array is at most this many times longer than the keys it files, and
// a few places more for a small file.
constexpr size_t kMostPlacesPerKey = 8;
constexpr size_t kSparePlaces = 1024;
// Arrays shorter than this are cleared on one thread.
constexpr size_t kMinimumClearRange = 1 << 18;

bool isLetter(char16_t unit) { return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'); }
bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

bool ZQNumberedKeys::parse(ZQTextView key, Key& parsed) {
  const size_t size = key.size();
  if (size < 3 || size > 2 + kMostLetters + kMostDigits || key.front() != u'@' || key.back() != u'@') return false;
  const size_t end = size - 1;
  // Gathered in a word, and stored once.
  uint64_t letters = 0;
  size_t i = 1;
  for (; i < end && isLetter(key[i]); ++i) {
    if (i > kMostLetters) return false;
    letters |= uint64_t{static_cast<uint8_t>(key[i])} << (8 * (i - 1));
  }
  letters |= uint64_t{i - 1} << (8 * kMostLetters);
  const size_t digits = end - i;
  if (digits == 0 || digits > kMostDigits || (key[i] == u'0' && digits > 1)) return false;
  uint32_t number = 0;
  for (; i < end; ++i) {
    if (!isDigit(key[i])) return false;
    number = number * 10 + static_cast<uint32_t>(key[i] - u'0');
  }
  parsed.letters = letters;
  parsed.number = number;
  return true;
}

void ZQNumberedKeys::Counts::add(const Key& key) {
  for (Count& count : counts_) {
    if (count.letters == key.letters) {
      ++count.keys;
      count.largest = std::max(count.largest, key.number);
      return;
    }
  }
  if (counts_.size() < kMostPrefixes) counts_.push_back(Count{key.letters, 1, key.number});
}

void ZQNumberedKeys::Counts::add(const Counts& other) {
  for (const Count& theirs : other.counts_) {
    const auto mine = std::find_if(counts_.begin(), counts_.end(),
                                   [&theirs](const Count& count) { return count.letters == theirs.letters; });
    if (mine != counts_.end()) {
      mine->keys += theirs.keys;
      mine->largest = std::max(mine->largest, theirs.largest);
    } else if (counts_.size() < kMostPrefixes) {
      counts_.push_back(theirs);
    }
  }
}

ZQNumberedKeys::ZQNumberedKeys(const Counts& counts) {
  for (const Counts::Count& count : counts.counts_) {
    Prefix prefix;
    prefix.letters = count.letters;
    prefix.size = std::min(size_t{count.largest} + 1, count.keys * kMostPlacesPerKey + kSparePlaces);
    // Left unwritten here: the ranges below clear it, so that a large
    // array's pages are first touched side by side.
    prefix.places.reset(new uint32_t[prefix.size]);
    uint32_t* places = prefix.places.get();
    ZQMemory::preferHugePages(places, prefix.size * sizeof(uint32_t));
    ZQParallel::runInRanges(prefix.size, ZQParallel::rangeCount(prefix.size, kMinimumClearRange),
                            [places](size_t, size_t begin, size_t end) {
                              std::fill(places + begin, places + end, kNone);
                            });
    prefixes_.push_back(std::move(prefix));
  }
}

const uint32_t* ZQNumberedKeys::placeOf(const Key& key) const {
  for (const Prefix& prefix : prefixes_)
    if (prefix.letters == key.letters) return key.number < prefix.size ? &prefix.places[key.number] : nullptr;
  return nullptr;
}

const uint32_t* ZQNumberedKeys::placeOf(ZQTextView key) const {
  if (prefixes_.empty()) return nullptr;
  Key parsed;
  return parse(key, parsed) ? placeOf(parsed) : nullptr;
}

uint32_t ZQNumberedKeys::enter(const Key& key, uint32_t record) {
  // The place is this object's own memory, written only here.
  std::atomic_ref<uint32_t> place(*const_cast<uint32_t*>(placeOf(key)));
  uint32_t held = place.load(std::memory_order_relaxed);
  while (held > record && !place.compare_exchange_weak(held, record, std::memory_order_relaxed)) {
  }
  return held;
}
