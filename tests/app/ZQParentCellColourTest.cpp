// The father's and mother's cells of the person table take their colour from
// the parent's record after a Validate, and no parent's tree is built for it;
// a root set by hand in the cell, or a tree built since, decides instead.

#include <string>

#include "ZQFernlowController.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQRuleChoice.h"
#include "ZQViewerFixture.h"
#include "platform/ZQLog.h"

namespace {

// Rules with no person record: every person's own line is red, the
// family's black.
constexpr char kFamilyOnlyRules[] = "fam_record : FAM [ HUSB WIFE CHIL ] ;\n";

constexpr char kParentsFile[] =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Anne /Smith/\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Kid /Brown/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 TRLR\n";

}  // namespace

TEST(ZQParentCellColour, ReadsTheParentsRecordUnlessTheRootWasSetByHand) {
  ZQLogCapture quiet;
  ZQTempFile rules(kFamilyOnlyRules, "family-only.spec");
  ZQOpenViewer open(kParentsFile);
  ZQFernlowController& controller = open.controller();
  controller.validateWith(ZQRuleChoice::ruleFile(rules.path()));
  const ZQGedcomRecordSet& records = *controller.gedcomRecords();
  auto colour = [&](const char16_t* column, const char16_t* key) {
    return std::string(textColourName(controller.tableViewWillDisplayCell(column, open.rowOf(key))));
  };
  const ZQGedcomIndiRecord* father = records.indiWithKey(u"@I1@");
  const ZQGedcomIndiRecord* mother = records.indiWithKey(u"@I2@");
  ASSERT_NE(father, nullptr);
  ASSERT_NE(mother, nullptr);

  EXPECT_EQ(colour(u"father", u"@I3@"), "red");
  EXPECT_EQ(colour(u"mother", u"@I3@"), "red");
  EXPECT_EQ(colour(u"father", u"@I4@"), "black");
  EXPECT_EQ(father->builtRoot(), nullptr);
  EXPECT_EQ(mother->builtRoot(), nullptr);

  // A root set by hand keeps its own code: the family's line is black.
  auto* child = const_cast<ZQGedcomIndiRecord*>(records.indiWithKey(u"@I3@"));
  child->setAttribute(ZQNodeRef(records.famWithKey(u"@F1@")->root()), ZQText(u"motherRoot"));
  EXPECT_EQ(colour(u"mother", u"@I3@"), "black");
  EXPECT_EQ(colour(u"father", u"@I3@"), "red");

  // A parent's tree built since, and marked on it, shows its own mark.
  father->root()->setAttribute(ZQText(u"badchild"), u"validcode");
  EXPECT_EQ(colour(u"father", u"@I3@"), "orange");
  EXPECT_EQ(mother->builtRoot(), nullptr);
}
