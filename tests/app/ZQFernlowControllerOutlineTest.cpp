// The record outline: raw and labelled rows, expansion, the mode switch.

#include "ZQFernlowController.h"

#include "ZQViewerFixture.h"

namespace {

// Each level-1 line tests a different label shape: NAME has both a value and a child, BIRT has a
// date and a place but no value, DEAT has only a place, BURI has nothing, and EVEN carries a TYPE
// that the labelled row leaves out.
const char* const kPersonFile =
    "0 @I1@ INDI\n"
    "1 NAME John /Smith/\n2 GIVN John\n"
    "1 SEX M\n"
    "1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Ely\n"
    "1 DEAT\n2 PLAC Ely\n"
    "1 BURI\n"
    "1 EVEN\n2 TYPE Emigration\n2 DATE 1850\n"
    "1 ALIA\n2 NAME Johnny\n"
    "1 FAMC @F2@\n"
    "1 FAMS @F1@\n"
    "1 _UID abc\n";

// Every row gets a trailing newline, the last one too, so the expected strings must also end in
// one.
std::string joined(const std::vector<ZQText>& rows) {
  std::string text;
  for (const ZQText& row : rows) text += u8(row) + "\n";
  return text;
}

}  // namespace

TEST(ZQFernlowControllerOutline, RawAndLabelledRows) {
  struct Case {
    ZQDeliverableKind kind;
    bool raw;
    const char* rows;
  };
  // Collapsed labelled rows pull in child values: BIRT becomes "Birth: 1 JAN 1900, Ely". Tags with
  // no label of their own appear in lower case, and FAMC and FAMS have one only in the PowerPC
  // kind.
  const Case cases[] = {
      {ZQDeliverableKind::Intel, true,
       "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n1 DEAT\n1 BURI\n1 EVEN\n1 ALIA\n1 FAMC @F2@\n"
       "1 FAMS @F1@\n1 _UID abc\n"},
      {ZQDeliverableKind::Intel, false,
       "Person\nName: John /Smith/\nSex: M\nBirth: 1 JAN 1900, Ely\nDeath: Ely\nBurial\nEvent: 1850\nalia: Johnny\n"
       "famc: @F2@\nfams: @F1@\n_uid: abc\n"},
      {ZQDeliverableKind::PowerPC, false,
       "Person\nName: John /Smith/\nSex: M\nBirth: 1 JAN 1900, Ely\nDeath: Ely\nBurial\nEvent: 1850\nalia: Johnny\n"
       "FamAsChild: @F2@\nFamAsSpouse: @F1@\n_uid: abc\n"},
  };
  for (const Case& c : cases) {
    DeliverableScope deliverable(c.kind);
    SCOPED_TRACE(std::string(ZQDeliverable::isPowerPC() ? "powerpc " : "intel ") + (c.raw ? "raw" : "labelled"));
    ZQOpenViewer open(kPersonFile);
    open.viewer.clickCell(0, 1);
    // The outline starts in raw mode, so only the labelled cases touch the check box.
    if (!c.raw) open.viewer.setCheckBox(false);
    EXPECT_EQ(joined(open.viewer.outlineRows()), c.rows);
  }
}

