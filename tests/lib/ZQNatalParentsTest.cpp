#include "ZQNatalParents.h"

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "TestSupport.h"
#include "platform/ZQLog.h"

namespace {

// Links the table resolves and links it leaves to a lookup by text, with
// the awkward values a file may hold: a first FAMC without a value or naming
// no family, a value that is no cross-reference, a key shared by a person
// and a family, two families of one key, lines of the right tag at the wrong
// level or in the wrong case, a WIFE naming a family.
constexpr const char* kLinks =
    "0 @I1@ INDI\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 FAMC\n1 FAMC @F1@\n"
    "0 @I5@ INDI\n1 FAMC @F9@\n1 FAMC @F1@\n"
    "0 @I6@ INDI\n1 FAMC F1\n"
    "0 @I7@ INDI\n1 FAMC @X1@\n"
    "0 @I8@ INDI\n1 FAMC @F2@\n"
    "0 @I9@ INDI\n1 BIRT\n2 FAMC @F1@\n1 famc @F1@\n1 FAMC @F3@\n"
    "0 @I10@ INDI\n1 FAMC @VOID@\n"
    "0 @I11@ INDI\n1 FAMC @F4@\n"
    "0 @I12@ INDI\n1 FAMC @I1@\n"
    "0 @X1@ INDI\n1 FAMS @X1@\n"
    "0 @X1@ FAM\n1 HUSB @X1@\n1 WIFE @I2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 @F2@ FAM\n1 HUSB @I2@\n"
    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n"
    "0 @F3@ FAM\n1 HUSB\n1 HUSB @I1@\n2 WIFE @I2@\n1 WIFE @F1@\n"
    "0 @F4@ FAM\n1 HUSB I1\n1 WIFE @I99@\n"
    "0 @VOID@ FAM\n1 HUSB @I2@\n1 WIFE @VOID@\n"
    "0 F1 FAM\n1 HUSB @I2@\n"
    "0 TRLR\n";

std::string keyOf(const ZQGedcomIndiRecord* person) { return person ? u8opt(person->key()) : "none"; }

TEST(ZQNatalParentsTest, FindsWhatTheQueriesFind) {
  // The same records read as GEDCOM 5.5 and as 7.0, where @VOID@ is no link.
  for (const std::string header : {"0 HEAD\n", "0 HEAD\n1 GEDC\n2 VERS 7.0\n"}) {
    SCOPED_TRACE(header);
    ZQLogCapture quiet;  // the checks report the broken links
    const ZQText text = u16(header + kLinks);
    const ZQGedcomRecordSet set(text, nullptr);
    ASSERT_EQ(set.indiNumbers().size(), set.indiRecords().size());
    for (size_t i = 0; i < set.indiRecords().size(); ++i) {
      const ZQGedcomIndiRecord* person = set.indiRecords()[i];
      SCOPED_TRACE(keyOf(person));
      const ZQNatalParents::Parents parents = ZQNatalParents::of(set, set.indiNumbers()[i]);
      EXPECT_EQ(keyOf(parents.father), keyOf(set.fatherOfIndi(person)));
      EXPECT_EQ(keyOf(parents.mother), keyOf(set.motherOfIndi(person)));
    }
  }
}

TEST(ZQNatalParentsTest, FollowsOnlyTheFirstLines) {
  ZQLogCapture quiet;
  const ZQText text = u16(std::string("0 HEAD\n") + kLinks);
  const ZQGedcomRecordSet set(text, nullptr);
  struct Case {
    size_t person;  // its place in indiRecords()
    const char* father;
    const char* mother;
  };
  const Case kCases[] = {
      {2, "@I1@", "@I2@"},  // the plain case
      {3, "none", "none"},  // the first FAMC has no value
      {4, "none", "none"},  // the first FAMC names no family
      {6, "@X1@", "@I2@"},  // the family of a key a person has first
      {7, "@I2@", "none"},  // the first of two families of one key
      {8, "none", "none"},  // FAMC under BIRT and "famc" do not count; a first HUSB without value
      {9, "@I2@", "none"},  // @VOID@ as a family's key
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.person);
    const ZQNatalParents::Parents parents = ZQNatalParents::of(set, set.indiNumbers()[c.person]);
    EXPECT_EQ(keyOf(parents.father), c.father);
    EXPECT_EQ(keyOf(parents.mother), c.mother);
  }
}

}  // namespace
