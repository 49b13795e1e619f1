// Loading a whole text: line cutting, the typed lists, the key maps with
// their reports, the name index and the lookups.

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSourRecord.h"
#include "platform/ZQLog.h"
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// One text with what its load must give. The member count takes in each record kept, whatever its
// tag, while indis, fams and sours give the sizes of the typed lists, so the three need not add up
// to it: HEAD, INDI, FAM and TRLR make 4, 1, 1, 0.
struct LoadCase {
  const char* name;
  const char16_t* text;
  int32_t count, indis, fams, sours;
  Lines log;  // of the loading steps; the texts are sound for the checks, which add only their summaries
};

const LoadCase kLoads[] = {
    {"a sound text", u"0 HEAD\n0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR",
     4, 1, 1, 0, {}},
    {"CR LF line ends number every other line", u"0 HEAD\r\n0 @I1@ INDI\r\n1 N\r\n1 NAME A\r\n0 TRLR\r\n", 3, 1, 0,
     0, {"error: line syntax", "just added error lineSyntax at line 5"}},
    {"every line-end character ends a line",
     u"0 HEAD\v0 @I1@ INDI\f1 NAME A\u00850 @S1@ SOUR\u20280 @F1@ FAM\u20290 @N1@ NOTE\r0 TRLR\n1 X", 6, 1, 1, 1,
     {"error: line syntax", "just added error lineSyntax at line 8"}},
    {"a key defined twice by one kind", u"0 @I1@ INDI\n1 NAME A\n0 @I1@ INDI\n1 NAME B", 2, 1, 0, 0,
     {"just added error multiplyDefinedKey at line 3 with arg INDI @I1@"}},
    {"a key taken first by another kind", u"0 @X1@ INDI\n1 NAME A\n0 @X1@ FAM\n0 @X1@ SOUR\n0 @X1@ NOTE", 4, 1, 1, 1,
     {"just added error multiplyDefinedKey at line 3 with arg FAM @X1@",
      "just added error multiplyDefinedKey at line 4 with arg SOUR @X1@",
      "just added error multiplyDefinedKey at line 5 with arg NOTE @X1@"}},
    {"records without key", u"0 HEAD\n0 NOTE some text\n0 INDI\n0 @N1@ NOTE\n0 TRLR", 5, 0, 0, 0,
     {"just added error missingKey at line 2 with arg NOTE record with no key",
      "just added error missingKey at line 3 with arg INDI record with no key"}},
    {"an empty text", u"", 0, 0, 0, 0, {}},
};

// A text of std::nullopt differs from an empty one, see AbsentAndEmptyTexts. Callers set up a
// ZQLogCapture first, because the constructor already logs.
std::unique_ptr<ZQGedcomRecordSet> load(std::optional<ZQTextView> text, ZQGedcomErrors* errors = nullptr) {
  return std::make_unique<ZQGedcomRecordSet>(text, errors);
}

// The log without the checks' summary lines.
Lines loadingLines(const Lines& log) {
  // The order of the lines is kept, so the cases also fix the order in which problems are
  // reported.
  Lines out;
  for (const std::string& line : log)
    if (!line.starts_with("after validating")) out.push_back(line);
  return out;
}

}  // namespace

TEST(ZQGedcomRecordSet, Loads) {
  for (const LoadCase& c : kLoads) {
    SCOPED_TRACE(c.name);
    ZQGedcomErrors errors;
    // Errors and capture are fresh for each row; otherwise the reports of one text would show up
    // in the next comparison.
    ZQLogCapture log;
    auto set = load(ZQTextView(c.text), &errors);
    EXPECT_EQ(set->count(), c.count);
    EXPECT_EQ(set->numIndis(), c.indis);
    EXPECT_EQ(set->numFams(), c.fams);
    EXPECT_EQ(set->numSours(), c.sours);
    // The whole list is compared, so a row with an empty log also fails on any unexpected loading
    // report.
    EXPECT_EQ(loadingLines(log.lines()), c.log);
  }
}

