/*
 * Checks how ZQGedcomFile turns bytes into text and records. The tests follow the load: checkData
 * classifies the bytes as ASCII, ANSEL or UTF-8, decodeData chooses a decoding with the help of
 * those flags and the header's CHAR line, and the constructor reads a file and builds its record
 * set. A wrong choice can still yield some text, so many tests look at the log lines beside the
 * text, and the ZQLogCapture has to exist before the call whose lines it collects. The helpers
 * build bytes with a known number of bad ones, a given charset line or a given byte order.
 */
#include "ZQGedcomFile.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TestSupport.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQFileReader.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"

namespace {

// Compares whole lines, so a log line with anything added at its end does not count. Use
// countStartingWith where only the beginning is fixed.
bool contains(const std::vector<std::string>& lines, std::string_view line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int countStartingWith(const std::vector<std::string>& lines, std::string_view prefix) {
  // rfind with position 0 can match at the start of the line alone, which makes it a test for the
  // prefix.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// 200 bytes of printable ASCII lines with `tabs` of them made tabs.
std::string asciiBlockWithTabs(int tabs) {
  std::string block = "0 HEAD\r\n";
  while (block.size() < 200) block += "1 NOTE abc\r\n";
  block.resize(198);
  block += "\r\n";
  // Each tab replaces the N of NOTE in a line of its own: byte 10 is in the first NOTE line, byte
  // 22 in the second. With sixteen such lines, `tabs` must not exceed 16.
  for (int i = 0; i < tabs; ++i) block[10 + 12 * static_cast<size_t>(i)] = '\t';
  return block;
}

// A block of `size` bytes of which the first `bad` are tabs.
std::string blockWithBadBytes(size_t size, size_t bad) {
  // The block has no line ends and no bytes beyond 'x' and tab, so the share of bad bytes is
  // exactly bad / size. `bad` must not be larger than `size`.
  std::string block(size, 'x');
  std::fill_n(block.begin(), bad, '\t');
  return block;
}

// Writes UTF-16 code units in the chosen byte order. The mark goes through the same put as the
// text, so U+FEFF comes out as FF FE in little-endian and FE FF in big-endian order.
std::string utf16(std::u16string_view text, bool littleEndian, bool byteOrderMark) {
  std::string bytes;
  auto put = [&](char16_t unit) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? low : high;
    bytes += littleEndian ? high : low;
  };
  if (byteOrderMark) put(0xFEFF);
  for (char16_t unit : text) put(unit);
  return bytes;
}

// Gives the start of a file with the CHAR line at level 1 directly below HEAD. An empty charset
// leaves the line out, which is how the tests make an undeclared file. No further record follows,
// so callers append the rest.
std::string header(std::string_view charset) {
  std::string text = "0 HEAD\n1 SOUR test\n";
  if (!charset.empty()) text += "1 CHAR " + std::string(charset) + "\n";
  return text;
}

// Writes a file for the test and removes it afterwards.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) : path_(dir_.write("test.ged", bytes)) {}
  const std::string& path() const { return path_; }

 private:
  // Must stay declared before path_: members are initialized in this order, and path_ gets its
  // value by writing into the directory.
  TempDir dir_{"fernlow-file-test"};
  std::string path_;
};

struct Decoded {
  ZQOptText text;
  std::vector<std::string> log;
  int errors = 0;
};

// Runs decodeData on bytes alone, without a file or records, and with a fresh error list and log.
// Whatever the result holds in `errors` or `log` therefore comes from the decoding.
Decoded decode(const std::string& bytes) {
  ZQLogCapture log;
  ZQGedcomErrors errors;
  Decoded result;
  result.text = ZQGedcomFile::decodeData(bytes, &errors);
  result.log = log.lines();
  result.errors = errors.count();
  return result;
}

}  // namespace

// ---- classification --------------------------------------------------------

