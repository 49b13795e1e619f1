#include "platform/ZQUnicode.h"

#include <random>

#include "TestSupport.h"
#include "platform/ZQParallel.h"

TEST(ZQUnicode, FullCaseMapping) {
  EXPECT_EQ(u8(ZQUnicode::upper(u"straße")), "STRASSE");
  EXPECT_EQ(u8(ZQUnicode::upper(u"smith")), "SMITH");
  EXPECT_EQ(u8(ZQUnicode::lower(u"ÉCOLE")), "école");
  EXPECT_EQ(u8(ZQUnicode::upper(u"ǆ")), "Ǆ");
}

TEST(ZQUnicode, PrecomposedAndCanonicalComparison) {
  const ZQText decomposed = u"e\u0301";
  EXPECT_EQ(ZQUnicode::precomposed(decomposed), ZQText(u"\u00e9"));
  EXPECT_EQ(ZQUnicode::compare(decomposed, u"\u00e9"), 0);
  EXPECT_LT(ZQUnicode::compare(u"A", u"B"), 0);
  EXPECT_GT(ZQUnicode::compare(u"b", u"B"), 0);
}

TEST(ZQUnicode, CharacterSets) {
  struct Case {
    char16_t c;
    bool white, whiteOrNewline, lineEnd;
  };
  const Case cases[] = {
      {u' ', true, true, false},      {u'\t', true, true, false},     {0x00A0, true, true, false},
      {0x3000, true, true, false},    {u'\n', false, true, true},     {u'\r', false, true, true},
      {0x000B, false, true, true},    {0x000C, false, true, true},    {0x0085, false, true, true},
      {0x2028, false, true, true},    {0x2029, false, true, true},    {u'a', false, false, false},
      {0x200B, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(ZQUnicode::isWhite(c.c), c.white);
    EXPECT_EQ(ZQUnicode::isWhiteOrNewline(c.c), c.whiteOrNewline);
    EXPECT_EQ(ZQUnicode::isLineEnd(c.c), c.lineEnd);
  }
}

// The line-end search and count read eight units at a time: every unit
// value, at every place of a block and in the tail after the last whole
// block, must give what isLineEnd gives.
TEST(ZQUnicode, LineEndSearchAndCountAgreeWithIsLineEnd) {
  constexpr size_t kLength = 19;  // two blocks of eight and a tail of three
  for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const bool lineEnd = ZQUnicode::isLineEnd(c);
    for (size_t at = 0; at < kLength; ++at) {
      ZQText text(kLength, u'a');
      text[at] = c;
      const size_t found = ZQUnicode::findLineEnd(text, 0);
      const size_t foundAfter = ZQUnicode::findLineEnd(text, at + 1);
      const size_t count = ZQUnicode::countLineEnds(text);
      if (found == (lineEnd ? at : kLength) && foundAfter == kLength && count == (lineEnd ? 1u : 0u)) continue;
      ADD_FAILURE() << "unit " << unit << " at " << at << ": found " << found << ", after it " << foundAfter
                    << ", counted " << count;
      return;
    }
  }
}

TEST(ZQUnicode, LineEndCountOfALongText) {
  // Longer than the count's 16-bit sums can hold at once.
  ZQText text;
  for (int i = 0; i < 300000; ++i) text += i % 3 == 0 ? u"0 NAME x\r\n" : u"1 DATE 1900\u2028";
  size_t expected = 0;
  for (const char16_t c : text) expected += ZQUnicode::isLineEnd(c);
  EXPECT_EQ(ZQUnicode::countLineEnds(text), expected);
  EXPECT_EQ(ZQUnicode::splitLines(text).size(), expected + 1);
}

TEST(ZQUnicode, SplitLinesKeepsEveryPiece) {
  const auto pieces = ZQUnicode::splitLines(u"a\r\nb\u2028c\n");
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0], u"a");
  EXPECT_EQ(pieces[1], u"");
  EXPECT_EQ(pieces[2], u"b");
  EXPECT_EQ(pieces[3], u"c");
  EXPECT_EQ(pieces[4], u"");
}

TEST(ZQUnicode, ScanIntClampsAndStops) {
  struct Case {
    const char16_t* text;
    std::optional<int32_t> value;
    size_t end;
  };
  const Case cases[] = {
      {u"12x", 12, 2},
      {u"+2", 2, 2},
      {u"-17 a", -17, 3},
      {u"99999999999", INT32_MAX, 11},
      {u"-99999999999", INT32_MIN, 12},
      {u"x", std::nullopt, 0},
      {u"-", std::nullopt, 0},
      {u"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.text));
    size_t pos = 0;
    EXPECT_EQ(ZQUnicode::scanInt(c.text, pos), c.value);
    EXPECT_EQ(pos, c.end);
  }
}

// A large text is composed in ranges side by side, cut only where nothing
// before composes with what follows; the result is the one-pass result.
// Letters, marks (some that compose, some that reorder), Hangul jamo that
// compose with the syllable before them, and surrogate pairs.
TEST(ZQUnicode, PrecomposedInRangesAsOnePass) {
  const char16_t pieces[][3] = {u"a", u"e", u"\u0301", u"\u0308", u"\u0323", u"\u0327", u"\u1100",
                                u"\u1161", u"\u11A8", u"\uAC00", u"\U0001D15E", u" ", u"\u0338", u"\u00e9"};
  std::mt19937 random(20261221);
  ZQText text;
  while (text.size() < (9u << 20)) text += pieces[random() % std::size(pieces)];
  auto precomposedWith = [&text](size_t threads) {
    ThreadLimitScope limit(threads);
    return ZQUnicode::precomposed(text);
  };
  const ZQText onePass = precomposedWith(1);
  const ZQText ranges = precomposedWith(8);
  EXPECT_FALSE(onePass == text);
  EXPECT_EQ(ranges.size(), onePass.size());
  EXPECT_TRUE(ranges == onePass);
}
