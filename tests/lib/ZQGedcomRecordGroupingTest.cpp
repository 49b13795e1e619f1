// Lines into records: placement by level, line numbers, reports and limits.

#include <fmt/format.h>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecord.h"
#include "ZQGedcomSourRecord.h"
#include "platform/ZQLog.h"
#include "TestSupport.h"

namespace {

// Goes by the class of the record object, not by its tag, so it shows which class the grouping
// chose. HEAD, TRLR and NOTE records come out as plain.
const char* kindOf(const ZQGedcomRecord& record) {
  if (dynamic_cast<const ZQGedcomIndiRecord*>(&record)) return "indi";
  if (dynamic_cast<const ZQGedcomFamRecord*>(&record)) return "fam";
  if (dynamic_cast<const ZQGedcomSourRecord*>(&record)) return "sour";
  return "plain";
}

// Each record as "[kind]" and then its lines, "number: line", two spaces of
// indent per depth, with parent links checked on the way.
std::string outlineOf(const ZQGedcomRecordList& records) {
  std::string out;
  for (const auto& record : records) {
    out += fmt::format("[{}]\n", kindOf(*record));
    struct Item {
      ZQGedcomNode* node;
      int depth;
    };
    // A stack of its own instead of recursion; the raw pointers stay valid because the records own
    // the nodes throughout.
    std::vector<Item> pending{{record->root().get(), 0}};
    while (!pending.empty()) {
      Item item = pending.back();
      pending.pop_back();
      out += fmt::format("{}{}: {}\n", std::string(2 * item.depth, ' '), item.node->lineNumber(),
                         u8(item.node->description()));
      if (!item.node->children()) continue;
      // Children are pushed last to first, so that the first one is popped next and the outline
      // follows the order of the lines.
      for (auto child = item.node->children()->rbegin(); child != item.node->children()->rend(); ++child) {
        // This has to be an EXPECT: an ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ((*child)->parent(), item.node);
        pending.push_back({gedcomNode(*child), item.depth + 1});
      }
    }
  }
  return out;
}

struct GroupingCase {
  const char* name;
  const char* text;  // lines cut at \n
  // The largest number of records to read; zero or a negative number sets no limit.
  int32_t maxCount;
  const char* outline;
  // Each error gives two lines, one from the grouping and one from the error list when it is
  // added.
  std::vector<std::string> log;
};

// A line may be at most one level deeper than the last line kept. In the dropped jump, level 3
// after level 1 is refused, level 4 is still measured against level 1 and refused too, and level 2
// then fits under BIRT. With a limit of one, reading stops at the second level-0 line, so the bad
// lines after it are not reported. Empty lines are passed over in silence here, although the line
// parser alone calls them an error.
const GroupingCase kCases[] = {
    {"records of three kinds",
     "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME John /Smith/\n2 GIVN John\n1 SEX M\n0 TRLR", 0,
     "[plain]\n1: 0 HEAD\n  2: 1 CHAR ANSEL\n"
     "[indi]\n3: 0 @I1@ INDI\n  4: 1 NAME John /Smith/\n    5: 2 GIVN John\n  6: 1 SEX M\n"
     "[plain]\n7: 0 TRLR\n",
     {}},
    {"empty lines count in the numbers",
     "0 HEAD\n\n1 CHAR ANSEL\n\n0 @I1@ INDI\n\n1 NAME John /Smith/\n\n2 GIVN John\n\n1 SEX M\n\n0 TRLR\n", 0,
     "[plain]\n1: 0 HEAD\n  3: 1 CHAR ANSEL\n"
     "[indi]\n5: 0 @I1@ INDI\n  7: 1 NAME John /Smith/\n    9: 2 GIVN John\n  11: 1 SEX M\n"
     "[plain]\n13: 0 TRLR\n",
     {}},
    {"blank lines are skipped without report", "0 HEAD\n   \n\t\n1 CHAR UTF-8", 0,
     "[plain]\n1: 0 HEAD\n  4: 1 CHAR UTF-8\n", {}},
    {"a level-2 line right after a level-0 line", "0 @F1@ FAM\n2 DATE 1900\n1 HUSB @I1@", 0,
     "[fam]\n1: 0 @F1@ FAM\n  3: 1 HUSB @I1@\n",
     {"error: illegal level", "just added error illegalLevel at line 2"}},
    {"a negative level", "0 HEAD\n-1 FOO\n1 CHAR ASCII", 0, "[plain]\n1: 0 HEAD\n  3: 1 CHAR ASCII\n",
     {"error: illegal level", "just added error illegalLevel at line 2"}},
    {"a bad line under a level-1 line: its children go to the line before",
     "0 @I1@ INDI\n1 BIRT\n1 X\n2 DATE 1900\n0 TRLR", 0,
     "[indi]\n1: 0 @I1@ INDI\n  2: 1 BIRT\n    4: 2 DATE 1900\n[plain]\n5: 0 TRLR\n",
     {"error: line syntax", "just added error lineSyntax at line 3"}},
    {"a bad line under a level-0 line: its children are illegal levels", "0 @I1@ INDI\n1 X\n2 DATE 1900\n0 TRLR", 0,
     "[indi]\n1: 0 @I1@ INDI\n[plain]\n4: 0 TRLR\n",
     {"error: line syntax", "just added error lineSyntax at line 2", "error: illegal level",
      "just added error illegalLevel at line 3"}},
    {"a dropped jump leaves the previous line in place",
     "0 @I1@ INDI\n1 BIRT\n3 DATE 1900\n4 TIME 12:00\n2 PLAC Ely", 0,
     "[indi]\n1: 0 @I1@ INDI\n  2: 1 BIRT\n    5: 2 PLAC Ely\n",
     {"error: illegal level", "just added error illegalLevel at line 3", "error: illegal level",
      "just added error illegalLevel at line 4"}},
    {"a climb of several levels", "0 @S1@ SOUR\n1 DATA\n2 EVEN\n3 DATE 1900\n4 TIME x\n1 TITL Book", 0,
     "[sour]\n1: 0 @S1@ SOUR\n  2: 1 DATA\n    3: 2 EVEN\n      4: 3 DATE 1900\n        5: 4 TIME x\n"
     "  6: 1 TITL Book\n",
     {}},
    {"two level-0 lines in a row", "0 @N1@ NOTE\n0 @N2@ NOTE text", 0,
     "[plain]\n1: 0 @N1@ NOTE\n[plain]\n2: 0 @N2@ NOTE text\n", {}},
    {"lines before the first level-0 line are dropped", "1 NAME a\n2 GIVN a\n3 XY y\n1 SEX M\n0 HEAD", 0,
     "[plain]\n5: 0 HEAD\n", {}},
    {"only a jump is reported among the leading lines", "1 NAME a\n3 GIVN a\n2 SURN b", 0, "",
     {"error: illegal level", "just added error illegalLevel at line 2"}},
    {"a limit of one stops at the second level-0 line", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n-1 X\n1 X\n0 TRLR", 1,
     "[plain]\n1: 0 HEAD\n  2: 1 CHAR ANSEL\n", {}},
    {"a limit of two", "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n1 X", 2, "[plain]\n1: 0 HEAD\n[indi]\n2: 0 @I1@ INDI\n",
     {}},
    {"a limit not reached", "0 HEAD\n0 TRLR", 5, "[plain]\n1: 0 HEAD\n[plain]\n2: 0 TRLR\n", {}},
    {"a negative limit limits nothing", "0 HEAD\n0 TRLR", -1, "[plain]\n1: 0 HEAD\n[plain]\n2: 0 TRLR\n", {}},
    {"one empty text", "", 0, "", {}},
};

}  // namespace