TEST(ZQGedcomFileClassification, Flags) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ascii, ansel, utf8;
    bool magic;  // the near-UTF-8 rule fired
  };
  // The flags are independent: C3 A9 fits both ANSEL and UTF-8, while C3 80 fits UTF-8 only, as
  // 0x80 is not ANSEL. When the near-UTF-8 rule fires, ASCII is the one flag set. One tab in 200
  // leaves 99.5 percent good bytes and the rule fires; three leave 98.5 percent and it does not. A
  // sequence cut off at the end still counts as UTF-8, because no wrong byte follows it.
  const Case cases[] = {
      {"empty", "", true, true, true, false},
      {"printable with CR LF", "0 HEAD\r\n1 CHAR ASCII\r\n0 TRLR\r\n", true, true, true, false},
      {"one tab in 200 bytes", asciiBlockWithTabs(1), true, false, false, true},
      {"three tabs in 200 bytes", asciiBlockWithTabs(3), false, false, false, false},
      {"9 bad in 1000", blockWithBadBytes(1000, 9), true, false, false, true},
      // (991 + 1) / 1001 is still more than 0.99; the formula decides.
      {"10 bad in 1000", blockWithBadBytes(1000, 10), true, false, false, true},
      {"11 bad in 1000", blockWithBadBytes(1000, 11), false, false, false, false},
      {"UTF-8 e acute and u diaeresis", "Jos\xC3\xA9 M\xC3\xBCller\n", false, true, true, false},
      {"UTF-8 A grave", "\xC3\x80ke\n", false, false, true, false},
      {"ANSEL acute e", "M\xE2" "en\n", false, true, false, false},
      {"UTF-8 four-byte character", "smile \xF0\x9F\x98\x80\n", false, false, true, false},
      {"lead byte F4", "\xF4\x8F\xBF\xBF", false, false, true, false},
      {"lead byte F5", "\xF5\x80\x80\x80", false, false, false, false},
      {"sequence cut off at the end", "ab\xE2\x82", false, false, true, false},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "0 HEAD\n", false, false, true, false},
      {"UTF-16 with byte-order mark", utf16(u"0 HEAD\r\n", true, true), false, false, false, false},
      {"DEL", "a\x7F", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQLogCapture log;
    bool ascii = false, ansel = false, utf8 = false;
    ZQGedcomFile::checkData(c.bytes, ascii, ansel, utf8);
    EXPECT_EQ(ascii, c.ascii);
    EXPECT_EQ(ansel, c.ansel);
    EXPECT_EQ(utf8, c.utf8);
    // This line tells an ASCII flag set by the rule from one set because each byte was ASCII.
    EXPECT_EQ(contains(log.lines(), "Performing magic transformation to ASCII"), c.magic);
  }
}

TEST(ZQGedcomFileClassification, CountersAndBadUtf8Lines) {
  ZQLogCapture log;
  bool ascii, ansel, utf8;
  // A, tab, NUL, e acute in UTF-8, an ANSEL acute before "e", and a stray 0xBB.
  ZQGedcomFile::checkData(std::string("A\t\0\xC3\xA9\xE2" "e\xBB", 8), ascii, ansel, utf8);
  // The tab and the NUL cannot start a character, so they are type two. E2 announces two more
  // bytes, so the "e" (101) after it is type one and ends that sequence; BB (187) is then judged
  // as a first byte and is type two. That makes 4 bad bytes of 8. For ANSEL only the tab, the NUL
  // and BB are bad, which gives 5 good and 3 bad.
  const std::vector<std::string> expected = {
      "bad UTF-8 type two: 9",
      "bad UTF-8 type two: 0",
      "bad UTF-8 type one: 101",
      "bad UTF-8 type two: 187",
      "total:8  zeros:1  goodAscii:2  badAscii:6  goodAnsel:5  badAnsel:3  goodUtf8:4  badUtf8:4",
  };
  // The histogram lines are left out here, as they have a test of their own; the order of the
  // remaining lines still counts.
  std::vector<std::string> lines;
  for (const std::string& line : log.lines())
    if (line.rfind("bad UTF-8", 0) == 0 || line.rfind("total:", 0) == 0) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().front(), "Histogram -- analyzeFile");
}

