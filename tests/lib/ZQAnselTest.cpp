#include "ZQAnsel.h"

#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"

namespace {

constexpr char kImpossible[] = "impossible case in stringFromAnselString:";

// Which of the four classes a byte belongs to, as a string of flags:
// a = valid ANSEL, s = ASCII, p = spacing, d = diacritic.
std::string classesOf(uint16_t c) {
  std::string flags;
  if (ZQAnsel::validAnselCharacter(c)) flags += 'a';
  if (ZQAnsel::validAsciiCharacter(c)) flags += 's';
  if (ZQAnsel::spacingCharacter(c)) flags += 'p';
  if (ZQAnsel::nonSpacingDiacritic(c)) flags += 'd';
  return flags;
}

}  // namespace

TEST(ZQAnsel, ByteClasses) {
  struct Case {
    uint16_t byte;
    const char* classes;
  };
  const Case cases[] = {
      {0x00, ""},   {0x09, ""},   {0x0A, "s"},  {0x0B, "s"},  {0x0C, ""},   {0x0D, "s"},  {0x1F, ""},
      {0x20, "s"},  {0x41, "s"},  {0x7E, "s"},  {0x7F, ""},   {0x80, ""},   {0xA0, ""},   {0xA1, "ap"},
      {0xAE, "ap"}, {0xAF, ""},   {0xB0, "ap"}, {0xBA, "ap"}, {0xBB, ""},   {0xBC, "ap"}, {0xBD, "ap"},
      {0xBE, "a"},  {0xBF, "a"},  {0xC0, "ap"}, {0xC8, "ap"}, {0xC9, ""},   {0xCC, ""},   {0xCD, "a"},
      {0xCF, "a"},  {0xD0, ""},   {0xDF, ""},   {0xE0, "ad"}, {0xFB, "ad"}, {0xFC, ""},   {0xFD, ""},
      {0xFE, "ad"}, {0xFF, ""},   {0x1E1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(classesOf(c.byte), c.classes);
  }
}

TEST(ZQAnsel, ClassesAgreeWithTheTable) {
  // A byte the decoder keeps has a code point; the five valid bytes that are
  // neither letter nor mark have one too but are dropped.
  for (uint16_t b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    const bool kept = ZQAnsel::spacingCharacter(b) || ZQAnsel::nonSpacingDiacritic(b);
    if (kept) {
      EXPECT_NE(ZQAnsel::unicodeEquivalent(b), 0);
      EXPECT_TRUE(ZQAnsel::validAnselCharacter(b));
    }
    if (!ZQAnsel::validAnselCharacter(b)) {
      EXPECT_EQ(ZQAnsel::unicodeEquivalent(b), 0);
    }
  }
}

TEST(ZQAnsel, UnicodeEquivalent) {
  struct Case {
    uint16_t in, out;
  };
  const Case cases[] = {
      {0x41, 0x41},     {0x00, 0x00},     {0x7F, 0x7F},     {0x80, 0},        {0x90, 0},
      {0xA1, 0x0141},   {0xAE, 0x02BC},   {0xB2, 0x00F8},   {0xBE, 0x0020},   {0xC8, 0x20AC},
      {0xCF, 0x00DF},   {0xE0, 0x0309},   {0xE2, 0x0301},   {0xEB, 0xFE20},   {0xF0, 0x0327},
      {0xFB, 0xFE23},   {0xFE, 0x0313},   {0xF5, 0x0333},
      // 0xF6 is the underscore (line below), U+0332, not the retroflex hook U+0322
      {0xF6, 0x0332},   {0xFF, 0},        {0x141, 0x141},   {0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ZQAnsel::unicodeEquivalent(c.in), c.out);
  }
}

TEST(ZQAnsel, Decoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // UTF-8
    int impossibleLines;
  };
  const std::string withControls("0 HEAD\t\0\r\n", 10);
  const Case cases[] = {
      {"empty", "", "", 0},
      {"ascii with controls", withControls, withControls, 0},
      {"acute before e", "M\xE2""en", "M\u00E9n", 0},
      {"spacing letters", "\xA1\xB2\xC3\xC8", "\u0141\u00F8\u00A9\u20AC", 0},
      {"two marks compose in data order", "\xE8\xE5" "a", "\u01DF", 0},
      {"macron then diaeresis", "\xE5\xE8" "a", "\u0101\u0308", 0},
      {"mark on a spacing letter", "\xE2\xA2", "\u01FE", 0},
      {"cedilla under c", "\xF0" "c", "\u00E7", 0},
      {"mark at the end is dropped", "ab\xE2", "ab", 0},
      {"undefined bytes log", "a\x80\xAF\xBB\xC9\xD0\xFC\xFF" "b", "ab", 7},
      {"valid but unused bytes log", "\xBE\xBF\xCD\xCE\xCF", "", 5},
      {"dropped base after a mark", "x\xE2\xCD" "y", "x\u0301y", 0},
      {"mark after a drop attaches to the previous letter", "e\xE1\x90", "\u00E8", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQLogCapture log;
    const ZQText text = ZQAnsel::stringFromData(c.bytes);
    EXPECT_EQ(u8(text), c.text);
    int impossible = 0;
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(line, kImpossible);
      ++impossible;
    }
    EXPECT_EQ(impossible, c.impossibleLines);
  }
}

