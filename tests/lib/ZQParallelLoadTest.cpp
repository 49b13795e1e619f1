// A large load is cut into ranges that run side by side. Whatever the
// number of threads, it must give what one pass from the first byte gives:
// the same text, records, line numbers, counts and log lines in the same
// order. The file here is large enough to be cut and has a fault of every
// kind in every part, some of them right where a cut may fall.

#include <random>

#include <fmt/format.h>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"
#include "SameRecords.h"
#include "TestSupport.h"

namespace {

// One part of the file: persons and a family with broken links, a wrong
// sex, a duplicate key, an undefined source, a bad line, an illegal level,
// a record without key, accented names (UTF-8) and the three line ends.
std::string part(int n) {
  const char* end = n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\n" : "\r";
  return fmt::format(
      "0 @I{0}A@ INDI{1}1 NAME Jan /Kowalski/{1}1 SEX M{1}1 FAMS @F{0}@{1}1 FAMC @F{0}X@{1}"
      "0 @I{0}B@ INDI{1}1 NAME Zo\xC3\xAB /Bront\xC3\xAB/{1}1 SEX M{1}1 FAMS @F{0}@{1}3 DATE 1900{1}"
      "this line is bad{1}"
      "0 @F{0}@ FAM{1}1 HUSB @I{0}A@{1}1 WIFE @I{0}B@{1}1 CHIL @I{0}C@{1}1 SOUR @S{0}@{1}"
      "0 @I{0}A@ INDI{1}1 NAME Twice /Same/{1}"
      "0 NOTE without key{1}1 CONT caf\xC3\xA9{1}",
      n, end);
}

std::string largeFile(size_t minimumSize) {
  std::string bytes = "0 HEAD\n1 CHAR UTF-8\n";
  for (int n = 0; bytes.size() < minimumSize; ++n) bytes += part(n);
  return bytes + "0 TRLR\n";
}

struct Load {
  std::vector<std::string> log;
  ZQOptText text;
  std::vector<std::string> records;  // each record's GEDCOM text and line number
  int32_t errors = 0;
  int32_t numNodes = 0;
  std::vector<std::string> nameKeys;
};

Load load(const std::string& bytes, size_t threads) {
  ThreadLimitScope limit(threads);
  Load result;
  ZQLogCapture capture;
  ZQGedcomErrors errors;
  result.text = ZQGedcomFile::decodeData(bytes, &errors);
  ZQGedcomRecordSet set(ZQTextView(*result.text), &errors);
  for (const auto& record : *set.records())
    result.records.push_back(fmt::format("{}:{}", record->lineNumber(), toUtf8(record->description())));
  for (const ZQGedcomIndiRecord* person : set.indiRecords())
    if (const auto* keys = set.indisWithNameKey(person->gedcomName()->key()))
      result.nameKeys.push_back(toUtf8(keys->back()));
  result.errors = errors.count();
  result.numNodes = set.numNodes();
  result.log = capture.lines();
  return result;
}

}  // namespace

TEST(ZQParallelLoad, GivesWhatOnePassGives) {
  const std::string bytes = largeFile(3 << 20);
  const Load single = load(bytes, 1);
  ASSERT_TRUE(single.text);
  ASSERT_GT(single.records.size(), 10000u);
  EXPECT_GT(single.errors, 10000);
  for (size_t threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    const Load split = load(bytes, threads);
    EXPECT_EQ(split.text, single.text);
    EXPECT_EQ(split.records, single.records);
    EXPECT_EQ(split.errors, single.errors);
    EXPECT_EQ(split.numNodes, single.numNodes);
    EXPECT_EQ(split.nameKeys, single.nameKeys);
    ASSERT_EQ(split.log.size(), single.log.size());
    EXPECT_TRUE(split.log == single.log);
  }
}

