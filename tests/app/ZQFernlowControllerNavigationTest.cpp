// Clicks in the table, search and the back/forward history.

#include "ZQFernlowController.h"

#include "ZQViewerFixture.h"

namespace {

// Column positions in the standard order.
constexpr int32_t kNameColumn = 1;
constexpr int32_t kFatherColumn = 6;
constexpr int32_t kMotherColumn = 7;

// Segment 0 is back and segment 1 forward, the numbers clickSegment takes; a disabled one reads
// "-", so "back/-" means there is nothing to go forward to.
std::string segments(const ZQHeadlessSegmentedControlPort& buttons) {
  return std::string(buttons.isEnabled(0) ? "back" : "-") + "/" + (buttons.isEnabled(1) ? "forward" : "-");
}

}  // namespace

TEST(ZQFernlowControllerNavigation, CellClicks) {
  struct Case {
    const char* name;
    const char16_t* person;  // the row clicked
    int32_t column;
    const char* shown;  // the person shown and selected
  };
  // A parent cell leads to the parent, so @I3@'s father cell shows @I1@. Where that cell is empty,
  // the click falls back to the person of the row.
  const Case cases[] = {
      {"name cell", u"@I3@", kNameColumn, "@I3@"},
      {"father cell", u"@I3@", kFatherColumn, "@I1@"},
      {"mother cell", u"@I3@", kMotherColumn, "@I2@"},
      {"empty father cell", u"@I1@", kFatherColumn, "@I1@"},
      {"empty mother cell", u"@I4@", kMotherColumn, "@I4@"},
      {"key cell", u"@I5@", 0, "@I5@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQOpenViewer open;
    open.controller().tableViewDidClickTableColumn(u"name");  // rows no longer in file order
    // The row is looked up after the sort, because sorting can move the person to another one.
    open.viewer.clickCell(open.rowOf(c.person), c.column);
    EXPECT_EQ(open.shownKey(), c.shown);
    // The expected row is that of the person shown, not the one clicked: after the father cell of
    // @I3@ the selection sits on @I1@.
    EXPECT_EQ(open.viewer.table.selectedRow(), open.rowOf(fromUtf8(c.shown).c_str()));
    EXPECT_EQ(open.viewer.table.scrolledRow(), open.viewer.table.selectedRow());
    // A parent click records just the parent. Had @I3@ been entered on the way to @I1@, back would
    // be enabled.
    EXPECT_EQ(open.history(), std::string("[") + c.shown + "]");
    EXPECT_EQ(segments(open.viewer.backForward), "-/-");
    // The top line is expanded, its lines collapsed.
    std::vector<const ZQNode*> rows = open.viewer.outline.visibleItems();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(open.viewer.outline.isItemExpanded(rows[0]));
    // One top line plus its direct children; an expanded child would add its own lines to the
    // count.
    EXPECT_EQ(static_cast<int32_t>(rows.size()), 1 + rows[0]->numChildren());
  }
}

TEST(ZQFernlowControllerNavigation, ClicksOutsideDoNothing) {
  // Each pair puts one coordinate out of range and keeps the other valid, so row and column must
  // both be checked, at both ends.
  const std::pair<int32_t, int32_t> clicks[] = {{-1, 1}, {7, 1}, {0, -1}, {0, 8}};
  for (const auto& [row, column] : clicks) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    ZQOpenViewer open;
    open.viewer.clickCell(row, column);
    EXPECT_EQ(open.shownKey(), "");
    EXPECT_EQ(open.history(), "");
  }
}

TEST(ZQFernlowControllerNavigation, ClickingTheSamePersonTwiceRecordsItOnce) {
  ZQOpenViewer open;
  open.viewer.clickCell(0, kNameColumn);
  open.viewer.clickCell(1, kNameColumn);
  open.viewer.clickCell(1, kNameColumn);
  // Column 3 is not a parent column, so this is the same person through another cell and still
  // adds no entry.
  open.viewer.clickCell(1, 3);
  EXPECT_EQ(open.history(), "@I1@ [@I2@]");
  EXPECT_EQ(segments(open.viewer.backForward), "back/-");
}

