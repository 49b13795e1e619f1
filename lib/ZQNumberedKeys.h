#pragma once
// The keys of the record set that programs number, "@I1@", "@F27@": a few
// letters and a number between at-signs. A large file has hundreds of
// thousands of them, and hashing each one and then waiting on memory for
// its slot in a table of tens of megabytes was most of the time the key
// table took to build and to search. Such a key is filed instead by its
// number, in an array of its letters: looking it up reads the few units of
// the key and one place in an array a few times smaller than the slots.
//
// Only one spelling of a number is filed ("@I7@", never "@I07@"), so a key
// and its (letters, number) name each other and no key text is compared.
// A prefix gets an array when its keys fill at least an eighth of it, so
// it takes at most the memory the same keys would in the hash slots; a
// number past that bound, the letters of a ninth prefix, and every other
// key stay with the caller's hash table. Which keys are filed here is
// decided once, from all the keys, before any is entered.
//
// Entering runs side by side: each number's place keeps the smallest record
// number entered there (compare-and-swap), which is the one a single pass
// in file order would have kept.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/ZQText.h"

class ZQNumberedKeys {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr size_t kMostLetters = 6;
  static constexpr uint8_t kNotNumbered = 0xFF;

  // A key's letters as one word: the letters a byte each, from the low
  // byte up, and their count in byte kMostLetters.
  using Letters = uint64_t;
  struct Key {
    Letters letters = 0;
    uint32_t number = 0;
  };
  // The same in 7 bytes, where a word would not fit (a record's input,
  // ZQGedcomKeyTable::Input): the count kNotNumbered marks no numbered key.
  struct StoredLetters {
    std::array<uint8_t, kMostLetters + 1> bytes{0, 0, 0, 0, 0, 0, kNotNumbered};

    bool numbered() const { return bytes[kMostLetters] != kNotNumbered; }
    Letters letters() const {
      Letters letters = 0;
      std::memcpy(&letters, bytes.data(), bytes.size());
      return letters;
    }
    static StoredLetters of(Letters letters) {
      StoredLetters stored;
      std::memcpy(stored.bytes.data(), &letters, stored.bytes.size());
      return stored;
    }
  };
  static_assert(sizeof(StoredLetters) == kMostLetters + 1);
  // The letters and number of "@" + letters + number + "@", where the
  // letters are at most kMostLetters ASCII letters and the number is
  // written without leading zeros in at most 9 digits; false otherwise.
  static bool parse(ZQTextView key, Key& parsed);

  // How many keys of some letters a part of the records has, and the
  // largest number: the plan's input. A part counts up to kMostPrefixes
  // letters; the keys of others stay with the hash table.
  class Counts {
   public:
    void add(const Key& key);
    void add(const Counts& other);

   private:
    friend class ZQNumberedKeys;
    struct Count {
      Letters letters;
      size_t keys = 0;
      uint32_t largest = 0;
    };
    std::vector<Count> counts_;
  };

  ZQNumberedKeys() = default;
  // Arrays for the letters the counts show, every place empty.
  explicit ZQNumberedKeys(const Counts& counts);

  bool empty() const { return prefixes_.empty(); }
  // The key's place, or null when the key is not filed here; it holds
  // the first record with the key, or kNone.
  const uint32_t* placeOf(const Key& key) const;
  const uint32_t* placeOf(ZQTextView key) const;
  // Keeps `record` at the filed key's place unless a smaller record number
  // is there. Gives what the place held before (kNone: nothing). Safe side
  // by side.
  uint32_t enter(const Key& key, uint32_t record);

 private:
  static constexpr size_t kMostPrefixes = 8;
  struct Prefix {
    Letters letters;
    size_t size = 0;
    std::unique_ptr<uint32_t[]> places;
  };
  std::vector<Prefix> prefixes_;
};
