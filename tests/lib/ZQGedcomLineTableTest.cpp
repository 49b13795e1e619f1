// Loaded records keep their lines in a line table and build their trees
// only when asked: the tree must be exactly the tree of the lines, on any
// thread, and its nodes must keep their texts after the set and the text
// are gone.

#include <thread>

#include <fmt/format.h>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
#include "platform/ZQUnicode.h"
#include "TestSupport.h"

namespace {

using Line = ZQGedcomRecord::Line;

// Every difference between a record's lines and its tree, walked in file order.
std::vector<std::string> mismatches(const ZQGedcomRecord& record) {
  std::vector<std::string> found;
  std::vector<std::pair<const ZQGedcomNode*, int32_t>> pending{{record.root().get(), 0}};
  size_t at = 0;
  const std::span<const Line> lines = record.lines();
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (at == lines.size()) {
      found.push_back("more nodes than lines");
      break;
    }
    const Line& line = lines[at++];
    const std::string where = fmt::format("line {}: ", record.lineNumberOf(line));
    if (node->tag() != record.tagOf(line)) found.push_back(where + "tag");
    if (line.level != depth || node->level() != depth) found.push_back(where + "level");
    if (node->value() != record.valueOf(line)) found.push_back(where + "value");
    if (node->lineNumber() != record.lineNumberOf(line)) found.push_back(where + "line number");
    if (const ZQNodeList* children = node->children())
      for (auto child = children->rbegin(); child != children->rend(); ++child)
        pending.emplace_back(gedcomNode(*child), depth + 1);
  }
  if (at != lines.size()) found.push_back("more lines than nodes");
  if (record.rootKey() != record.root()->key()) found.push_back("root key");
  return found;
}

struct TreeCase {
  const char* name;
  const char16_t* text;
  std::vector<std::string> records;  // each record's line number and GEDCOM text
};

const TreeCase kTrees[] = {
    {"keys below level 0, absent and present values",
     u"0 @I1@ INDI\n1 @N1@ NOTE first\n2 CONT\n2 @X@ CONC  two words  \n1 NAME A /B/",
     {"1:0 @I1@ INDI\n1 @N1@ NOTE first\n2 CONT\n2 @X@ CONC two words\n1 NAME A /B/\n"}},
    {"blank, bad and misplaced lines are skipped, not numbered anew",
     u"1 NAME dropped\n0 HEAD\n\n   \nbad line\n0 @I1@ INDI\n1 BIRT\n3 DATE skipped\n2 DATE 1900\n1 SEX M",
     {"2:0 HEAD\n", "6:0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n1 SEX M\n"}},
    {"levels going back up several steps, CR LF (two line ends), no final line end",
     u"0 @F1@ FAM\r\n1 MARR\r\n2 PLAC here\r\n3 MAP\r\n4 LATI N1\r\n1 CHIL @I1@\r\n0 TRLR",
     {"1:0 @F1@ FAM\n1 MARR\n2 PLAC here\n3 MAP\n4 LATI N1\n1 CHIL @I1@\n", "13:0 TRLR\n"}},
};

// The text is loaded once kept by an owner (lines refer into it) and once
// copied; both must give the same trees.
std::unique_ptr<ZQGedcomRecordSet> loadSet(const ZQText& text, bool kept) {
  const ZQLogCapture quiet;
  if (!kept) return std::make_unique<ZQGedcomRecordSet>(ZQTextView(text), nullptr);
  auto owner = std::make_shared<ZQText>(text);
  return std::make_unique<ZQGedcomRecordSet>(ZQTextView(*owner), nullptr, owner);
}

}  // namespace

TEST(ZQGedcomLineTable, TreeBuiltLaterIsTheTreeOfTheLines) {
  for (const TreeCase& c : kTrees) {
    for (const bool kept : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, {}", c.name, kept ? "text kept" : "text copied"));
      const auto set = loadSet(c.text, kept);
      std::vector<std::string> records;
      for (const auto& record : *set->records()) {
        records.push_back(fmt::format("{}:{}", record->lineNumber(), u8(record->description())));
        EXPECT_EQ(mismatches(*record), std::vector<std::string>{});
        EXPECT_EQ(record->numNodes(), record->root()->treeSize());
      }
      EXPECT_EQ(records, c.records);
    }
  }
}