TEST(ZQAnsel, EighteenMarksARun) {
  for (int numMarks : {17, 18, 19, 20, 40}) {
    SCOPED_TRACE(numMarks);
    // The dot below (0xF2) has no precomposed x, so every kept mark shows.
    const ZQText text = ZQAnsel::stringFromData(std::string(static_cast<size_t>(numMarks), '\xF2') + "x");
    ASSERT_GE(text.size(), 1u);
    EXPECT_EQ(text[0], u'x');
    EXPECT_EQ(text.size(), 1u + static_cast<size_t>(std::min(numMarks, ZQAnsel::kMaxPendingMarks)));
  }
  // The limit is per run: a second run starts empty again.
  const std::string twoRuns = std::string(20, '\xF2') + "x" + std::string(20, '\xF2') + "q";
  EXPECT_EQ(ZQAnsel::stringFromData(twoRuns).size(), 2u + 2u * ZQAnsel::kMaxPendingMarks);
}

TEST(ZQAnsel, EveryByteDecodesWithoutFailing) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  ZQLogCapture log;
  const ZQText text = ZQAnsel::stringFromData(all + all);
  EXPECT_FALSE(text.empty());
  EXPECT_LE(text.size(), 2 * all.size());
}

// A large block is decoded in ranges side by side; the text and the log
// must be those of one pass. The bytes are drawn mostly from diacritics,
// so the cuts fall beside runs of every length, runs longer than a run
// keeps, and runs that a meaningless byte ends (whose marks then follow the
// letter before them, which may lie in the range before).
TEST(ZQAnsel, RangesDecodeAsOnePass) {
  const unsigned char alphabet[] = {'a', 'e', 'o', ' ', '\n', 0xE1, 0xE2, 0xE8, 0xF0, 0xFE, 0xA1, 0xB2, 0x85, 0x9F, 0xCD};
  std::mt19937 random(20261221);
  std::string data;
  data.reserve(9u << 20);
  while (data.size() < (9u << 20)) {
    const unsigned char byte = alphabet[random() % std::size(alphabet)];
    // Now and then a long run of one diacritic.
    const size_t times = byte >= 0xE0 && random() % 50 == 0 ? 1 + random() % 40 : 1;
    data.append(times, static_cast<char>(byte));
  }
  for (const std::string& bytes : {data, data + "\xE1\xE2"}) {
    std::vector<std::string> onePassLog, rangesLog;
    ZQText onePass, ranges;
    {
      ThreadLimitScope limit(1);
      ZQLogCapture capture;
      onePass = ZQAnsel::stringFromData(bytes);
      onePassLog = capture.lines();
    }
    {
      ThreadLimitScope limit(8);
      ZQLogCapture capture;
      ranges = ZQAnsel::stringFromData(bytes);
      rangesLog = capture.lines();
    }
    EXPECT_FALSE(onePassLog.empty());
    EXPECT_EQ(rangesLog, onePassLog);
    EXPECT_EQ(ranges.size(), onePass.size());
    EXPECT_TRUE(ranges == onePass);
  }
}
