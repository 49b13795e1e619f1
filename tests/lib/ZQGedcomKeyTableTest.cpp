#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "ZQGedcomKeyTable.h"
#include "ZQNumberedKeys.h"
#include "platform/ZQText.h"
#include "TestSupport.h"

namespace {

using Kind = ZQGedcomKeyTable::Kind;
constexpr uint32_t kNone = ZQGedcomKeyTable::kNone;

// Keys filed by number and keys that only look numbered, side by side;
// each pair differs in one way that a careless parse would lose.
const std::vector<ZQText> kOddKeys = {
    u"@I7@",        u"@I07@",          // one number, two spellings: two keys
    u"@I0@",        u"@I00@",          u"@7@",        u"@07@",       u"@i7@",
    u"@ABCDEF7@",   u"@ABCDEFG7@",     // six letters are filed, seven are not
    u"@I123456789@", u"@I1234567890@",  // nine digits are filed, ten are not
    u"@I4294967295@", u"@I99999999@",   // numbers far past the other keys
    u"@I7",         u"I7@",            u"@I7 @",      u"@I-7@",      u"@I\u00c97@",
    u"@I\u0667@",   u"@@",             u"@I@",        u"@1@",        u"",
    u"@A1@",        u"@B1@",           u"@C1@",       u"@D1@",       u"@E1@",
    u"@G1@",        u"@H1@",           u"@J1@",       u"@K1@",       // more letters than get arrays
};

// What one pass in file order gives: each key's first record, and the
// first record of each kind.
struct Reference {
  std::map<ZQText, uint32_t> first;
  std::map<ZQText, std::array<uint32_t, 4>> firstOfKind;
};

Reference referenceOf(const std::vector<ZQText>& keys, const std::vector<Kind>& kinds) {
  Reference reference;
  for (uint32_t n = 0; n < keys.size(); ++n) {
    reference.first.try_emplace(keys[n], n);
    auto [firsts, isNew] = reference.firstOfKind.try_emplace(keys[n]);
    if (isNew) firsts->second.fill(kNone);
    if (firsts->second[static_cast<size_t>(kinds[n])] == kNone) firsts->second[static_cast<size_t>(kinds[n])] = n;
  }
  return reference;
}

void expectAsReference(const std::vector<ZQText>& keys, const std::vector<Kind>& kinds,
                       const std::vector<ZQText>& missing) {
  std::vector<ZQGedcomKeyTable::Input> inputs;
  for (size_t n = 0; n < keys.size(); ++n) inputs.push_back(ZQGedcomKeyTable::inputOf(nullptr, keys[n], kinds[n]));
  const ZQGedcomKeyTable table(inputs);
  const Reference reference = referenceOf(keys, kinds);

  EXPECT_EQ(table.size(), reference.first.size());
  for (uint32_t n = 0; n < keys.size(); ++n) {
    SCOPED_TRACE(toUtf8(keys[n]) + " of record " + std::to_string(n));
    const uint32_t first = reference.first.at(keys[n]);
    ASSERT_EQ(table.numberOf(keys[n]), first);
    ASSERT_EQ(table.keyNumberOf(n), first);
    for (const Kind kind : {Kind::Other, Kind::Indi, Kind::Fam, Kind::Sour})
      ASSERT_EQ(table.firstOfKind(kind, first), reference.firstOfKind.at(keys[n])[static_cast<size_t>(kind)]);
  }
  for (const ZQText& key : missing) EXPECT_EQ(table.numberOf(key), kNone) << toUtf8(key);
}

}  // namespace

