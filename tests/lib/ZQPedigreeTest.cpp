/*
 * Loads small family files from text and checks the lists made by walking up to a person's
 * ancestors and down to the descendants. Ancestors are numbered from 1 for the person, with 2n for
 * the father of n and 2n + 1 for the mother, and a missing parent leaves a gap. A person met again
 * is listed once more, marked as a repeat and not followed further, which is what ends the walk
 * when the data form a loop. Numbers are kept as decimal text, since a long line outgrows the
 * integer types.
 */
#include "ZQPedigree.h"

#include <string>

#include "TestSupport.h"
#include "ZQDescendants.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"

namespace {

// I1's parents are I2 and I3; I2's are I4 and I5; I3's mother is I5 too
// (collapse), with no father record; I4 is his own grandfather's father.
constexpr const char* kAncestors =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME Kid /One/\n1 BIRT\n2 DATE 1950\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Dad /One/\n1 FAMC @F2@\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Mum /Two/\n1 DEAT\n2 DATE 2000\n1 FAMC @F3@\n1 FAMS @F1@\n"
    "0 @I4@ INDI\n1 NAME Gramps /One/\n1 FAMC @F4@\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME Gran /Three/\n1 FAMS @F2@\n1 FAMS @F3@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
    "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I2@\n"
    "0 @F3@ FAM\n1 HUSB @I77@\n1 WIFE @I5@\n1 CHIL @I3@\n"
    "0 @F4@ FAM\n1 HUSB @I1@\n1 CHIL @I4@\n"
    "0 TRLR\n";

// The log is captured because some of these texts hold links to records that do not exist. The
// capture ends with this function, before the test's own checks run.
std::unique_ptr<ZQGedcomRecordSet> load(ZQTextView text) {
  ZQLogCapture quiet;
  return std::make_unique<ZQGedcomRecordSet>(text, nullptr);
}

// Writes each entry as number=key with a star for a repeat, so 7=@I5@* is the mother's mother, who
// was already listed as 5.
std::string listed(const std::vector<ZQPedigree::Ancestor>& list) {
  std::string text;
  for (const ZQPedigree::Ancestor& entry : list) {
    if (!text.empty()) text += " ";
    text += entry.number + "=" + u8(entry.key) + (entry.repeat ? "*" : "");
  }
  return text;
}

struct PedigreeCase {
  // Counts the person's own generation: 1 gives the person alone, 2 adds the parents, and 0 gives
  // an empty list.
  int32_t generations;
  const char* expected;
};

}  // namespace

TEST(ZQPedigreeTest, ListsAncestorsInAhnentafelOrder) {
  std::unique_ptr<ZQGedcomRecordSet> set = load(u16(kAncestors));
  const PedigreeCase kCases[] = {
      {0, ""},
      {1, "1=@I1@"},
      {2, "1=@I1@ 2=@I2@ 3=@I3@"},
      // The mother's missing father leaves 6 out; her mother repeats the
      // father's mother.
      {3, "1=@I1@ 2=@I2@ 3=@I3@ 4=@I4@ 5=@I5@ 7=@I5@*"},
      // The great-grandfather is the person: a repeat, and the walk ends.
      {4, "1=@I1@ 2=@I2@ 3=@I3@ 4=@I4@ 5=@I5@ 7=@I5@* 8=@I1@*"},
      {10, "1=@I1@ 2=@I2@ 3=@I3@ 4=@I4@ 5=@I5@ 7=@I5@* 8=@I1@*"},
  };
  const ZQGedcomIndiRecord* person = set->indiWithKey(u"@I1@");
  ASSERT_TRUE(person);
  for (const PedigreeCase& c : kCases) {
    SCOPED_TRACE(c.generations);
    EXPECT_EQ(listed(ZQPedigree::ancestorsOf(*set, *person, c.generations)), c.expected);
  }
}