TEST(ZQGedcomFileClassification, PowerPCWritesNoDumpNoSummaryNoMagicLine) {
  ZQLogCapture log;
  bool ascii, ansel, utf8;
  {
    // The scope ends with the inner block, so the PowerPC setting covers the checkData call and
    // nothing after it.
    DeliverableScope powerPC(ZQDeliverableKind::PowerPC);
    ZQGedcomFile::checkData(asciiBlockWithTabs(1) + "\xE9", ascii, ansel, utf8);
  }
  EXPECT_TRUE(ascii);  // the rule still applies
  EXPECT_EQ(countStartingWith(log.lines(), "Histogram"), 0);
  EXPECT_EQ(countStartingWith(log.lines(), "char with value"), 0);
  EXPECT_EQ(countStartingWith(log.lines(), "counter["), 0);
  EXPECT_EQ(countStartingWith(log.lines(), "total:"), 0);
  EXPECT_EQ(countStartingWith(log.lines(), "Performing magic"), 0);
  // The lines for single bad bytes are still written for PowerPC: this one is for the tab, value
  // 9.
  EXPECT_EQ(countStartingWith(log.lines(), "bad UTF-8 type two: 9"), 1);
}

TEST(ZQGedcomFileClassification, Histogram) {
  ZQLogCapture log;
  histogram(std::string("a\xE9\r\n\x81\x80\t", 7), "label");
  const std::vector<std::string> expected = {
      "Histogram -- label",
      "char with value 233(e9) on line 1",
      "char with value 129(81) on line 3",
      "counter[ 9] = 1 \t",
      "counter[10] = 1 \n",
      "counter[13] = 1 \r",
      "counter[97] = 1 a",
      "counter[128] = 1 \u0080",
      "counter[129] = 1 \u0081",
      "counter[233] = 1 \u00E9",
  };
  EXPECT_EQ(log.lines(), expected);
}

// The dump skips blocks without high bytes: the line of
// each high byte must still count every LF and CR before it, wherever the
// blocks fall, and 0x80 itself is counted but never listed.
TEST(ZQGedcomFileClassification, HistogramLinesAcrossLongStretches) {
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(20261221);
  const char pieces[] = {'a', ' ', '\n', '\r', '\x80', '\xE9', '\xFF'};
  std::string bytes;
  while (bytes.size() < 5000) {
    // Mostly long runs of 7-bit bytes, now and then a high byte.
    const size_t run = random() % 200;
    // Indexes 0 to 3 are the 7-bit pieces, two of them line ends, and 4 to 6 the high ones. The
    // order in `pieces` therefore matters to both picks.
    for (size_t i = 0; i < run; ++i) bytes += pieces[random() % 4];
    bytes += pieces[4 + random() % 3];
  }
  std::vector<std::string> expected = {"Histogram -- long"};
  int line = 1;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b == '\n' || b == '\r') ++line;
    // The comparison is "greater than", so 0x80 gets no line of its own, as in the dump.
    if (b > 0x80) expected.push_back(fmt::format("char with value {}({:x}) on line {}", b, b, line));
  }
  ZQLogCapture log;
  histogram(bytes, "long");
  // The dump goes on with its counters after the high bytes, so only as many lines as expected are
  // compared. The minimum keeps the range inside the log when it is shorter, and the comparison
  // then fails instead of reading past the end.
  const std::vector<std::string> lines(log.lines().begin(),
                                       log.lines().begin() + std::min(log.lines().size(), expected.size()));
  EXPECT_EQ(lines, expected);
}

// ---- the decision table ------------------------------------------------------