TEST(ZQGedcomRecordSet, Lookups) {
  ZQLogCapture log;
  auto set = load(ZQTextView(u"0 HEAD\n0 @I1@ INDI\n1 NAME John /Smith/\n0 @F1@ FAM\n1 HUSB @I1@\n"
                             u"0 @S1@ SOUR\n0 @I2@ INDI\n0 @N1@ NOTE\n0 TRLR"));
  ASSERT_NE(set->indiWithKey(u"@I1@"), nullptr);
  EXPECT_EQ(set->indiWithKey(u"@I1@"), set->indiByIndex(0));
  // The index counts persons only: @I2@ follows a family and a source in the text and is still
  // number 1.
  EXPECT_EQ(set->indiWithKey(u"@I2@"), set->indiByIndex(1));
  // The at signs belong to the key, and a typed lookup does not find a key held by another kind.
  EXPECT_EQ(set->indiWithKey(u"I1"), nullptr);
  EXPECT_EQ(set->indiWithKey(u"@F1@"), nullptr);
  EXPECT_EQ(set->indiWithKey(std::nullopt), nullptr);
  EXPECT_EQ(set->indiByIndex(-1), nullptr);
  // Valid indexes run from 0 to numIndis() - 1; one step outside at either end gives null.
  EXPECT_EQ(set->indiByIndex(set->numIndis()), nullptr);
  ASSERT_NE(set->famWithKey(u"@F1@"), nullptr);
  EXPECT_EQ(set->famWithKey(u"@F1@"), set->famByIndex(0));
  EXPECT_EQ(set->famByIndex(1), nullptr);
  ASSERT_NE(set->sourWithKey(u"@S1@"), nullptr);
  EXPECT_EQ(set->sourWithKey(u"@S1@"), set->sourByIndex(0));
  // The five keys are @I1@, @F1@, @S1@, @I2@ and @N1@; HEAD and TRLR have none and stay out of the
  // index.
  EXPECT_EQ(set->fullIndex().size(), 5u);
  const ZQGedcomRecord* note = set->fullIndex().find(u"@N1@");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->tag(), u"NOTE");
  EXPECT_EQ(set->path(), std::nullopt);
  EXPECT_EQ(set->logger(), nullptr);
}

TEST(ZQGedcomRecordSet, FirstRecordOfAKeyWins) {
  ZQLogCapture log;
  auto set = load(ZQTextView(u"0 @I1@ INDI\n1 NAME First\n0 @X1@ INDI\n0 @X1@ FAM\n0 @I1@ INDI\n1 NAME Second"));
  ASSERT_NE(set->indiWithKey(u"@I1@"), nullptr);
  EXPECT_EQ(set->indiWithKey(u"@I1@")->lineNumber(), 1);
  // Three INDI records give two persons, @I1@ and @X1@, since the repeated @I1@ is left out.
  EXPECT_EQ(set->numIndis(), 2);
  // The family of a key a person took first is a family all the same, but
  // the full index keeps the person.
  ASSERT_NE(set->famWithKey(u"@X1@"), nullptr);
  const ZQGedcomRecord* first = set->fullIndex().find(u"@X1@");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag(), u"INDI");
}

TEST(ZQGedcomRecordSet, AbsentAndEmptyTexts) {
  for (std::optional<ZQTextView> text : {std::optional<ZQTextView>(), std::optional<ZQTextView>(u"")}) {
    ZQLogCapture log;
    auto set = load(text);
    EXPECT_EQ(set->count(), 0);
    EXPECT_EQ(set->numIndis(), 0);
    EXPECT_EQ(set->numNodes(), 0);
    EXPECT_EQ(set->indiByIndex(0), nullptr);
    EXPECT_EQ(set->indiWithKey(u"@I1@"), nullptr);
  }
  ZQLogCapture log;
  // Without a text there is no record list at all, so a caller of records() must check for null.
  EXPECT_EQ(load(std::nullopt)->records(), nullptr);
}

TEST(ZQGedcomRecordSet, NumNodesCountsEveryRecord) {
  ZQLogCapture log;
  EXPECT_EQ(load(ZQTextView(u"0 HEAD\n1 CHAR ANSEL"))->numNodes(), 2);
  // Lines at all depths count, whatever their tag: six lines give 6, with the level-2 BAD line
  // among them.
  EXPECT_EQ(load(ZQTextView(u"0 HEAD\n1 CHAR ANSEL\n0 NOTE x\n1 CONT y\n2 BAD z\n0 TRLR"))->numNodes(), 6);
}

TEST(ZQGedcomRecordSet, NameIndex) {
  ZQLogCapture log;
  // The awkward entries are @I2@, whose first NAME has no value and adds no key, and @I3@, whose
  // only NAME is at level 2 and is not indexed.
  auto set = load(ZQTextView(
      u"0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Jack /Smyth/\n1 NAME Joe /Brown/\n"
      u"0 @I2@ INDI\n1 NAME\n1 NAME Jane /Smith/\n"
      u"0 @I3@ INDI\n1 BIRT\n2 NAME Jim /Smith/\n"
      u"0 @I1@ INDI\n1 NAME Jill /Smith/\n"
      u"0 @I4@ INDI\n1 NAME Jo /Brown/\n1 NAME John /Smith/\n"));
  using Keys = std::vector<ZQTextView>;
  // A key is the initial of the given name and the soundex code of the surname: John /Smith/ gives
  // J and S530. The persons under a key stand in the order of the text.
  const auto& index = set->nameIndex();
  EXPECT_EQ(index.size(), 2u);
  // Smith and Smyth share a soundex code, so @I1@ is listed once under JS530;
  // the second @I1@ record is not a person of the set.
  EXPECT_EQ(index.at(u"JS530"), (Keys{u"@I1@", u"@I2@", u"@I4@"}));
  // A person is listed under the key of each of his names, so @I1@ is here through Joe /Brown/ as
  // well as under JS530.
  EXPECT_EQ(index.at(u"JB650"), (Keys{u"@I1@", u"@I4@"}));
}