TEST(ZQGedcomLineTable, NodesKeepTheirTextsAfterTheSetAndTheText) {
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "text kept" : "text copied");
    ZQNodeRef name;
    ZQNodeRef deep;
    {
      const auto set = loadSet(u"0 @I1@ INDI\n1 NAME John /Smith/\n2 @K@ GIVN John\n0 TRLR", kept);
      const ZQGedcomIndiRecord* person = set->indiByIndex(0);
      ASSERT_NE(person, nullptr);
      name = person->root()->children()->front();
      deep = name->children()->front();
    }
    EXPECT_EQ(u8opt(name->value()), "John /Smith/");
    EXPECT_EQ(u8(gedcomNode(deep)->description()), "2 @K@ GIVN John");
    EXPECT_EQ(name->parent(), nullptr);  // its record's tree is gone
  }
}

TEST(ZQGedcomLineTable, TreesAskedForOnManyThreadsAreBuiltOnce) {
  ZQText text = u"0 HEAD\n";
  for (int n = 0; n < 2000; ++n)
    text += u16(fmt::format("0 @I{0}@ INDI\n1 NAME P{0} /S/\n1 BIRT\n2 DATE {0}\n1 FAMC @F{0}@\n", n));
  const auto set = loadSet(text, true);
  const ZQGedcomRecordList& records = *set->records();
  constexpr size_t kThreads = 8;
  // Per thread, each record's root and, for a person, its first FAMC line.
  std::vector<std::vector<const ZQNode*>> seen(kThreads, std::vector<const ZQNode*>(2 * records.size()));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Half the threads go backwards, so that they meet the others halfway.
      for (size_t n = 0; n < records.size(); ++n) {
        const size_t i = t % 2 ? records.size() - 1 - n : n;
        seen[t][2 * i] = records[i]->root().get();
        if (auto* person = dynamic_cast<const ZQGedcomIndiRecord*>(records[i].get())) seen[t][2 * i + 1] = person->famc();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
  for (const auto& record : records) EXPECT_EQ(mismatches(*record), std::vector<std::string>{});
}

TEST(ZQGedcomLineTable, NewRootBringsItsLines) {
  const auto set = loadSet(u"0 @I1@ INDI\n1 NAME Old /One/\n1 FAMC @F1@", true);
  ZQGedcomIndiRecord* person = set->indiByIndex(0);
  ASSERT_NE(person, nullptr);
  auto root = std::make_shared<ZQGedcomNode>(0, u"@I2@", u"INDI", std::nullopt, 7);
  auto name = std::make_shared<ZQGedcomNode>(1, u"NAME", u"New /Two/", 8);
  root->addChild(name);
  person->setRoot(root);
  // The tree's texts change afterwards: the lines keep copies.
  name->setValue(u"Changed /Three/");

  EXPECT_EQ(person->root(), root);
  EXPECT_EQ(person->key(), ZQOptText(u"@I1@"));  // the record's key is set apart
  EXPECT_EQ(person->rootKey(), ZQOptTextView(u"@I2@"));
  EXPECT_EQ(person->lineNumber(), 7);
  EXPECT_EQ(person->numNodes(), 2);
  ASSERT_EQ(person->lines().size(), 2u);
  EXPECT_EQ(u8opt(person->valueOf(person->lines()[1])), "New /Two/");
  EXPECT_EQ(person->nameArray(), ZQGedcomNodes{name.get()});
  EXPECT_TRUE(person->famcArray().empty());
  EXPECT_EQ(set->fatherOfIndi(person), nullptr);
}

namespace {

// A line as its table gives it back: "number level key tag [value] links".
std::string described(const ZQGedcomLineTable& table, const Line& line) {
  const ZQOptTextView value = table.valueOf(line);
  return fmt::format("{} {} {} {} {}{}", table.lineNumberOf(line), line.level, u8opt(table.keyOf(line)),
                     u8(table.tagOf(line)), value ? "[" + u8(*value) + "]" : "-", line.links() ? " links" : "");
}

bool liesIn(ZQTextView part, ZQTextView text) {
  const std::less_equal<> notAfter;
  return notAfter(text.data(), part.data()) && notAfter(part.data() + part.size(), text.data() + text.size());
}

struct AddedLine {
  const char16_t* text;
  int32_t number;
};

// Lines left out before the first, in the middle and before the last, the
// first two lines two apart (as with CR LF line ends) and the others not; a
// value absent, empty, a link, 7.0's "@@" and @VOID@; a deep level.
const AddedLine kAddedLines[] = {
    {u"0 @I1@ INDI", 3},          {u"1 NAME John /Smith/", 5}, {u"1 NOTE", 6},
    {u"1 NOTE @@not a link", 9},  {u"1 FAMC @F1@", 10},        {u"1 FAMS @VOID@", 11},
    {u"1000000 @K@ DEEP x", 12},  {u"0 TRLR", 40},
};

}  // namespace

TEST(ZQGedcomLineTable, EachLineGivesBackWhatWasAdded) {
  ZQText text;
  for (const AddedLine& added : kAddedLines) text += (text.empty() ? u"" : u"\n") + ZQText(added.text);
  const auto owner = std::make_shared<ZQText>(text);
  const std::vector<ZQTextView> cut = ZQUnicode::splitLines(*owner);
  ASSERT_EQ(cut.size(), std::size(kAddedLines));

  const std::vector<std::string> as551 = {
      "3 0 @I1@ INDI -",       "5 1 <absent> NAME [John /Smith/]", "6 1 <absent> NOTE -",
      "9 1 <absent> NOTE [@@not a link]", "10 1 <absent> FAMC [@F1@] links", "11 1 <absent> FAMS [@VOID@] links",
      "12 1000000 @K@ DEEP [x]", "40 0 <absent> TRLR -"};
  std::vector<std::string> as70 = as551;
  as70[3] = "9 1 <absent> NOTE [@not a link]";
  as70[5] = "11 1 <absent> FAMS [@VOID@]";

  for (const bool gedcom7 : {false, true}) {
    for (const bool kept : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, {}", gedcom7 ? "7.0" : "5.5.1", kept ? "text kept" : "text copied"));
      ZQGedcomLineTable table(kept ? owner : nullptr, *owner);
      for (size_t i = 0; i < cut.size(); ++i) {
        ZQOptText error;
        const std::optional<ZQGedcomNode::Parts> parts = ZQGedcomNode::parse(cut[i], error);
        ASSERT_TRUE(parts);
        table.add(*parts, kAddedLines[i].number, gedcom7);
      }
      std::vector<std::string> lines;
      for (const Line& line : table.lines(0, table.size())) {
        lines.push_back(described(table, line));
        // Values of a kept text are read from it, not copied.
        if (const ZQOptTextView value = table.valueOf(line)) {
          EXPECT_EQ(liesIn(*value, *owner), kept) << lines.back();
        }
      }
      EXPECT_EQ(lines, gedcom7 ? as70 : as551);
    }
  }
}

TEST(ZQGedcomLineTable, LinesKeepTheirNumbersInEveryRangeOfALoad) {
  // Large enough to be grouped in ranges, with blank, bad and misplaced
  // lines left out at the start, here and there, and at the end; with LF
  // line ends and with CR LF, where a line counts two.
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    ZQText text;
    std::vector<std::string> expected;
    int32_t number = 0;
    const auto line = [&](const std::string& content, bool kept) {
      text += u16(content + lineEnd);
      if (kept) expected.push_back(fmt::format("{} {}", number + 1, content));
      number += static_cast<int32_t>(lineEnd.size());
    };
    line("1 NOTE before any record", false);
    line("", false);
    line("0 HEAD", true);
    for (int n = 0; n < 20000; ++n) {
      line(fmt::format("0 @I{}@ INDI", n), true);
      line(fmt::format("1 NAME P{} /S/", n), true);
      if (n % 7 == 0) line("", false);
      if (n % 11 == 0) line("3 DATE too deep", false);
      if (n % 13 == 0) line("not a line", false);
      line("1 BIRT", true);
      line(fmt::format("2 DATE {}", 1800 + n % 200), true);
    }
    line("0 TRLR", true);
    line("", false);
    line("bad at the end", false);
    ASSERT_GT(text.size(), size_t{1024 * 1024});

    for (const bool kept : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, {}", lineEnd.size() == 1 ? "LF" : "CR LF", kept ? "text kept" : "text copied"));
      const auto set = loadSet(text, kept);
      std::vector<std::string> lines;
      for (const auto& record : *set->records()) {
        for (const Line& each : record->lines()) {
          const ZQOptTextView key = record->lineTable()->keyOf(each);
          const ZQOptTextView value = record->valueOf(each);
          lines.push_back(fmt::format("{} {}{} {}{}", record->lineNumberOf(each), each.level, key ? " " + u8(*key) : "",
                                      u8(record->tagOf(each)), value ? " " + u8(*value) : ""));
        }
      }
      EXPECT_EQ(lines, expected);
    }
  }
}