TEST(ZQPedigreeTest, EntriesCarryGenerationSlotNameAndYears) {
  std::unique_ptr<ZQGedcomRecordSet> set = load(u16(kAncestors));
  std::vector<ZQPedigree::Ancestor> list = ZQPedigree::ancestorsOf(*set, *set->indiWithKey(u"@I1@"), 3);
  ASSERT_EQ(list.size(), 6u);
  // The list's names put the surname first, unlike the NAME line they come from.
  EXPECT_EQ(u8opt(list[0].name), "One, Kid");
  EXPECT_EQ(u8opt(list[0].birthYear), "1950");
  EXPECT_EQ(u8opt(list[2].deathYear), "2000");
  const int32_t generations[] = {0, 1, 1, 2, 2, 2};
  // The slot is the place within the generation, counted from 0 with gaps included, so the number
  // is 2^generation + slot. The last entry has 4 + 3 = 7; slot 2, number 6, stays free for the
  // missing father.
  const uint64_t slots[] = {0, 0, 1, 0, 1, 3};
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].number);
    EXPECT_EQ(list[i].generation, generations[i]);
    EXPECT_EQ(list[i].slot, slots[i]);
  }
}

TEST(ZQPedigreeTest, AThousandGenerationsNeedNoDepth) {
  // Each person the only child of the next; the walk is a queue, so this
  // runs with a thread's ordinary stack (and under the sanitizers).
  constexpr int kGenerations = 1000;
  std::string text = "0 HEAD\n";
  for (int i = 1; i <= kGenerations; ++i) {
    text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /Line/\n";
    // The last person gets no parents, which ends the line; the first gets no FAMS, having no
    // child.
    if (i < kGenerations) text += "1 FAMC @F" + std::to_string(i) + "@\n";
    if (i > 1) text += "1 FAMS @F" + std::to_string(i - 1) + "@\n";
  }
  // Family i joins child i to father i + 1, so a thousand persons need 999 families.
  for (int i = 1; i < kGenerations; ++i)
    text += "0 @F" + std::to_string(i) + "@ FAM\n1 HUSB @I" + std::to_string(i + 1) + "@\n1 CHIL @I" +
            std::to_string(i) + "@\n";
  text += "0 TRLR\n";
  std::unique_ptr<ZQGedcomRecordSet> set = load(u16(text));
  // The limit of 5000 lies far beyond the line, so the list must end because the parents run out.
  std::vector<ZQPedigree::Ancestor> list = ZQPedigree::ancestorsOf(*set, *set->indiWithKey(u"@I1@"), 5000);
  ASSERT_EQ(list.size(), static_cast<size_t>(kGenerations));
  const ZQPedigree::Ancestor& last = list.back();
  EXPECT_EQ(u8(last.key), "@I1000@");
  // Generations count from 0, so the thousandth person is in generation 999.
  EXPECT_EQ(last.generation, kGenerations - 1);
  // 2^999, the father's father's ... line: 301 digits.
  EXPECT_EQ(last.number.size(), 301u);
  // Comparing both ends of the number shows an error in the carries as well as one in the length.
  EXPECT_EQ(last.number.substr(0, 10), "5357543035");
  EXPECT_EQ(last.number.substr(last.number.size() - 4), "4688");
  // The same line cut by the limit instead: one father in each generation, the person included,
  // makes ten entries.
  EXPECT_EQ(ZQPedigree::ancestorsOf(*set, *set->indiWithKey(u"@I1@"), 10).size(), 10u);
}

TEST(ZQPedigreeTest, DoublesLongNumbers) {
  struct Case {
    const char* number;
    bool plusOne;
    const char* expected;
  };
  // Covers a result that gains a digit (5 to 10) and a carry through a whole row of nines, where
  // each digit gives 9 * 2 + 1 = 19, writes 9 and carries 1.
  const Case kCases[] = {{"1", false, "2"}, {"1", true, "3"}, {"7", true, "15"}, {"5", false, "10"},
                         {"99999999999999999999", true, "199999999999999999999"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ZQPedigree::doubled(c.number, c.plusOne), c.expected);
  }
}

