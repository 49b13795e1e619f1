// The shortcuts a load takes for every line: white tested for printable
// ASCII by one comparison, tokens scanned eight units at a time, line ends
// taken 64 units at a time, short tags interned by their units packed into
// a word. Each must answer exactly what the plain way answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SameRecords.h"
#include "TestSupport.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecord.h"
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

TEST(ZQGedcomNodeFastPaths, EveryUnitEndsALongTokenExactlyWhenWhite) {
  // The unit at each place of a block of eight in a tag, and in a key, long
  // enough to be scanned a block at a time; the rest of the line, "v",
  // leaves the last block short.
  const ZQText tag = u"ABCDEFGHIJKLMNOPQR";
  for (const size_t at : {size_t{2}, size_t{3}, size_t{7}, size_t{8}, size_t{9}, size_t{15}}) {
    for (uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
      const auto c = static_cast<char16_t>(unit);
      const bool white = ZQUnicode::isWhite(c);
      ZQText withUnit = tag;
      withUnit[at] = c;
      ZQGedcomNode::Parts parts;
      ZQOptText error;
      const ZQText line = u"1 " + withUnit + u" v";
      ASSERT_TRUE(ZQGedcomNode::parse(line, parts, error)) << unit << " at " << at;
      ASSERT_EQ(parts.tag, white ? ZQTextView(withUnit).substr(0, at) : ZQTextView(withUnit)) << unit << " at " << at;
      ASSERT_EQ(parts.value, white ? ZQOptTextView(ZQTextView(line).substr(3 + at)) : ZQOptTextView(u"v"))
          << unit << " at " << at;
      const ZQText keyed = u"0 @" + withUnit + u"@ INDI";
      ASSERT_TRUE(ZQGedcomNode::parse(keyed, parts, error)) << unit << " at " << at;
      if (white) {
        EXPECT_FALSE(parts.key) << unit << " at " << at;
      } else {
        ASSERT_EQ(parts.key, ZQOptTextView(u"@" + withUnit + u"@")) << unit << " at " << at;
        ASSERT_EQ(parts.tag, ZQTextView(u"INDI")) << unit << " at " << at;
      }
    }
  }
}

TEST(ZQGedcomRecordFastPaths, CutsEveryLineEndAsSplitLinesDoes) {
  // Each line end, alone and as CR LF, placed at every unit around the
  // ends of the first blocks of 64, after lines short and long (longer
  // than a block); the text then ends with and without a line end.
  const std::vector<ZQText> lineEnds = {u"\n", u"\r", u"\r\n", u"\v", u"\f", u"\u0085", u"\u2028", u"\u2029"};
  for (const ZQText& lineEnd : lineEnds) {
    for (size_t padding = 0; padding < 70; ++padding) {
      ZQText text = u"0 @I1@ INDI" + lineEnd + u"1 NOTE " + ZQText(padding, u'x') + lineEnd;
      text += u"1 NOTE " + ZQText(130, u'y') + lineEnd + lineEnd + u"0 @I2@ INDI" + lineEnd;
      for (int line = 0; line < 20; ++line) text += u"1 NOTE " + ZQText(static_cast<size_t>(line) * 7, u'z') + lineEnd;
      for (const bool endsWithLineEnd : {true, false}) {
        SCOPED_TRACE(testing::Message() << "line end " << static_cast<int>(lineEnd[0]) << ", padding " << padding
                                        << (endsWithLineEnd ? ", line end last" : ""));
        const ZQText whole = endsWithLineEnd ? text + u"0 TRLR" + lineEnd : text + u"0 TRLR";
        const std::vector<ZQTextView> lines = ZQUnicode::splitLines(whole);
        ZQGedcomErrors lineErrors, textErrors;
        int64_t lineNodes = 0, textNodes = 0;
        const auto expected = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, 0, &lineErrors, &lineNodes);
        const auto actual = ZQGedcomRecord::gedcomRecordsFromText(whole, &textErrors, &textNodes);
        ASSERT_NO_FATAL_FAILURE(expectSameRecords(actual, expected));
        EXPECT_EQ(textNodes, lineNodes);
        EXPECT_EQ(textErrors.count(), lineErrors.count());
      }
    }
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
