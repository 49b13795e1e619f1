// The consistency checks' building blocks: the kind rule, the sex code and
// the four counting operations. Whole loads with their reports are checked
// end to end in tests/cli/ZQCliChecksTest.cpp.

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;
using Numbers = std::vector<int32_t>;

ZQOptText opt(const char16_t* text) { return text ? ZQOptText(text) : std::nullopt; }

}  // namespace

// Only the single letter M or F counts, in either case, giving 1 or 2. Longer words, other letters
// and a missing value give 0.
TEST(ZQGedcomRecordSetChecks, SexValue) {
  struct Case {
    const char16_t* value;  // nullptr: a SEX line without value
    int32_t code;
  };
  const Case cases[] = {{u"M", 1}, {u"m", 1}, {u"F", 2}, {u"f", 2},  {u"U", 0},  {u"X", 0},
                        {u"Male", 0}, {u" m", 0}, {u"mm", 0}, {u"", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(u8opt(opt(c.value)));
    // Built directly rather than parsed, because the line parser would strip the space from " m"
    // before sexValue saw it.
    const ZQGedcomNode sex(1, u"SEX", opt(c.value));
    EXPECT_EQ(sexValue(&sex), c.code);
  }
  // A null node stands for a person without a SEX line and gives the same 0.
  EXPECT_EQ(sexValue(nullptr), 0);
}

// The rule applies to level 1 alone; the rows at levels 0 and 2 accept any target. At level 1 a
// SOUR line must point to a SOUR record, even in HEAD. In INDI the family links need a FAM, in FAM
// the member links need an INDI, and NOTE or ASSO links there are refused. The other rows, in
// HEAD, SUBM and NOTE records, are accepted.
TEST(ZQGedcomRecordSetChecks, ReferenceKinds) {
  struct Case {
    const char16_t* recordTag;
    int32_t level;
    const char16_t* lineTag;
    const char16_t* targetTag;
    bool acceptable;
  };
  const Case cases[] = {
      {u"INDI", 0, u"INDI", u"NOTE", true},  {u"INDI", 2, u"SOUR", u"INDI", true},
      {u"INDI", 2, u"FAMC", u"NOTE", true},  {u"INDI", 1, u"SOUR", u"SOUR", true},
      {u"INDI", 1, u"SOUR", u"INDI", false}, {u"HEAD", 1, u"SOUR", u"NOTE", false},
      {u"NOTE", 1, u"SOUR", u"SOUR", true},  {u"INDI", 1, u"FAMC", u"FAM", true},
      {u"INDI", 1, u"FAMS", u"FAM", true},   {u"INDI", 1, u"FAMC", u"SOUR", false},
      {u"INDI", 1, u"FAMS", u"INDI", false}, {u"INDI", 1, u"NOTE", u"NOTE", false},
      {u"INDI", 1, u"ASSO", u"INDI", false}, {u"FAM", 1, u"HUSB", u"INDI", true},
      {u"FAM", 1, u"WIFE", u"INDI", true},   {u"FAM", 1, u"CHIL", u"INDI", true},
      {u"FAM", 1, u"CHIL", u"FAM", false},   {u"FAM", 1, u"NOTE", u"NOTE", false},
      {u"HEAD", 1, u"SUBM", u"INDI", true},  {u"SUBM", 1, u"NOTE", u"NOTE", true},
      {u"NOTE", 1, u"REFN", u"FAM", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.recordTag) + " " + std::to_string(c.level) + " " + u8(c.lineTag) + " -> " + u8(c.targetTag));
    const ZQGedcomRecord record(std::make_shared<ZQGedcomNode>(0, ZQText(u"@A@"), c.recordTag, std::nullopt), nullptr);
    const ZQGedcomRecord target(std::make_shared<ZQGedcomNode>(0, ZQText(u"@B@"), c.targetTag, std::nullopt), nullptr);
    // The value matches the target's key in every row, so a refusal comes from the tags and level
    // and not from a broken link.
    const ZQGedcomNode line(c.level, c.lineTag, ZQText(u"@B@"));
    EXPECT_EQ(checkReferenceRecordTypes(record, line, target), c.acceptable);
  }
}