TEST(ZQGedcomFileDecoding, DecisionRows) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
    const char* flags;
    const char* logLine;  // one line the decoding must write, or nullptr
  };
  // The log line expected for this row counts UTF-16 units, not bytes: 32 for the header and 11
  // for the note make 43, although the bytes number 44, because C3 80 becomes one unit. A change
  // to header() or to this note changes that number.
  const std::string utf8Grave = header("UTF-8") + "1 NOTE \xC3\x80ke\n";
  // One row for each way the flags can lead. UTF-16 sets none of them, with or without a
  // byte-order mark, and in the last row both ANSEL and UTF-8 fit, so that the declared UNICODE
  // has to decide.
  const Case cases[] = {
      {"ASCII", "0 HEAD\r\n0 TRLR\r\n", u"0 HEAD\r\n0 TRLR\r\n", "isAscii:1 isAnsel:1 isUtf8:1", nullptr},
      {"ASCII with one tab", asciiBlockWithTabs(1), fromUtf8(asciiBlockWithTabs(1)), "isAscii:1 isAnsel:0 isUtf8:0",
       nullptr},
      {"UTF-8", utf8Grave, fromUtf8(utf8Grave), "isAscii:0 isAnsel:0 isUtf8:1",
       "THINK THIS IS THE BAD CASE::: string length is 43"},
      {"ANSEL", header("ANSEL") + "1 NOTE M\xE2" "en", fromUtf8(header("ANSEL") + "1 NOTE M\u00E9n"),
       "isAscii:0 isAnsel:1 isUtf8:0", nullptr},
      {"UTF-16LE with byte-order mark", utf16(u"0 HEAD\r\n1 NOTE \u00E9\u4E2D\r\n", true, true),
       u"0 HEAD\r\n1 NOTE \u00E9\u4E2D\r\n", "isAscii:0 isAnsel:0 isUtf8:0", nullptr},
      {"UTF-16BE with byte-order mark", utf16(u"0 HEAD\r\n1 NOTE \u00E9\r\n", false, true),
       u"0 HEAD\r\n1 NOTE \u00E9\r\n", "isAscii:0 isAnsel:0 isUtf8:0", nullptr},
      {"UTF-16LE without byte-order mark", utf16(u"0 HEAD\n", true, false), u"0 HEAD\n",
       "isAscii:0 isAnsel:0 isUtf8:0", nullptr},
      {"UTF-16BE without byte-order mark", utf16(u"0 HEAD\n", false, false), u"0 HEAD\n",
       "isAscii:0 isAnsel:0 isUtf8:0", nullptr},
      {"both ANSEL and UTF-8", header("UNICODE") + "1 NOTE Jos\xC3\xA9\n",
       fromUtf8(header("UNICODE") + "1 NOTE Jos\u00E9\n"), "isAscii:0 isAnsel:1 isUtf8:1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = decode(c.bytes);
    ASSERT_TRUE(d.text.has_value());
    // Compared in UTF-8 so that a failure prints readable text.
    EXPECT_EQ(u8(*d.text), u8(c.text));
    EXPECT_TRUE(contains(d.log, c.flags));
    if (c.logLine) {
      EXPECT_TRUE(contains(d.log, c.logLine));
    }
    EXPECT_EQ(d.errors, 0);
  }
}

