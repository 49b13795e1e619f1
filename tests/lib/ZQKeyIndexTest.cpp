#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZQKeyIndex.h"
#include "platform/ZQText.h"

namespace {

struct Item {
  int id;
};

// Keys that the index keeps in its slots and keys it keeps as views, side
// by side; pairs that differ only where a unit's high byte is would be one
// key if a unit were cut to a byte.
const std::vector<ZQText> kKeys = {
    u"",
    u"@I1@",
    u"@I1234567@",          // 11 units: the longest kept in a slot
    u"@I12345678@",         // 12 units: a view
    u"@I\u00e91@",          // Latin-1: kept in a slot
    u"@I\u01e91@",          // the same low byte above Latin-1: a view
    u"@I\U0001F600@",       // a surrogate pair
    u"@F1@",
    u"@F\u0146@",
    ZQText(1000, u'K'),
};

}  // namespace

TEST(ZQKeyIndex, FindsEveryKeyAndNoOther) {
  std::vector<Item> items(kKeys.size());
  ZQKeyIndex<Item> index;
  for (size_t i = 0; i < kKeys.size(); ++i) {
    items[i].id = static_cast<int>(i);
    EXPECT_TRUE(index.tryAdd(kKeys[i], &items[i])) << i;
  }
  // Many more keys, so that the table grows and moves what it holds.
  std::vector<ZQText> more;
  std::vector<Item> moreItems(5000);
  for (int n = 0; n < 5000; ++n) more.push_back(fromUtf8("@X" + std::to_string(n) + (n % 3 ? "@" : "\xc3\xa9\xc4\x80@")));
  for (size_t n = 0; n < more.size(); ++n) EXPECT_TRUE(index.tryAdd(more[n], &moreItems[n]));
  EXPECT_EQ(index.size(), kKeys.size() + more.size());

  for (size_t i = 0; i < kKeys.size(); ++i) {
    SCOPED_TRACE(toUtf8(kKeys[i]).substr(0, 20));
    EXPECT_EQ(index.find(kKeys[i]), &items[i]);
    EXPECT_FALSE(index.tryAdd(kKeys[i], &items[0]));
    EXPECT_EQ(index.find(kKeys[i]), &items[i]);  // the first stays
  }
  for (size_t n = 0; n < more.size(); ++n) EXPECT_EQ(index.find(more[n]), &moreItems[n]);
  for (const ZQText missing : {u"@I2@", u"@I1234568@", u"@I\u00e92@", u"@I\u02e91@", u"@F\u0046@", u"@i1@"})
    EXPECT_EQ(index.find(missing), nullptr) << toUtf8(missing);
}

// Keys filed under one hash are told apart by their texts, whichever way
// each is kept.
TEST(ZQKeyIndex, KeysUnderOneHashStayApart) {
  const std::vector<ZQText> keys = {u"@A1@", u"@\u0141" u"1@", u"@A2@", u"@I12345678901@", u"@I12345678902@"};
  std::vector<Item> items(keys.size());
  ZQKeyIndex<Item> index;
  constexpr uint32_t kHash = 7;
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_TRUE(index.tryAdd(keys[i], kHash, &items[i]));
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(toUtf8(keys[i]));
    EXPECT_EQ(index.find(keys[i], kHash), &items[i]);
    EXPECT_FALSE(index.tryAdd(keys[i], kHash, &items[0]));
  }
  EXPECT_EQ(index.find(u"@B1@", kHash), nullptr);
  EXPECT_EQ(index.find(u"@\u0141" u"2@", kHash), nullptr);
}