// UTF-16 (both byte orders, surrogate pairs most everywhere, lone
// surrogates, an odd last byte) and a code page decode in ranges exactly as
// in one pass: the same text, replacements and log lines.
TEST(ZQParallelLoad, DecodesAsOnePass) {
  std::mt19937 random(20261221);
  // Mostly pairs, and each file once more with two units more, which moves
  // the cuts by a unit: some cuts fall inside a pair.
  auto utf16 = [&random](bool bigEndian, size_t extraUnits, bool oddEnd) {
    const std::vector<std::vector<uint16_t>> pieces = {
        {0xD83D, 0xDE00}, {0xD83D, 0xDE00}, {0xD83D, 0xDE00}, {0xD834, 0xDD1E}, {0xD834, 0xDD1E},
        {0x0061}, {0x00E9}, {0x4E2D}, {0xD800}, {0xDC00}, {0x000A}, {0xD83D, 0xDE00}};
    std::vector<uint16_t> units;
    for (char c : std::string("0 HEAD\n")) units.push_back(static_cast<unsigned char>(c));
    while (units.size() < (9u << 17)) {
      const auto& piece = pieces[random() % pieces.size()];
      units.insert(units.end(), piece.begin(), piece.end());
    }
    units.insert(units.end(), extraUnits, 0x0062);
    std::string bytes;
    for (uint16_t unit : units) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return oddEnd ? bytes + "x" : bytes;
  };
  std::string codePage = "0 HEAD\n1 CHAR ANSI\n";
  const char codePageBytes[] = {'a', 'e', ' ', '\n', '\x80', '\x81', '\x9F', '\xE9', '\xFF', '\x8D'};
  while (codePage.size() < (9u << 18)) codePage += codePageBytes[random() % std::size(codePageBytes)];

  // The byte dump is left out (its ranges have a test of their own): it
  // would log a line for most bytes here.
  DeliverableScope powerPC(ZQDeliverableKind::PowerPC);
  for (const std::string& bytes : {utf16(false, 0, false), utf16(false, 2, false), utf16(true, 0, false),
                                    utf16(true, 2, false), utf16(false, 0, true), codePage}) {
    // A million log lines: written bare into memory, not captured one by one.
    std::vector<std::string> logs;
    std::vector<ZQOptText> texts;
    for (size_t threads : {1, 8}) {
      ThreadLimitScope limit(threads);
      char* data = nullptr;
      size_t size = 0;
      std::FILE* stream = open_memstream(&data, &size);
      ZQLog::setOutput(stream, ZQLog::Style::Bare);
      texts.push_back(ZQGedcomFile::decodeData(bytes, nullptr));
      ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
      std::fclose(stream);
      logs.emplace_back(data, size);
      std::free(data);
    }
    ASSERT_TRUE(texts[0]);
    EXPECT_TRUE(texts[1] == texts[0]);
    EXPECT_GT(logs[0].size(), 0u);
    EXPECT_TRUE(logs[1] == logs[0]);
  }
}

TEST(ZQParallelLoad, CutsLinesAsSplitLinesDoes) {
  // Grouping a whole text in ranges against grouping the lines splitLines cuts.
  const std::string bytes = largeFile(2 << 20);
  ThreadLimitScope limit(8);  // cut into ranges on any machine
  const ZQText text = fromUtf8(bytes);
  const std::vector<ZQTextView> lines = ZQUnicode::splitLines(text);
  for (std::string_view tail : {"", "\n", "\r\n", "\n\n", "1 CONT no line end"}) {
    SCOPED_TRACE(tail);
    const ZQText whole = text + fromUtf8(tail);
    const std::vector<ZQTextView> wholeLines = ZQUnicode::splitLines(whole);
    ZQLogCapture fromLines;
    ZQGedcomErrors lineErrors;
    int64_t lineNodes = 0;
    const auto expected = ZQGedcomRecord::gedcomRecordsFromStrings(&wholeLines, 0, &lineErrors, &lineNodes);
    ZQLogCapture fromText;
    ZQGedcomErrors textErrors;
    int64_t textNodes = 0;
    const auto actual = ZQGedcomRecord::gedcomRecordsFromText(whole, &textErrors, &textNodes);
    ASSERT_NO_FATAL_FAILURE(expectSameRecords(actual, expected));
    EXPECT_EQ(textErrors.count(), lineErrors.count());
    EXPECT_EQ(textNodes, lineNodes);
    EXPECT_TRUE(fromText.lines() == fromLines.lines());
  }
}

TEST(ZQParallelLoad, AFailingRangeFailsTheStepAfterTheOthersEnd) {
  std::vector<int> done(6, 0);
  EXPECT_THROW(ZQParallel::run(done.size(),
                               [&done](size_t range) {
                                 if (range == 3) throw std::bad_alloc();
                                 done[range] = 1;
                               }),
               std::bad_alloc);
  EXPECT_EQ(done, (std::vector<int>{1, 1, 1, 0, 1, 1}));
}