TEST(ZQNumberedKeys, ParsesOnlyTheOneSpellingOfANumber) {
  struct Case {
    const char16_t* key;
    bool numbered;
    uint32_t number;
    uint8_t letters;
  };
  const Case cases[] = {
      {u"@I7@", true, 7, 1},          {u"@I0@", true, 0, 1},         {u"@7@", true, 7, 0},
      {u"@ABCDEF999999999@", true, 999999999, 6},
      {u"@I07@", false, 0, 0},        {u"@I00@", false, 0, 0},       {u"@ABCDEFG7@", false, 0, 0},
      {u"@I1234567890@", false, 0, 0}, {u"@I@", false, 0, 0},         {u"@@", false, 0, 0},
      {u"@I7", false, 0, 0},          {u"@I7I@", false, 0, 0},       {u"@I\u00c97@", false, 0, 0},
      {u"@I\u0667@", false, 0, 0},    {u"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.key));
    ZQNumberedKeys::Key parsed;
    ASSERT_EQ(ZQNumberedKeys::parse(c.key, parsed), c.numbered);
    if (!c.numbered) continue;
    EXPECT_EQ(parsed.number, c.number);
    EXPECT_EQ(parsed.letters >> (8 * ZQNumberedKeys::kMostLetters), c.letters);
  }
  // Letters are told apart by case and place.
  ZQNumberedKeys::Key a, b;
  ASSERT_TRUE(ZQNumberedKeys::parse(u"@IF1@", a));
  ASSERT_TRUE(ZQNumberedKeys::parse(u"@FI1@", b));
  EXPECT_NE(a.letters, b.letters);
  ASSERT_TRUE(ZQNumberedKeys::parse(u"@if1@", b));
  EXPECT_NE(a.letters, b.letters);
}

// Small: one range, everything on the caller's thread.
TEST(ZQGedcomKeyTable, FindsTheFirstRecordOfEachKeyInASmallSet) {
  std::vector<ZQText> keys = kOddKeys;
  std::vector<Kind> kinds(keys.size(), Kind::Indi);
  // Repeats of both sorts of key, of other kinds, after the first.
  for (const ZQText key : {u"@I7@", u"@I07@", u"@ABCDEFG7@", u"@I99999999@", u"@K1@"}) {
    keys.push_back(key);
    kinds.push_back(Kind::Fam);
    keys.push_back(key);
    kinds.push_back(Kind::Indi);
  }
  expectAsReference(keys, kinds, {u"@I8@", u"@I1@", u"@Q7@", u"@I70@", u"@I99999998@", u"@K2@", u"@L1@"});
}

// Large: ranges side by side, with repeats that lie in other ranges than
// their key's first record, before and after it in the order the ranges
// happen to run.
TEST(ZQGedcomKeyTable, FindsTheFirstRecordOfEachKeyWhenBuiltInRanges) {
  const ThreadLimitScope limit(8);  // cut into ranges on any machine
  std::vector<ZQText> keys;
  std::vector<Kind> kinds;
  constexpr int kRecords = 60000;
  for (int n = 0; n < kRecords; ++n) {
    // Persons numbered sparsely and families densely; every 97th record
    // repeats a key of far earlier or later in the file.
    const int shifted = (n * 7919) % kRecords;
    std::string key = n % 3 == 0 ? "@F" + std::to_string(n / 3) + "@" : "@I" + std::to_string(shifted * 5) + "@";
    if (n % 97 == 0) key = "@I" + std::to_string(((n + kRecords / 2) * 7919 % kRecords) * 5) + "@";
    if (n % 1009 == 0) key = "@X" + std::to_string(n) + "_@";  // a key of the hash table
    // The last records of the first range name keys that the first records
    // of each later range, which are entered sooner, repeat.
    if (n % 7500 < 200) key = "@S" + std::to_string(n % 7500) + "@";
    if (n >= 7300 && n < 7500) key = "@S" + std::to_string(n - 7300) + "@";
    keys.push_back(fromUtf8(key));
    kinds.push_back(n % 3 == 0 ? Kind::Fam : n % 101 == 0 ? Kind::Sour : Kind::Indi);
  }
  keys.insert(keys.end(), kOddKeys.begin(), kOddKeys.end());
  kinds.resize(keys.size(), Kind::Other);
  expectAsReference(keys, kinds, {u"@I1@", u"@F20000@", u"@I300000@", u"@X1_@", u"@I007@"});
}