TEST(ZQGedcomRecordGrouping, Cases) {
  for (const GroupingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ZQText text = u16(c.text);
    const std::vector<ZQTextView> lines = linesAtNewlines(text);
    ZQGedcomErrors errors;
    ZQLogCapture log;
    std::optional<ZQGedcomRecordList> records = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, c.maxCount, &errors);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(outlineOf(*records), c.outline);
    EXPECT_EQ(log.lines(), c.log);
    EXPECT_EQ(errors.count(), static_cast<int32_t>(c.log.size() / 2));
  }
}

// No list comes back for a null or empty input. That differs from a list holding one empty line,
// which gives a present but empty record list, as the last table case expects.
TEST(ZQGedcomRecordGrouping, AbsentOrEmptyListGivesNoList) {
  const std::vector<ZQTextView> none;
  EXPECT_FALSE(ZQGedcomRecord::gedcomRecordsFromStrings(nullptr, nullptr).has_value());
  EXPECT_FALSE(ZQGedcomRecord::gedcomRecordsFromStrings(&none, nullptr).has_value());
}

TEST(ZQGedcomRecordGrouping, WithoutErrorListOnlyItsOwnLinesAreLogged) {
  const ZQText text = u"0 HEAD\n1 X\n3 DATE x";
  const std::vector<ZQTextView> lines = linesAtNewlines(text);
  ZQLogCapture log;
  auto records = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr);
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(records->size(), 1u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: line syntax", "error: illegal level"}));
}

TEST(ZQGedcomRecordGrouping, DroppedLinesAreReleased) {
  const ZQText text = u"1 NAME a\n2 GIVN a\n0 HEAD\n-1 X\n3 Y z\n0 TRLR";
  const std::vector<ZQTextView> lines = linesAtNewlines(text);
  ZQLogCapture log;
  const int64_t before = ZQNode::numAllocated() - ZQNode::numDeallocated();
  {
    auto records = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr);
    EXPECT_EQ(ZQNode::numAllocated() - ZQNode::numDeallocated() - before, 2);  // HEAD and TRLR
  }
  EXPECT_EQ(ZQNode::numAllocated() - ZQNode::numDeallocated(), before);
}

TEST(ZQGedcomRecordGrouping, VeryDeepRecordLoadsAndReleases) {
  // One level deeper on every line: nothing may recurse over the depth.
  ZQText text = u"0 @I1@ INDI\n";
  constexpr int kDepth = 200000;
  for (int level = 1; level <= kDepth; ++level) text += fromUtf8(fmt::format("{} NOTE x\n", level));
  text += u"0 TRLR";
  const std::vector<ZQTextView> lines = linesAtNewlines(text);
  auto records = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0]->numNodes(), kDepth + 1);
  EXPECT_EQ((*records)[0]->getNodesWithTag(u"NOTE").size(), static_cast<size_t>(kDepth));
}