TEST(ZQFernlowControllerNavigation, BackAndForward) {
  // Each step: a click on a person's name ('c'), back ('b') or forward ('f');
  // then the person shown, the history and the segments.
  struct Step {
    char action;
    const char16_t* person;
    const char* shown;
    const char* history;
    const char* segments;
  };
  // The steps build on each other in one viewer, so their order matters. Step 6 clicks the person
  // already shown and keeps @I3@ ahead; step 10 clicks someone new from the same place, which
  // drops @I3@ and puts @I4@ there. Back at the first entry and forward at the last change
  // nothing.
  const Step steps[] = {
      {'b', nullptr, "", "", "-/-"},
      {'c', u"@I1@", "@I1@", "[@I1@]", "-/-"},
      {'c', u"@I2@", "@I2@", "@I1@ [@I2@]", "back/-"},
      {'c', u"@I3@", "@I3@", "@I1@ @I2@ [@I3@]", "back/-"},
      {'f', nullptr, "@I3@", "@I1@ @I2@ [@I3@]", "back/-"},
      {'b', nullptr, "@I2@", "@I1@ [@I2@] @I3@", "back/forward"},
      {'c', u"@I2@", "@I2@", "@I1@ [@I2@] @I3@", "back/forward"},
      {'b', nullptr, "@I1@", "[@I1@] @I2@ @I3@", "-/forward"},
      {'b', nullptr, "@I1@", "[@I1@] @I2@ @I3@", "-/forward"},
      {'f', nullptr, "@I2@", "@I1@ [@I2@] @I3@", "back/forward"},
      {'c', u"@I4@", "@I4@", "@I1@ @I2@ [@I4@]", "back/-"},
      {'b', nullptr, "@I2@", "@I1@ [@I2@] @I4@", "back/forward"},
      {'f', nullptr, "@I4@", "@I1@ @I2@ [@I4@]", "back/-"},
  };
  ZQOpenViewer open;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (step.action == 'c') {
      open.viewer.clickCell(open.rowOf(step.person), kNameColumn);
    } else {
      open.viewer.clickSegment(step.action == 'b' ? 0 : 1);
    }
    EXPECT_EQ(open.shownKey(), step.shown);
    // Step 0 goes back before anything was shown, so there is no person whose row could be looked
    // up.
    if (*step.shown) {
      EXPECT_EQ(open.viewer.table.selectedRow(), open.rowOf(fromUtf8(step.shown).c_str()));
    }
    EXPECT_EQ(open.history(), step.history);
    EXPECT_EQ(segments(open.viewer.backForward), step.segments);
  }
  // Another segment number does nothing.
  open.viewer.clickSegment(2);
  EXPECT_EQ(open.history(), "@I1@ @I2@ [@I4@]");
}

TEST(ZQFernlowControllerNavigation, SortingShowsTheSelectedPersonWithoutANewEntry) {
  ZQOpenViewer open;
  open.viewer.clickCell(open.rowOf(u"@I1@"), kNameColumn);
  open.viewer.clickCell(open.rowOf(u"@I3@"), kNameColumn);
  // Going back leaves @I3@ ahead of the current entry. If the sort below recorded a visit, that
  // entry would be lost and forward disabled.
  open.viewer.clickSegment(0);
  open.controller().tableViewDidClickTableColumn(u"birthYear");
  EXPECT_EQ(open.shownKey(), "@I1@");
  // rowOf is asked again after the sort, so this holds only if the selection moved with the
  // person.
  EXPECT_EQ(open.viewer.table.selectedRow(), open.rowOf(u"@I1@"));
  EXPECT_EQ(open.history(), "[@I1@] @I3@");
  EXPECT_EQ(segments(open.viewer.backForward), "-/forward");
}

TEST(ZQFernlowControllerNavigation, Search) {
  struct Case {
    const char* name;
    std::optional<const char16_t*> text;  // nullopt: an absent text
    const char* shown;
    const char* searchName;
  };
  // A search that finds nobody leaves @I6@ shown but still stores its text as the search name.
  // Empty and absent texts store nothing, so "earlier" remains.
  const Case cases[] = {
      // Aaron and Anne Smith both fit; the first in name order is Aaron.
      {"several matches", u"A /Smith/", "@I7@", "A /Smith/"},
      {"one match", u"Mary /Jones/", "@I2@", "Mary /Jones/"},
      {"abbreviated names", u"Ann /Smth/", "@I3@", "Ann /Smth/"},
      {"no match", u"Nobody /Smith/", "@I6@", "Nobody /Smith/"},
      {"no surname", u"Mary", "@I6@", "Mary"},
      {"empty text", u"", "@I6@", "earlier"},
      {"absent text", std::nullopt, "@I6@", "earlier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQOpenViewer open;
    open.controller().tableViewDidClickTableColumn(u"name");
    // No search here is expected to find @I6@, so starting from it lets the shown key tell a hit
    // from a miss.
    open.viewer.clickCell(open.rowOf(u"@I6@"), kNameColumn);
    open.controller().setSearchName(ZQText(u"earlier"));
    open.viewer.search(c.text ? ZQOptText(*c.text) : std::nullopt);
    const bool found = std::string(c.shown) != "@I6@";
    EXPECT_EQ(open.shownKey(), c.shown);
    EXPECT_EQ(open.viewer.table.selectedRow(), open.rowOf(fromUtf8(c.shown).c_str()));
    EXPECT_EQ(u8opt(open.controller().searchName()), c.searchName);
    EXPECT_EQ(open.history(), found ? "@I6@ [" + std::string(c.shown) + "]" : "[@I6@]");
    EXPECT_EQ(segments(open.viewer.backForward), found ? "back/-" : "-/-");
    // The focus moves to the table only on a hit; after a miss it does not.
    EXPECT_EQ(open.viewer.window.tableHasFocus(), found);
  }
}

TEST(ZQFernlowControllerNavigation, SearchNeedsADocumentAndTheSearchField) {
  ZQHeadlessViewer viewer;
  viewer.search(ZQText(u"Smith"));
  // Without a document even the search name stays unset, unlike a search that merely finds no one.
  EXPECT_FALSE(viewer.controller.searchName());

  ZQOpenViewer open;
  // A document is open this time, so the sender is what makes the difference: the text sits in a
  // field that is not the viewer's own, and the controller must ignore it.
  ZQHeadlessSearchFieldPort otherField;
  otherField.setStringValue(ZQText(u"Smith"));
  open.controller().controlTextDidEndEditing(&otherField);
  EXPECT_FALSE(open.controller().searchName());
  EXPECT_EQ(open.shownKey(), "");
}