TEST(ZQGedcomFileDecoding, HeadDecision) {
  struct Case {
    const char* name;
    std::string head;
    bool utf8;
  };
  // Only a CHAR line at level 1 of a first record HEAD can choose UTF-8, in either case of
  // letters. A missing or empty value, a CHAR line at level 2 and another first record all lead to
  // ANSEL.
  const Case cases[] = {
      {"CHAR UNICODE", header("UNICODE"), true},
      {"CHAR unicode", header("unicode"), true},
      {"CHAR UTF-8", header("UTF-8"), true},
      {"CHAR utf8", header("utf8"), true},
      {"CHAR ANSEL", header("ANSEL"), false},
      {"CHAR ANSI", header("ANSI"), false},
      {"no CHAR line", header(""), false},
      {"CHAR without value", header("").append("1 CHAR\n"), false},
      {"CHAR below another line", "0 HEAD\n1 GEDC\n2 CHAR UTF-8\n", false},
      {"first record not HEAD", "0 @I1@ INDI\n1 CHAR UTF-8\n", false},
      {"header behind a UTF-8 byte-order mark", "\xEF\xBB\xBF" + header("UTF-8"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is valid in both encodings, so the bytes themselves give no hint and the head alone
    // makes the difference.
    const std::string bytes = c.head + "0 @I1@ INDI\n1 NAME Jos\xC3\xA9 /M\xC3\xBCller/\n0 TRLR\n";
    ZQLogCapture log;
    ZQGedcomErrors errors;
    const ZQOptText text = ZQGedcomFile::decideAnselOrUtf8(bytes, &errors);
    ASSERT_TRUE(text.has_value());
    const bool readAsUtf8 = text->find(u"Jos\u00E9 /M\u00FCller/") != ZQText::npos;
    EXPECT_EQ(readAsUtf8, c.utf8) << u8(*text);
    if (!c.utf8) {
      // ANSEL reads 0xC3 as the copyright sign and 0xA9 as the flat sign.
      EXPECT_NE(text->find(u"Jos\u00A9\u266D"), ZQText::npos);
    }
    EXPECT_NE(text->front(), u'\uFEFF');
  }
}

TEST(ZQGedcomFileDecoding, HeadDecisionReportsTheHeaderLineErrorsOnly) {
  // "1 X" and "1 Y" have the same fault, one in the header and one in the person. A count of 1
  // shows that reading stopped at the end of the header, and the text shows that the CHAR line
  // after the faulty one was still found.
  const std::string bytes = "0 HEAD\n1 X\n1 CHAR UTF-8\n0 @I1@ INDI\n1 Y\n1 NAME Jos\xC3\xA9\n";
  ZQLogCapture log;
  ZQGedcomErrors errors;
  const ZQOptText text = ZQGedcomFile::decideAnselOrUtf8(bytes, &errors);
  EXPECT_EQ(errors.count(), 1);
  EXPECT_EQ(countStartingWith(log.lines(), "error: line syntax"), 1);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find(u"Jos\u00E9"), ZQText::npos);
}

// ---- mended faults -----------------------------------------------------------

TEST(ZQGedcomFileDecoding, Utf8ByteOrderMarkIsDropped) {
  // The second text holds C3 80, so the mark has to go both when the rest is plain ASCII and when
  // it needs UTF-8 itself.
  for (const std::string& rest : {std::string("0 HEAD\n0 TRLR\n"), std::string("0 HEAD\n1 NOTE \xC3\x80\n")}) {
    const Decoded d = decode("\xEF\xBB\xBF" + rest);
    ASSERT_TRUE(d.text.has_value());
    EXPECT_EQ(u8(*d.text), rest);
  }
}

TEST(ZQGedcomFileDecoding, FourByteCharactersAreUtf8) {
  // F0 9F 98 80 is U+1F600, which lies beyond the 16-bit range and takes two units, a surrogate
  // pair, in the decoded text.
  const std::string bytes = header("UTF-8") + "1 NOTE \xF0\x9F\x98\x80 Fran\xC3\xA7ois\n";
  const Decoded d = decode(bytes);
  ASSERT_TRUE(d.text.has_value());
  EXPECT_NE(d.text->find(u"\U0001F600 Fran\u00E7ois"), ZQText::npos);
  EXPECT_TRUE(contains(d.log, "isAscii:0 isAnsel:0 isUtf8:1"));
}

TEST(ZQGedcomFileDecoding, IllFormedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
    const char* logLine;
  };
  // The number of U+FFFD depends on how the bytes are grouped. C0 can start no valid character, so
  // C0 and AF are replaced one by one, and so are the three bytes of the surrogate. E2 82 is a
  // correct beginning that lacks its end and is replaced as one. The C3 80 before it keeps the
  // bytes from fitting ANSEL.
  const Case cases[] = {
      {"overlong form", "a\xC0\xAF" "b", u"a\uFFFD\uFFFDb", "UTF-8 decoding replaced 2 ill-formed sequences with U+FFFD"},
      {"encoded surrogate", "a\xED\xA0\x80" "b", u"a\uFFFD\uFFFD\uFFFDb",
       "UTF-8 decoding replaced 3 ill-formed sequences with U+FFFD"},
      {"cut off at the end", "a\xC3\x80\xE2\x82", u"a\u00C0\uFFFD",
       "UTF-8 decoding replaced 1 ill-formed sequences with U+FFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = decode(c.bytes);
    ASSERT_TRUE(d.text.has_value());
    EXPECT_EQ(u8(*d.text), u8(c.text));
    EXPECT_TRUE(contains(d.log, c.logLine));
  }
  // A clean file writes no such line.
  EXPECT_EQ(countStartingWith(decode("\xC3\x80").log, "UTF-8 decoding replaced"), 0);
}

// Bytes that the table would send to ASCII although they hold bytes from
// 0x80 up, or to UTF-16 although they are not UTF-16.
TEST(ZQGedcomFileDecoding, BytesThatFitNoRowUseTheHeader) {
  // Over 200 bytes, with one tab so that the near-UTF-8 rule fires.
  auto nearUtf8 = [](std::string head, std::string note) {
    // The tab is what keeps the bytes from being valid UTF-8, and the filling to at least 300
    // bytes keeps the share of bad ones small enough for the rule.
    std::string bytes = head + "1 NOTE\t" + note + "\n";
    while (bytes.size() < 300) bytes += "1 NOTE abcdefghij\n";
    return bytes;
  };
  // 0xD6 is neither ANSEL nor UTF-8, so three of them send the bytes to UTF-16.
  auto notUtf16 = [](std::string head, std::string note) { return head + "1 NOTE " + note + "\xD6\xD6\xD6\n"; };
  struct Case {
    const char* name;
    std::string bytes;
    const char16_t* expected;  // a piece of the text
    const char* logLine;
  };
  // The header decides where it declares something. Undeclared bytes are read as UTF-8 if they are
  // well-formed and as ANSEL if not. In the last row 6 tabs among 50 bytes leave 88 percent good,
  // far too few for the near-UTF-8 rule, so those bytes arrive by way of UTF-16.
  const Case cases[] = {
      {"near UTF-8, declared UTF-8", nearUtf8(header("UTF-8"), "Fran\xC3\xA7ois"), u"Fran\u00E7ois",
       "Bytes are not ASCII: decoding as UTF-8"},
      {"near UTF-8, declared UNICODE", nearUtf8(header("UNICODE"), "Fran\xC3\xA7ois"), u"Fran\u00E7ois",
       "Bytes are not ASCII: decoding as UTF-8"},
      {"near UTF-8, undeclared, well-formed", nearUtf8(header(""), "Fran\xC3\xA7ois"), u"Fran\u00E7ois",
       "Bytes are not ASCII: decoding as UTF-8"},
      {"near UTF-8, declared ANSEL", nearUtf8(header("ANSEL"), "M\xE2" "en"), u"M\u00E9n",
       "Bytes are not ASCII: decoding as ANSEL"},
      {"near UTF-8, undeclared, not UTF-8", nearUtf8(header(""), "M\xE2" "en"), u"M\u00E9n",
       "Bytes are not ASCII: decoding as ANSEL"},
      {"not UTF-16, declared ANSEL", notUtf16(header("ANSEL"), "M\xE2" "en"), u"M\u00E9n",
       "Bytes are not UTF-16: decoding as ANSEL"},
      {"not UTF-16, undeclared", notUtf16(header(""), "M\xE2" "en"), u"M\u00E9n",
       "Bytes are not UTF-16: decoding as ANSEL"},
      {"not UTF-16, declared UTF-8", notUtf16(header("UTF-8"), "Fran\xC3\xA7ois"), u"Fran\u00E7ois\uFFFD",
       "Bytes are not UTF-16: decoding as UTF-8"},
      {"many tabs, declared UTF-8", header("UTF-8") + "1 NOTE\t\t\t\t\t\tJos\xC3\xA9\n", u"\t\tJos\u00E9",
       "Bytes are not UTF-16: decoding as UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = decode(c.bytes);
    ASSERT_TRUE(d.text.has_value());
    EXPECT_NE(d.text->find(c.expected), ZQText::npos) << u8(*d.text);
    EXPECT_TRUE(contains(d.log, c.logLine));
    // Exactly one such line shows that the bytes were sent back to the header once and not by both
    // ways.
    EXPECT_EQ(countStartingWith(d.log, "Bytes are not"), 1);
  }
}

TEST(ZQGedcomFileDecoding, DeclaredCodePages) {
  struct Case {
    const char* declared;
    std::string bytes;  // a note in the code page
    const char* logLine;
  };
  // The bytes differ between the code pages so that a wrong table shows: the n with tilde is F1 in
  // windows-1252, A4 in ibm-437 and 96 in macintosh. The byte 80 is the euro sign in windows-1252.
  const Case cases[] = {
      {"ANSI", "Pe\xF1" "a \xA3", "windows-1252"},
      {"ansi", "Pe\xF1" "a \xA3", "windows-1252"},
      {"WINDOWS-1252", "Pe\xF1" "a \x80", "windows-1252"},
      {"CP1252", "Pe\xF1" "a \xD6", "windows-1252"},
      {"IBMPC", "Pe\xA4" "a \x9C", "ibm-437"},
      {"IBM WINDOWS", "Pe\xA4" "a \x9C", "ibm-437"},
      {"MACINTOSH", "Pe\x96" "a \xA3", "macintosh"},
      {"LATIN1", "Pe\xF1" "a \xA3", "ISO-8859-1"},
      {"ISO-8859-1", "Pe\xF1" "a \xA3", "ISO-8859-1"},
  };
  // Matched to `cases` by index, so a row added or moved there needs the same change here.
  const std::u16string expected[] = {u"Pe\u00F1a \u00A3", u"Pe\u00F1a \u00A3", u"Pe\u00F1a \u20AC",
                                     u"Pe\u00F1a \u00D6", u"Pe\u00F1a \u00A3", u"Pe\u00F1a \u00A3",
                                     u"Pe\u00F1a \u00A3", u"Pe\u00F1a \u00A3", u"Pe\u00F1a \u00A3"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.declared);
    const Decoded d = decode(header(c.declared) + "0 @I1@ INDI\n1 NOTE " + c.bytes + "\n0 TRLR\n");
    ASSERT_TRUE(d.text.has_value());
    EXPECT_NE(d.text->find(expected[i]), ZQText::npos) << u8(*d.text);
    // The choice of a code page may be logged in either of two forms, and the sum allows one or
    // the other but not both.
    EXPECT_EQ(countStartingWith(d.log, "Decoding as code page") + countStartingWith(d.log, "Bytes are not"), 1);
    bool named = false;
    for (const std::string& line : d.log) named |= line.find(c.logLine) != std::string::npos;
    EXPECT_TRUE(named);
  }
}

// A declared code page is used only where the bytes call for it: bytes valid as UTF-8 and ANSEL
// stay with the decision from the head, and 7-bit bytes read the same without it.
TEST(ZQGedcomFileDecoding, CodePagesDoNotOverrideValidUtf8OrSevenBit) {
  // Valid UTF-8 declared as ANSI keeps the HEAD decision: ANSEL.
  const Decoded utf8 = decode(header("ANSI") + "1 NOTE Jos\xC3\xA9\n");
  ASSERT_TRUE(utf8.text.has_value());
  EXPECT_NE(utf8.text->find(u"Jos\u00A9\u266D"), ZQText::npos);
  // A 7-bit file declared as ANSI is ASCII.
  const Decoded ascii = decode(header("ANSI") + "1 NOTE plain\n");
  EXPECT_EQ(countStartingWith(ascii.log, "Decoding as"), 0);
}

// The opposite of decideAnselOrUtf8, which reports a faulty header line. Here the CHAR value
// behind the faulty line is found all the same, but neither the error list nor the log shows the
// fault.
TEST(ZQGedcomFileDecoding, TheLookAtTheHeaderIsQuiet) {
  // A bad line in the header: the look reports nothing and logs nothing.
  const Decoded d = decode("0 HEAD\n1 X\n1 CHAR ANSI\n0 @I1@ INDI\n1 NOTE Pe\xF1" "a\n");
  ASSERT_TRUE(d.text.has_value());
  EXPECT_NE(d.text->find(u"Pe\u00F1a"), ZQText::npos);
  EXPECT_EQ(d.errors, 0);
  EXPECT_EQ(countStartingWith(d.log, "error:"), 0);
}

TEST(ZQGedcomFileDecoding, EveryByteValueDecodesToSomething) {
  std::string all;
  // The counter is an int because a byte-sized one could never reach 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The extra "0" makes the length odd and shifts each byte by one place, so that UTF-16 units
  // would be paired differently. The two headers lead the same bytes to a declared encoding.
  for (const std::string& bytes : {all, "0" + all, header("ANSI") + all, header("UTF-8") + all}) {
    const Decoded d = decode(bytes);
    EXPECT_TRUE(d.text.has_value());
  }
}

// ---- loading a file ------------------------------------------------------------

TEST(ZQGedcomFileLoad, UnreadableFiles) {
  // One path does not exist and the other is a directory. Both leave the object without records,
  // path or text and with a single error, so a caller can tell a failed load by the null record
  // set.
  for (const std::string& path :
       {std::string("/nonexistent/fernlow.ged"), std::filesystem::temp_directory_path().string()}) {
    SCOPED_TRACE(path);
    ZQLogCapture log;
    ZQGedcomFile file(path);
    EXPECT_EQ(file.recordSet(), nullptr);
    EXPECT_FALSE(file.path().has_value());
    EXPECT_FALSE(file.string().has_value());
    EXPECT_EQ(file.errors()->count(), 1);
  }
}

// An empty file is not a failed one: it has a path, a record set with no records, and a text that
// is present but empty. All three flags are set, since no byte speaks against any of them.
TEST(ZQGedcomFileLoad, EmptyFile) {
  TempFile empty("");
  ZQLogCapture log;
  ZQGedcomFile file(empty.path());
  ASSERT_NE(file.recordSet(), nullptr);
  EXPECT_EQ(file.recordSet()->count(), 0);
  EXPECT_EQ(file.string(), ZQOptText(u""));
  EXPECT_EQ(file.path(), empty.path());
  EXPECT_TRUE(contains(log.lines(), "isAscii:1 isAnsel:1 isUtf8:1"));
}

TEST(ZQGedcomFileLoad, RecordsFromTheDecodedText) {
  TempFile ged("\xEF\xBB\xBF" "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Ren\xC3\xA9 /M\xC3\xBCller/\r\n"
               "0 TRLR\r\n");
  ZQLogCapture log;
  ZQGedcomFile file(ged.path());
  ASSERT_NE(file.recordSet(), nullptr);
  // The three records are HEAD, the person and TRLR.
  EXPECT_EQ(file.recordSet()->count(), 3);  // the header survives its byte-order mark
  EXPECT_EQ(file.recordSet()->numIndis(), 1);
  EXPECT_EQ(file.errors()->count(), 0);
  // The same list, not a copy: errors found in decoding and errors found in the records are
  // counted together.
  EXPECT_EQ(file.recordSet()->errors(), file.errors());
  const ZQGedcomIndiRecord* person = file.recordSet()->indiWithKey(u"@I1@");
  ASSERT_NE(person, nullptr);
  ASSERT_NE(person->name(), nullptr);
  EXPECT_EQ(person->name()->value(), ZQOptText(u"Ren\u00E9 /M\u00FCller/"));
}

TEST(ZQGedcomFileLoad, LinesKeptBeyondTheFileKeepTheirTexts) {
  // Loaded lines refer into the file's decoded text; a line a view still
  // holds keeps that text alive after the file and its records are gone.
  TempFile ged("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /M\xC3\xBCller/\n2 GIVN Ren\xC3\xA9\n0 TRLR\n");
  ZQLogCapture log;
  // Declared outside the block so that this reference outlives the file, which is destroyed at the
  // block's end together with its record set.
  ZQNodeRef root;
  {
    ZQGedcomFile file(ged.path());
    ASSERT_NE(file.recordSet(), nullptr);
    root = file.recordSet()->indiWithKey(u"@I1@")->root();
  }
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(gedcomNode(root)->key(), ZQOptText(u"@I1@"));
  ASSERT_EQ(root->numChildren(), 1);
  // The whole branch is read back, values included, as a lost text could show in any line and not
  // only in the key.
  EXPECT_EQ(root->fullDescription(std::nullopt), u"0 @I1@ INDI\n1 NAME Ren\u00E9 /M\u00FCller/\n2 GIVN Ren\u00E9\n");
}

TEST(ZQGedcomFileLoad, LargeFilesReadInPiecesWhole) {
  // Past the size from which a file is read in pieces side by side; the
  // odd length leaves a short last piece, the random bytes show any piece
  // read to the wrong place.
  std::mt19937 random(7);
  // The bytes are added one by one, so the loop stops at exactly 9 MiB and 7 bytes. They are
  // printable and without line ends, and only the reader sees them, as no records are built here.
  std::string bytes = "0 HEAD\n1 CHAR UTF-8\n0 @N1@ NOTE ";
  while (bytes.size() < (9 << 20) + 7) bytes += static_cast<char>(' ' + random() % 95);
  TempFile ged(bytes);
  // One thread is the plain case; 3 and 8 divide the work differently, and the result must not
  // depend on that.
  for (size_t threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    ThreadLimitScope limit(threads);
    const std::optional<std::string> read = ZQFileReader::readAll(ged.path());
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == bytes);
  }
}
