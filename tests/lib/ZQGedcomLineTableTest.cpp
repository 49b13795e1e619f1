// Loaded records keep their lines in a line table and build their trees
// only when asked: the tree must be exactly the tree of the lines, on any
// thread, and its nodes must keep their texts after the set and the text
// are gone.

#include <thread>

#include <fmt/format.h>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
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