TEST(ZQPedigreeTest, RoyalLinesEndInRepeatsNotLoops) {
  SKIP_WITHOUT_SHARED_DATA();
  ZQLogCapture quiet;
  ZQGedcomFile file((sharedDataDir() / "royal92.ged").string());
  const ZQGedcomRecordSet* set = file.recordSet();
  ASSERT_TRUE(set);
  size_t repeats = 0;
  for (const ZQGedcomIndiRecord* person : set->indiRecords()) {
    std::vector<ZQPedigree::Ancestor> list = ZQPedigree::ancestorsOf(*set, *person, 10);
    ASSERT_FALSE(list.empty());
    // Ten full generations hold 1 + 2 + 4 + ... + 512 = 1023 places, so a longer list would have
    // to use some place twice.
    EXPECT_LT(list.size(), 1024u);
    for (const ZQPedigree::Ancestor& entry : list) repeats += entry.repeat;
  }
  // Cousin marriages are common among the royal houses.
  EXPECT_GT(repeats, 0u);
}

TEST(ZQDescendantsTest, ListsChildrenThenGrandchildrenOnceEach) {
  // I1 has two wives; I2 is a child of both families (listed once), I3 a
  // child of the second; I3's son is I1 again (a repeat), and I2 has a son.
  constexpr const char* kFamilies =
      "0 HEAD\n"
      "0 @I1@ INDI\n1 NAME Old /One/\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMC @F4@\n"
      "0 @I2@ INDI\n1 NAME Kid /One/\n1 BIRT\n2 DATE 1900\n1 FAMC @F1@\n1 FAMC @F2@\n1 FAMS @F3@\n"
      "0 @I3@ INDI\n1 NAME Other /One/\n1 FAMC @F2@\n1 FAMS @F4@\n"
      "0 @I4@ INDI\n1 NAME Grand /One/\n1 FAMC @F3@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I2@\n"
      "0 @F2@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n1 CHIL @I404@\n"
      "0 @F3@ FAM\n1 HUSB @I2@\n1 CHIL @I4@\n"
      "0 @F4@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n"
      "0 TRLR\n";
  std::unique_ptr<ZQGedcomRecordSet> set = load(u16(kFamilies));
  // Here the person is not an entry: the children are generation 1. An entry's parent is its index
  // in this same list, with -1 standing for the person.
  ZQDescendants list = ZQDescendants::of(*set, *set->indiWithKey(u"@I1@"));
  std::string text;
  for (const ZQDescendants::Descendant& entry : list.entries)
    text += std::to_string(entry.generation) + ":" + u8(entry.key) + "<" + std::to_string(entry.parent) +
            (entry.repeat ? "*" : "") + " ";
  // I2 is named three times under I1 but appears once, and I404, who has no record, is left out.
  // I4 hangs on entry 0 (I2). I1 comes back as the child of entry 1 (I3), marked as a repeat and
  // not followed again.
  EXPECT_EQ(text, "1:@I2@<-1 1:@I3@<-1 2:@I4@<0 2:@I1@<1* ");
  EXPECT_FALSE(list.truncated);
  EXPECT_EQ(u8opt(list.entries[0].birthYear), "1900");
  // A limit of one generation keeps the two children and drops the grandchildren.
  EXPECT_EQ(ZQDescendants::of(*set, *set->indiWithKey(u"@I1@"), 1).entries.size(), 2u);
}

TEST(ZQDescendantsTest, StopsAtItsLimit) {
  std::string text = "0 HEAD\n0 @I0@ INDI\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I0@\n";
  for (size_t i = 1; i <= ZQDescendants::kMaxEntries + 10; ++i) text += "1 CHIL @I" + std::to_string(i) + "@\n";
  // Every child gets a record, so it is the limit and not a missing person that shortens the list.
  for (size_t i = 1; i <= ZQDescendants::kMaxEntries + 10; ++i) text += "0 @I" + std::to_string(i) + "@ INDI\n";
  text += "0 TRLR\n";
  std::unique_ptr<ZQGedcomRecordSet> set = load(u16(text));
  ZQDescendants list = ZQDescendants::of(*set, *set->indiWithKey(u"@I0@"));
  EXPECT_EQ(list.entries.size(), ZQDescendants::kMaxEntries);
  // The flag is how a caller can tell a cut list from a complete one; the small family above
  // leaves it false.
  EXPECT_TRUE(list.truncated);
}