TEST(ZQGedcomLineTable, LinesOfATreeKeepItsNumbersWhateverTheyAre) {
  auto root = std::make_shared<ZQGedcomNode>(0, u"@I1@", u"INDI", std::nullopt, 7);
  const std::pair<int32_t, ZQOptText> children[] = {
      {7, u"same number"}, {2, u""}, {INT32_MAX, std::nullopt}, {INT32_MIN, u"x"}, {INT32_MIN + 1, u"y"}, {0, u"z"}};
  for (const auto& [lineNumber, value] : children)
    root->addChild(std::make_shared<ZQGedcomNode>(1, u"NOTE", value, lineNumber));
  const auto table = ZQGedcomLineTable::fromTree(*root);
  ASSERT_EQ(table->size(), std::size(children) + 1);
  const std::span<const Line> lines = table->lines(0, table->size());
  EXPECT_EQ(table->lineNumberOf(lines[0]), 7);
  EXPECT_EQ(table->valueOf(lines[0]), std::nullopt);
  for (size_t i = 0; i < std::size(children); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table->lineNumberOf(lines[i + 1]), children[i].first);
    EXPECT_EQ(table->valueOf(lines[i + 1]), children[i].second);
  }
}

TEST(ZQGedcomLineTable, CopiedValuesStayWhereTheyAreAsTheTableGrows) {
  // Values short and long, some longer than the first blocks of copies,
  // none kept in a text; one read at the start must stay valid.
  ZQGedcomLineTable table;
  std::vector<ZQText> values;
  ZQTextView first;
  for (int n = 0; n < 20000; ++n) {
    const size_t length = n % 997 == 0 ? 1500 + 40 * static_cast<size_t>(n) : static_cast<size_t>(n % 50);
    values.push_back(ZQText(length, static_cast<char16_t>(u'a' + n % 26)));
    table.add({1, std::nullopt, u"NOTE", ZQTextView(values.back())}, n + 1);
    if (n == 0) first = *table.valueOf(table.lines(0, 1)[0]);
  }
  const std::span<const Line> lines = table.lines(0, table.size());
  ASSERT_EQ(lines.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    ASSERT_EQ(table.valueOf(lines[i]), ZQOptTextView(values[i])) << "line " << i;
    ASSERT_NE(table.valueOf(lines[i])->data(), values[i].data()) << "line " << i;
  }
  EXPECT_EQ(first.data(), table.valueOf(lines[0])->data());
  const ZQGedcomNodeRef tree = table.buildTree(0, 1);
  EXPECT_EQ(tree->value(), ZQOptTextView(values[0]));
}

TEST(ZQGedcomLineTable, ALineHoldsPlacesAndLengthsUpToItsLimits) {
  // Beyond them a value is kept in the list beside the lines; a load of
  // more than 4 G units gets there.
  struct Case {
    uint64_t offset;
    uint64_t size;
    bool fits;
  };
  const Case cases[] = {
      {0, 0, true},
      {UINT32_MAX, 0, true},
      {uint64_t{UINT32_MAX} + 1, 0, false},
      {uint64_t{1} << 33, 5, false},
      {0, Line::kCopied - 3, true},
      {0, Line::kCopied - 2, false},
      {0, uint64_t{UINT32_MAX} + 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZQGedcomLineTable::fitsInLine(c.offset, c.size), c.fits) << c.offset << " " << c.size;
}
