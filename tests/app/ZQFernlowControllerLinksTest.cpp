// Followed links in the outline, any record shown by key, and the person
// page and chart kept in step with the outline.

#include "ZQFernlowController.h"

#include "ZQViewerFixture.h"

namespace {

// A family with a note, a source and a link to a missing record.
constexpr const char* kLinkedFile =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 NOTE @N1@\n1 SOUR @S1@\n2 PAGE 4\n1 FAMS @F1@\n1 FAMS @F9@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Anne /Smith/\n1 BIRT\n2 DATE 1930\n2 PLAC Ely\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 @N1@ NOTE A note\n"
    "0 @S1@ SOUR\n1 TITL Register\n"
    "0 TRLR\n";

// The first visible outline line with this text, or null.
const ZQNode* lineWithText(ZQOpenViewer& open, std::string_view text) {
  for (const ZQNode* item : open.viewer.outline.visibleItems())
    if (u8(open.controller().outlineViewObjectValueForTableColumn(item).value_or(ZQText())) == text) return item;
  return nullptr;
}

}  // namespace

TEST(ZQFernlowControllerLinks, FollowsLinksToAnyRecordAndBack) {
  struct Case {
    const char* line;  // clicked in the outline of @I1@
    const char* shown;
  };
  const Case cases[] = {{"1 FAMS @F1@", "@F1@"}, {"1 NOTE @N1@", "@N1@"}, {"1 SOUR @S1@", "@S1@"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ZQOpenViewer open(kLinkedFile);
    open.controller().selectPerson(u"@I1@", true, true);
    const int32_t row = open.viewer.table.selectedRow();
    const int reveals = open.viewer.personPage.reveals();
    ASSERT_TRUE(open.controller().followLink(lineWithText(open, c.line)));
    EXPECT_EQ(open.shownKey(), c.shown);
    EXPECT_EQ(open.history(), std::string("@I1@ [") + c.shown + "]");
    // Only persons have rows and pages; the outline comes to the front.
    EXPECT_EQ(open.viewer.table.selectedRow(), row);
    EXPECT_EQ(open.controller().personPage(), nullptr);
    EXPECT_TRUE(open.controller().pedigree().empty());
    EXPECT_EQ(open.viewer.personPage.reveals(), reveals + 1);
    // The record's top line is expanded as a person's is.
    std::vector<const ZQNode*> rows = open.viewer.outline.visibleItems();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(static_cast<int32_t>(rows.size()), 1 + rows[0]->numChildren());

    open.viewer.clickSegment(0);
    EXPECT_EQ(open.shownKey(), "@I1@");
    EXPECT_EQ(open.history(), std::string("[@I1@] ") + c.shown);
    ASSERT_NE(open.controller().personPage(), nullptr);
    EXPECT_EQ(u8(open.controller().personPage()->key), "@I1@");
    open.viewer.clickSegment(1);
    EXPECT_EQ(open.shownKey(), c.shown);
  }
}

TEST(ZQFernlowControllerLinks, APersonLinkActsAsAFatherCellClick) {
  ZQOpenViewer open(kLinkedFile);
  open.controller().showRecord(u"@F1@");
  ASSERT_TRUE(open.controller().followLink(lineWithText(open, "1 CHIL @I3@")));
  EXPECT_EQ(open.shownKey(), "@I3@");
  EXPECT_EQ(open.viewer.table.selectedRow(), open.rowOf(u"@I3@"));
  EXPECT_EQ(open.viewer.table.scrolledRow(), open.rowOf(u"@I3@"));
  EXPECT_EQ(open.history(), "@F1@ [@I3@]");
  ASSERT_NE(open.controller().personPage(), nullptr);
  EXPECT_EQ(u8(open.controller().personPage()->parents.at(0).family), "@F1@");
}

TEST(ZQFernlowControllerLinks, LinesWithoutARecordAreNotFollowed) {
  ZQOpenViewer open(kLinkedFile);
  open.controller().selectPerson(u"@I1@", true, true);
  for (const char* line : {"1 FAMS @F9@", "1 NAME John /Smith/", "0 @I1@ INDI"}) {
    SCOPED_TRACE(line);
    const ZQNode* item = lineWithText(open, line);
    ASSERT_TRUE(item);
    EXPECT_FALSE(open.controller().followLink(item));
    EXPECT_EQ(open.shownKey(), "@I1@");
    EXPECT_EQ(open.history(), "[@I1@]");
  }
  EXPECT_FALSE(open.controller().followLink(nullptr));
  EXPECT_FALSE(open.controller().showRecord(u"@X1@"));
  EXPECT_FALSE(open.controller().showRecord(u"I1"));
  EXPECT_EQ(open.history(), "[@I1@]");
}

TEST(ZQFernlowControllerLinks, ShowRecordSelectsALine) {
  struct Case {
    const char16_t* key;
    int32_t line;
    const char* selected;  // the selected line's text, or "" for none
  };
  const Case cases[] = {
      {u"@I3@", 18, "2 PLAC Ely"},  // under a collapsed BIRT line
      {u"@F1@", 23, "1 CHIL @I3@"},
      {u"@I3@", 99, ""},  // not a line of the record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ZQOpenViewer open(kLinkedFile);
    ASSERT_TRUE(open.controller().showRecord(c.key, c.line));
    EXPECT_EQ(open.shownKey(), u8(c.key));
    EXPECT_GE(open.viewer.personPage.reveals(), 1);
    const ZQNode* selected = open.viewer.outline.selectedItem();
    EXPECT_EQ(selected ? u8(open.controller().outlineViewObjectValueForTableColumn(selected).value_or(ZQText())) : "",
              c.selected);
    // Visible: its parents are expanded.
    if (selected) {
      EXPECT_EQ(lineWithText(open, c.selected), selected);
    }
  }
}

TEST(ZQFernlowControllerLinks, PageAndChartFollowTheOutline) {
  ZQOpenViewer open(kLinkedFile);
  EXPECT_EQ(open.controller().personPage(), nullptr);
  open.viewer.clickCell(open.rowOf(u"@I3@"), 1);
  ASSERT_NE(open.controller().personPage(), nullptr);
  EXPECT_EQ(u8(open.controller().personPage()->key), "@I3@");
  ASSERT_EQ(open.controller().pedigree().size(), 3u);
  EXPECT_EQ(u8(open.controller().pedigree()[1].key), "@I1@");
  EXPECT_GT(open.viewer.personPage.reloads(), 0);

  // The chart's generations stay between 2 and 10.
  const std::pair<int32_t, int32_t> settings[] = {{1, 2}, {3, 3}, {11, 10}, {4, 4}};
  for (const auto& [asked, kept] : settings) {
    open.controller().setPedigreeGenerations(asked);
    EXPECT_EQ(open.controller().pedigreeGenerations(), kept);
  }
  EXPECT_EQ(open.controller().pedigree().size(), 3u);

  // A new file drops both.
  ZQTempFile other(kFamilyFile);
  open.controller().applicationOpenFile(other.text());
  EXPECT_EQ(open.controller().personPage(), nullptr);
  EXPECT_TRUE(open.controller().pedigree().empty());
}
