// The shortcuts a load takes for every line: white tested for printable
// ASCII by one comparison, short tags interned by their units packed into
// a word. Each must answer exactly what the plain way answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "ZQGedcomNode.h"
#include "ZQNodeArena.h"
#include "platform/ZQUnicode.h"

TEST(ZQGedcomNodeFastPaths, EveryUnitEndsATokenExactlyWhenWhite) {
  // Each unit value between a tag and a value, and after the value, where
  // a white one ends the tag or is trimmed and any other is kept.
  for (uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const bool white = ZQUnicode::isWhite(c);
    ZQText between = u"1 AB";
    between += c;
    between += u"x";
    ZQText after = u"1 AB x";
    after += c;
    ZQGedcomNode::Parts parts;
    ZQOptText error;
    ASSERT_TRUE(ZQGedcomNode::parse(between, parts, error)) << unit;
    EXPECT_EQ(parts.tag, white ? ZQTextView(u"AB") : ZQTextView(between).substr(2)) << unit;
    EXPECT_EQ(parts.value, white ? ZQOptTextView(u"x") : std::nullopt) << unit;
    ASSERT_TRUE(ZQGedcomNode::parse(after, parts, error)) << unit;
    EXPECT_EQ(parts.value, white ? ZQTextView(u"x") : ZQTextView(after).substr(5)) << unit;
  }
}

TEST(ZQNodeArenaFastPaths, NamesKeepTheirNumbersAndTexts) {
  // Names of one to five units, which share the slots of the short names'
  // cache many times over, among them names that differ only in a zero
  // unit or in length; each is interned twice, in two orders.
  std::vector<ZQText> names;
  const char16_t units[] = {u'A', u'B', u'\0', u'\u00E9', u'\xD800'};
  for (char16_t a : units)
    for (char16_t b : units) {
      names.push_back(ZQText{a});
      names.push_back(ZQText{a, b});
      for (char16_t c : units) {
        names.push_back(ZQText{a, b, c});
        names.push_back(ZQText{a, b, c, b});
        names.push_back(ZQText{a, b, c, b, a});
      }
    }
  ZQNodeArena::Owner arena(ZQNodeArena::create());
  std::vector<uint32_t> numbers;
  for (const ZQText& name : names) numbers.push_back(arena->internNumber(name));
  for (size_t i = names.size(); i-- > 0;) {
    SCOPED_TRACE(i);
    EXPECT_EQ(arena->internNumber(names[i]), numbers[i]);
    EXPECT_EQ(arena->name(numbers[i]), names[i]);
  }
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_EQ(names[i] == names[j], numbers[i] == numbers[j]);
}