TEST(ZQFernlowControllerOutline, LabelledRowsFollowExpansion) {
  ZQOpenViewer open(kPersonFile);
  open.viewer.clickCell(0, 1);
  open.viewer.setCheckBox(false);
  ZQHeadlessOutlinePort& outline = open.viewer.outline;
  const ZQNode* top = outline.itemAtRow(0);
  // Row numbers count visible rows only. With just the top open, NAME is row 1, SEX row 2 and BIRT
  // row 3.
  const ZQNode* name = outline.itemAtRow(1);
  const ZQNode* birth = outline.itemAtRow(3);
  auto text = [&](const ZQNode* item) { return u8opt(open.controller().outlineViewObjectValueForTableColumn(item)); };

  EXPECT_EQ(text(top), "Person");
  EXPECT_EQ(text(birth), "Birth: 1 JAN 1900, Ely");
  outline.expandItem(birth);
  // Once DATE and PLAC have rows of their own, the parent drops the summary, so nothing shows
  // twice.
  EXPECT_EQ(text(birth), "Birth");
  const ZQNode* date = outline.itemAtRow(4);
  EXPECT_EQ(text(date), "Date: 1 JAN 1900");
  EXPECT_TRUE(open.controller().outlineViewIsItemExpandable(birth));
  EXPECT_FALSE(open.controller().outlineViewIsItemExpandable(date));
  // A line with a value reads the same expanded.
  outline.expandItem(name);
  EXPECT_EQ(text(name), "Name: John /Smith/");
  // Expanding NAME puts its GIVN at row 2 and pushes SEX down, so the row must be looked up after
  // the expansion.
  EXPECT_EQ(text(outline.itemAtRow(2)), "givn: John");
  outline.collapseItem(top);
  // The closed top row takes the person's name as its summary, just as a closed event takes its
  // date and place.
  EXPECT_EQ(text(top), "Person: John /Smith/");
  // An index past the end or below zero yields null, both for a real item and for the null item
  // that stands for the outline's root.
  EXPECT_EQ(open.controller().outlineViewChildOfItem(99, top), nullptr);
  EXPECT_EQ(open.controller().outlineViewChildOfItem(-1, nullptr), nullptr);
}

TEST(ZQFernlowControllerOutline, ModeSwitchKeepsPersonAndHistory) {
  ZQOpenViewer open;
  open.viewer.clickCell(0, 1);
  open.viewer.clickCell(2, 1);
  const std::string history = open.history();
  // Taken before the switch, so the comparison after switching back covers every row and not just
  // the first.
  const std::vector<ZQText> raw = open.viewer.outlineRows();
  EXPECT_EQ(u8(raw[0]), "0 @I3@ INDI");
  open.viewer.setCheckBox(false);
  EXPECT_EQ(open.controller().outlineMode(), 1);
  EXPECT_EQ(u8(open.viewer.outlineRows()[0]), "Person");
  open.viewer.setCheckBox(true);
  EXPECT_EQ(open.controller().outlineMode(), 0);
  EXPECT_EQ(open.viewer.outlineRows(), raw);
  EXPECT_EQ(open.shownKey(), "@I3@");
  EXPECT_EQ(open.history(), history);
}

TEST(ZQFernlowControllerOutline, TheOutlineRootSharesTheRecord) {
  ZQOpenViewer open;
  open.viewer.clickCell(2, 1);
  const ZQGedcomIndiRecord* person = open.controller().personAtRow(2);
  const ZQGedcomNode* root = open.controller().selectedRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(u8(root->tag()), "top");
  ASSERT_EQ(root->numChildren(), 1);
  // This compares pointers, not contents: the outline hangs the record's own node under its "top"
  // node, so a change made through either one shows in both.
  EXPECT_EQ((*root->children())[0].get(), person->root().get());
  // Another person: the first record keeps its tree.
  open.viewer.clickCell(0, 1);
  EXPECT_EQ(person->root()->numChildren(), 5);
  EXPECT_EQ(open.shownKey(), "@I1@");
}

TEST(ZQFernlowControllerOutline, ChildValueHelpers) {
  ZQGedcomNode event(1, u"BIRT", std::nullopt);
  EXPECT_FALSE(dateString(event));
  // The valueless PLAC has to go in before the one with "Ely", or the check on the place below
  // would prove nothing.
  event.addChild(std::make_shared<ZQGedcomNode>(2, u"PLAC", std::nullopt));
  event.addChild(std::make_shared<ZQGedcomNode>(2, u"PLAC", ZQText(u"Ely")));
  event.addChild(std::make_shared<ZQGedcomNode>(2, u"DATE", ZQText(u"1900")));
  // Only the first PLAC counts, even without a value.
  EXPECT_FALSE(placeString(event));
  EXPECT_EQ(u8opt(dateString(event)), "1900");
  EXPECT_FALSE(nameString(event));
}