// The counting operations answer the same for a family small enough to be
// scanned and for one large enough to be indexed.
TEST(ZQGedcomRecordSetChecks, CountingRoles) {
  for (int padding : {0, 40}) {
    SCOPED_TRACE(padding);
    // The HUSB line below MARR is at level 2 and must not count as a role of @I2@.
    ZQText text = u"0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I1@\n1 MARR\n2 HUSB @I2@\n";
    // These lines name @I2@ under a tag that is no role, so they make the family larger without
    // changing any count.
    for (int i = 0; i < padding; ++i) text += u"1 NOTE @I2@\n";
    text += u"1 WIFE @I1@\n1 CHIL @I1@\n1 CHIL\n";
    const int32_t shift = padding;  // the lines after the padding move down
    text += u"0 @I1@ INDI\n1 FAMS @F1@\n1 FAMC @F1@\n1 FAMS @F1@\n0 @I2@ INDI\n1 FAMC @F1@\n";
    ZQGedcomErrors errors;
    ZQLogCapture log;
    ZQGedcomRecordSet set(ZQTextView(text), &errors);
    // Taken after loading, because the load runs its own checks on this inconsistent family. From
    // here on the error count and the log must stay as they are.
    const int32_t before = errors.count();
    log.clear();

    int32_t husb = -1, wife = -1, chil = -1;
    // The family is found through the link line, and the result is the sum of the roles: one HUSB,
    // one WIFE and two CHIL lines make 4.
    EXPECT_EQ(set.checkIndi(u"@I1@", set.indiWithKey(u"@I1@")->famc(), &husb, &wife, &chil), 4);
    EXPECT_EQ(husb, 1);
    EXPECT_EQ(wife, 1);
    EXPECT_EQ(chil, 2);
    // Counts that are not wanted may be passed as null.
    EXPECT_EQ(set.checkIndi(u"@I2@", set.indiWithKey(u"@I2@")->famc(), nullptr, nullptr, &chil), 1);
    EXPECT_EQ(chil, 1);
    // A person the family does not name gives 0, and the counts left by the calls before must be
    // overwritten.
    EXPECT_EQ(set.checkIndi(u"@I9@", set.indiWithKey(u"@I2@")->famc(), &husb, &wife, &chil), 0);
    EXPECT_EQ(husb + wife + chil, 0);

    // The 99 shows that old contents are cleared, not added to. This form returns the same total
    // but gives line numbers in place of counts.
    Numbers husbLines{99}, wifeLines{99}, chilLines{99};
    EXPECT_EQ(set.checkIndiNew(u"@I1@", set.indiWithKey(u"@I1@")->famc(), husbLines, wifeLines, chilLines), 4);
    EXPECT_EQ(husbLines, (Numbers{2}));
    EXPECT_EQ(wifeLines, (Numbers{7 + shift}));
    EXPECT_EQ(chilLines, (Numbers{4, 8 + shift}));

    int32_t famc = -1, fams = -1;
    const ZQGedcomFamRecord* family = set.famWithKey(u"@F1@");
    // The same question from the other side: the person named by the HUSB line is searched for
    // links to this family. One FAMC and two FAMS lines make 3.
    EXPECT_EQ(set.checkFam(u"@F1@", family->husb(), &famc, &fams), 3);
    EXPECT_EQ(famc, 1);
    EXPECT_EQ(fams, 2);
    Numbers famcLines{99}, famsLines{99};
    EXPECT_EQ(set.checkFamNew(u"@F1@", family->husb(), famcLines, famsLines), 3);
    EXPECT_EQ(famcLines, (Numbers{12 + shift}));
    EXPECT_EQ(famsLines, (Numbers{11 + shift, 13 + shift}));
    // A CHIL line without value names no person: nothing counted, nothing reported.
    EXPECT_EQ(set.checkFam(u"@F1@", family->chilArray().back(), &famc, &fams), 0);
    EXPECT_EQ(famc + fams, 0);
    EXPECT_EQ(set.checkFamNew(u"@F1@", family->chilArray().back(), famcLines, famsLines), 0);
    EXPECT_TRUE(famcLines.empty() && famsLines.empty());
    EXPECT_EQ(errors.count(), before);
    EXPECT_TRUE(log.lines().empty());
  }
}

// Both a link to a family that does not exist and a link without a value are reported with the
// line number of the link. The total is 0 and the outputs are reset all the same.
TEST(ZQGedcomRecordSetChecks, UndefinedFamilyIsReportedByBothCountingForms) {
  ZQGedcomErrors errors;
  ZQLogCapture log;
  ZQGedcomRecordSet set(ZQTextView(u"0 @I1@ INDI\n1 NAME A\n1 FAMS @F9@\n1 FAMC"), &errors);
  // Loading this text runs checks of its own, so their messages are removed before the two calls.
  log.clear();
  const ZQGedcomIndiRecord* person = set.indiWithKey(u"@I1@");
  int32_t husb = -1, wife = -1, chil = -1;
  EXPECT_EQ(set.checkIndi(u"@I1@", person->fams(), &husb, &wife, &chil), 0);
  EXPECT_EQ(husb + wife + chil, 0);
  Numbers lines{1}, more{2}, most{3};
  EXPECT_EQ(set.checkIndiNew(u"@I1@", person->famc(), lines, more, most), 0);
  EXPECT_TRUE(lines.empty() && more.empty() && most.empty());
  EXPECT_EQ(log.lines(), (Lines{"just added error undefinedKey at line 3 with arg FAM @F9@",
                                "just added error undefinedKey at line 4 with arg FAM (null)"}));
}

TEST(ZQGedcomRecordSetChecks, ReferenceCheckOnlyLogs) {
  ZQGedcomErrors errors;
  ZQLogCapture log;
  // @N1@ exists, but a NOTE line in an INDI record may not point to it under the rule tested in
  // ReferenceKinds; @I9@ has no record at all. The two links bring out the two different messages.
  ZQGedcomRecordSet set(ZQTextView(u"0 @I1@ INDI\n1 NAME A\n1 NOTE @N1@\n1 ASSO @I9@\n0 @N1@ NOTE"), &errors);
  const int32_t before = errors.count();
  log.clear();
  set.validateReferences();
  EXPECT_EQ(errors.count(), before);
  EXPECT_EQ(log.lines(),
            (Lines{"record with key @N1@ does exist but has wrong type", "record with key @I9@ does not exist"}));
}

TEST(ZQGedcomRecordSetChecks, EmptySetStillLogsTheSummaries) {
  ZQGedcomErrors errors;
  // The cast gives both list elements the same type, which a bare nullptr beside a pointer would
  // not have.
  for (ZQGedcomErrors* list : {static_cast<ZQGedcomErrors*>(nullptr), &errors}) {
    ZQLogCapture log;
    ZQGedcomRecordSet set(std::nullopt, list);
    // Read before validate() is called, so the summaries come from constructing the set, which
    // checks itself even without text or an error list.
    EXPECT_EQ(log.lines(),
              (Lines{"after validating INDIs there are 0 errors", "after validating FAMs there are 0 errors"}));
    EXPECT_TRUE(set.validate());
  }
}
