// The controller's window set-up, opening files and the person table.

#include "ZQFernlowController.h"

#include "ZQViewerFixture.h"
#include "platform/ZQLog.h"

namespace {

// Writes each indicator as the column name plus a sign, such as "birthYear-" for descending. An
// image that is neither arrow gives "?", so a wrong image name fails the comparison instead of
// passing unseen.
std::string indicators(const ZQHeadlessTablePort& table) {
  std::string text;
  for (const auto& [column, image] : table.indicators()) {
    if (!text.empty()) text += ' ';
    text += u8(column) + (image == u"NSAscendingSortIndicator" ? "+" : image == u"NSDescendingSortIndicator" ? "-" : "?");
  }
  return text;
}

}  // namespace

TEST(ZQFernlowController, StartsWithTheWindowSetUpAndNoDocument) {
  ZQHeadlessViewer viewer;
  EXPECT_EQ(u8(viewer.window.title()), "Fernlow 0.2 beta");
  EXPECT_TRUE(viewer.table.allowsColumnReordering());
  EXPECT_EQ(viewer.table.gridStyleMask(), 1);
  EXPECT_DOUBLE_EQ(viewer.table.gridGrey(), 0.92);
  EXPECT_EQ(u8(viewer.backForward.image(0)), "NSImageNameGoLeftTemplate");
  EXPECT_EQ(u8(viewer.backForward.image(1)), "NSImageNameGoRightTemplate");
  // With no document, the data source methods must still answer the views: zero rows, zero
  // children and empty values, even for row 0.
  EXPECT_EQ(viewer.controller.numberOfRowsInTableView(), 0);
  EXPECT_EQ(viewer.controller.outlineViewNumberOfChildrenOfItem(nullptr), 0);
  EXPECT_FALSE(viewer.controller.outlineViewObjectValueForTableColumn(nullptr));
  EXPECT_EQ(viewer.controller.tableViewObjectValueForTableColumn(u"name", 0), nullptr);
  EXPECT_TRUE(viewer.controller.applicationShouldTerminateAfterLastWindowClosed());
  EXPECT_FALSE(viewer.controller.tableViewShouldEditTableColumn(u"name", 0));
  viewer.controller.quit();
  EXPECT_TRUE(viewer.window.terminated());
}

TEST(ZQFernlowController, OpenPanelIsSetUpAndLogsEveryRun) {
  ZQHeadlessViewer viewer;
  ZQLogCapture log;
  // The stored choice serves both runs below. Result 0 is not the OK button, so no file is opened
  // and the log holds just one line per run.
  viewer.openPanel.setChoice(0, {});
  viewer.controller.openDocument();
  viewer.controller.openDocument();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"back from openening panel", "back from openening panel"}));
  EXPECT_EQ(u8(viewer.openPanel.title()), "Open Gedcom");
  EXPECT_FALSE(viewer.openPanel.canChooseDirectories());
  EXPECT_TRUE(viewer.openPanel.canChooseFiles());
  EXPECT_FALSE(viewer.openPanel.canCreateDirectories());
  EXPECT_FALSE(viewer.openPanel.allowsMultipleSelection());
  EXPECT_DOUBLE_EQ(viewer.openPanel.alphaValue(), 0.99);
  EXPECT_EQ(viewer.openPanel.allowedFileTypes(), (std::vector<ZQText>{u"txt", u"ged", u"gedcom"}));
}

// Only the OK button together with a path opens a file. Sorting, selection and history are reset
// in all three cases, so those checks do not depend on the case.
TEST(ZQFernlowController, OpenPanelChoices) {
  struct Case {
    const char* name;
    int32_t result;
    bool withPath;
    bool opens;
  };
  const Case cases[] = {
      {"confirmed with a file", ZQOpenPanelPort::kOKButton, true, true},
      {"cancelled", 0, true, false},
      {"confirmed without a file", ZQOpenPanelPort::kOKButton, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQOpenViewer open;  // a document is open and browsed, sorted by name
    ZQHeadlessViewer& viewer = open.viewer;
    // Two visits and a sort by name give the refresh something to undo. Without them the empty
    // history, disabled buttons and "id+" below would hold from the start.
    viewer.clickCell(open.rowOf(u"@I3@"), 1);
    viewer.clickCell(open.rowOf(u"@I1@"), 1);
    viewer.controller.tableViewDidClickTableColumn(u"name");
    // The temporary file is declared inside the loop body so that it outlives the openDocument
    // call and the path comparisons.
    ZQTempFile second("0 @P1@ INDI\n1 NAME Paul /Other/\n0 @P2@ INDI\n1 NAME Ann /Other/\n");
    // The third case pairs the OK result with an empty path list, which the controller has to
    // handle without reading a first element.
    viewer.openPanel.setChoice(c.result, c.withPath ? std::vector<ZQText>{second.text()} : std::vector<ZQText>{});
    viewer.controller.openDocument();

    // The keys come back in file order even when the old document stays, because the refresh also
    // drops the sort by name.
    EXPECT_EQ(open.rowKeys(), c.opens ? "P1 P2" : "I1 I2 I3 I4 I5 I6 I7");
    EXPECT_EQ(u8(viewer.pathLabel.stringValue()), c.opens ? second.path() : open.file.path());
    EXPECT_EQ(viewer.recentDocuments.paths(), c.opens ? std::vector<ZQText>{second.text()} : std::vector<ZQText>{});
    // Whatever was chosen, the refresh runs.
    EXPECT_EQ(indicators(viewer.table), "id+");
    EXPECT_EQ(u8opt(viewer.table.highlightedColumn()), "id");
    EXPECT_TRUE(viewer.controller.sortAscending());
    EXPECT_EQ(open.shownKey(), "");
    EXPECT_EQ(viewer.controller.personQueue().count(), 0);
    EXPECT_FALSE(viewer.backForward.isEnabled(0));
    EXPECT_FALSE(viewer.backForward.isEnabled(1));
  }
}

// A failed load still replaces the old document: the label shows the requested path, the record
// set becomes null and the table empties. The request is answered with true all the same, so the
// return value says nothing about success.
TEST(ZQFernlowController, OpenRequestForAFileThatDoesNotExist) {
  ZQOpenViewer open;
  open.viewer.clickCell(0, 1);
  ZQLogCapture log;
  const ZQText missing = u"/nonexistent/folder/none.ged";
  EXPECT_TRUE(open.controller().applicationOpenFile(missing));
  EXPECT_EQ(open.viewer.pathLabel.stringValue(), missing);
  EXPECT_EQ(open.controller().gedcomRecords(), nullptr);
  EXPECT_EQ(open.controller().numberOfRowsInTableView(), 0);
  EXPECT_EQ(open.controller().tableViewObjectValueForTableColumn(u"id", 0), nullptr);
  EXPECT_EQ(open.controller().outlineViewNumberOfChildrenOfItem(nullptr), 0);
  EXPECT_FALSE(open.viewer.backForward.isEnabled(0));
  EXPECT_FALSE(open.viewer.backForward.isEnabled(1));
  // A path enters the recent documents only after a successful load.
  EXPECT_TRUE(open.viewer.recentDocuments.paths().empty());
  // Nothing to act on afterwards.
  open.viewer.clickCell(0, 1);
  // With no records, a search must leave the search name unset and show nobody.
  open.viewer.search(ZQText(u"Smith"));
  EXPECT_EQ(open.shownKey(), "");
  EXPECT_FALSE(open.controller().searchName());
}

TEST(ZQFernlowController, OpenRequestWithoutPathRefreshesOnly) {
  ZQOpenViewer open;
  // Sorting first makes the refresh visible: the rows have to return from name order to file order
  // while the document and its path label stay as they were.
  open.controller().tableViewDidClickTableColumn(u"name");
  EXPECT_TRUE(open.controller().applicationOpenFile(std::nullopt));
  EXPECT_EQ(open.rowKeys(), "I1 I2 I3 I4 I5 I6 I7");
  EXPECT_EQ(u8(open.viewer.pathLabel.stringValue()), open.file.path());
}

// Opening marks whichever column stands leftmost as ascending, but does not sort by it. The rows
// stay in file order, which matches the indicator only when "id" is in front.
TEST(ZQFernlowController, OpenResetsTheIndicatorToTheLeftmostColumn) {
  // The user has dragged "name" to the front.
  ZQOpenViewer open(kFamilyFile, {u"name", u"id", u"birthYear", u"birthPlace", u"deathYear", u"deathPlace",
                                  u"father", u"mother"});
  ZQHeadlessTablePort& table = open.viewer.table;
  EXPECT_EQ(indicators(table), "name+");
  // The indicator says "name+" here, yet the rows are in file order; sorted by name they would
  // start with I6.
  EXPECT_EQ(open.rowKeys(), "I1 I2 I3 I4 I5 I6 I7");
  // Two clicks leave a descending sort on a column that is not leftmost, so both the column and
  // the direction have to be reset by the next open.
  open.controller().tableViewDidClickTableColumn(u"birthYear");
  open.controller().tableViewDidClickTableColumn(u"birthYear");
  // The columns must be put back before the file is opened again, since the open reads the order
  // they have at that moment.
  table.setColumns(ZQTablePort::standardColumns());
  open.controller().applicationOpenFile(open.file.text());
  EXPECT_EQ(indicators(table), "id+");
  EXPECT_EQ(u8opt(table.highlightedColumn()), "id");
  // The leftmost column is the sorted one: a click reverses.
  open.controller().tableViewDidClickTableColumn(u"id");
  EXPECT_EQ(open.rowKeys(), "I7 I6 I5 I4 I3 I2 I1");
  EXPECT_EQ(indicators(table), "id-");
}

TEST(ZQFernlowController, CellValues) {
  ZQOpenViewer open;
  const std::vector<std::vector<ZQOptText>> cells = open.viewer.cells();
  ASSERT_EQ(cells.size(), 7u);
  // Joins the eight cells of a row, with "_" for a cell that has no value. That keeps a missing
  // value distinct from an empty text, which would show as nothing between two bars.
  auto row = [&](int32_t r) {
    std::string text;
    for (const ZQOptText& cell : cells[static_cast<size_t>(r)]) text += (cell ? u8(*cell) : std::string("_")) + "|";
    return text;
  };
  EXPECT_EQ(row(0), "I1|Smith, John|1900|Ely|_|_|_|_|");
  // I3 has a death place but no death year, so each half of an event has to be filled on its own.
  // The parent cells hold names, not keys.
  EXPECT_EQ(row(2), "I3|Smith, Anne|1930|Ely|_|York|Smith, John|Jones, Mary|");
  EXPECT_EQ(row(5), "I6|Adams, Carl|_|_|_|_|_|_|");
  // Rows -1 and 7 lie just outside the valid range of 0 to 6.
  EXPECT_EQ(open.controller().tableViewObjectValueForTableColumn(u"name", -1), nullptr);
  EXPECT_EQ(open.controller().tableViewObjectValueForTableColumn(u"name", 7), nullptr);
  // File order is kept as the "id" number.
  const ZQGedcomIndiRecord* third = open.controller().personAtRow(2);
  ASSERT_NE(third, nullptr);
  // The number counts from 1 and is stored as an integer, so row 2 in file order holds 3.
  EXPECT_EQ(std::get<int32_t>(*third->attributeForKey(ZQText(u"id"))), 3);
  // A missing year is stored as an explicit ZQNothing under its key: the lookup succeeds and the
  // value it finds is empty.
  EXPECT_TRUE(std::holds_alternative<ZQNothing>(*third->attributeForKey(ZQText(u"deathYear"))));
}

// A column the controller does not know still gets a cell text, and sorting by it treats all
// persons as equal, so the order before the click survives. The two kinds differ only in whether
// the comparison logs.
TEST(ZQFernlowController, UnknownColumnShowsGlunkAndSortsAsEqual) {
  ZQOpenViewer open(kFamilyFile, {u"id", u"other", u"name"});
  const ZQText* cell = open.controller().tableViewObjectValueForTableColumn(u"other", 3);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(u8(*cell), "glunk");
  for (ZQDeliverableKind kind : {ZQDeliverableKind::Intel, ZQDeliverableKind::PowerPC}) {
    DeliverableScope deliverable(kind);
    SCOPED_TRACE(ZQDeliverable::isPowerPC() ? "powerpc" : "intel");
    // On the first pass "id" is already the sorted column, so this click reverses the rows to I7
    // to I1 and the next line clicks again. After a sort by another column, one click is enough.
    open.controller().tableViewDidClickTableColumn(u"id");  // back to file order, either way
    if (open.rowKeys() != "I1 I2 I3 I4 I5 I6 I7") open.controller().tableViewDidClickTableColumn(u"id");
    // The capture starts after the clicks on "id", so it holds only what the click on "other"
    // logs.
    ZQLogCapture log;
    open.controller().tableViewDidClickTableColumn(u"other");
    EXPECT_EQ(open.rowKeys(), "I1 I2 I3 I4 I5 I6 I7");
    if (ZQDeliverable::isPowerPC()) {
      EXPECT_TRUE(log.lines().empty());
    } else {
      ASSERT_FALSE(log.lines().empty());
      // How many lines appear depends on how many comparisons the sort makes, so the test checks
      // the text of each line and not their number.
      for (const std::string& line : log.lines()) EXPECT_EQ(line, "YIKES, WE SHOULDN'T BE HERE!");
    }
  }
}

// A click on a new column sorts ascending and a click on the current one flips the direction.
// Father and mother clicks change neither rows, indicator nor highlight, in either direction.
TEST(ZQFernlowController, HeaderClicks) {
  struct Case {
    std::vector<const char16_t*> clicks;
    const char* rows;
    const char* indicators;
    const char* highlighted;
  };
  // Ties and missing values show in the place rows: I3 and I1 were both born in Ely and go by
  // name, Anne before John, and persons without a place follow in name order. A descending sort is
  // the exact mirror of the ascending one, so the tied persons are reversed too.
  const Case cases[] = {
      {{}, "I1 I2 I3 I4 I5 I6 I7", "id+", "id"},
      {{u"id"}, "I7 I6 I5 I4 I3 I2 I1", "id-", "id"},
      {{u"id", u"id"}, "I1 I2 I3 I4 I5 I6 I7", "id+", "id"},
      // Years compare as text; equal years and missing years go by name.
      {{u"birthYear"}, "I1 I2 I7 I3 I4 I6 I5", "birthYear+", "birthYear"},
      {{u"birthYear", u"birthYear"}, "I5 I6 I4 I3 I7 I2 I1", "birthYear-", "birthYear"},
      {{u"birthYear", u"id"}, "I1 I2 I3 I4 I5 I6 I7", "id+", "id"},
      {{u"name"}, "I6 I4 I5 I2 I7 I3 I1", "name+", "name"},
      {{u"birthPlace"}, "I3 I1 I6 I4 I5 I2 I7", "birthPlace+", "birthPlace"},
      {{u"deathPlace"}, "I3 I6 I4 I5 I2 I7 I1", "deathPlace+", "deathPlace"},
      {{u"deathYear"}, "I6 I4 I5 I2 I7 I3 I1", "deathYear+", "deathYear"},
      // The parent columns do not sort.
      {{u"father"}, "I1 I2 I3 I4 I5 I6 I7", "id+", "id"},
      {{u"birthYear", u"father", u"mother"}, "I1 I2 I7 I3 I4 I6 I5", "birthYear+", "birthYear"},
      {{u"birthYear", u"birthYear", u"mother"}, "I5 I6 I4 I3 I7 I2 I1", "birthYear-", "birthYear"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const char16_t* click : c.clicks) trace += u8(click) + " ";
    SCOPED_TRACE(trace);
    // What a click does depends on the column and direction already set, so each case needs a
    // fresh viewer.
    ZQOpenViewer open;
    for (const char16_t* click : c.clicks) open.controller().tableViewDidClickTableColumn(click);
    EXPECT_EQ(open.rowKeys(), c.rows);
    EXPECT_EQ(indicators(open.viewer.table), c.indicators);
    EXPECT_EQ(u8opt(open.viewer.table.highlightedColumn()), c.highlighted);
    // The row map follows the order.
    for (int32_t row = 0; row < open.controller().numberOfRowsInTableView(); ++row) {
      // Goes from row to person to key and back to the row. A map left over from the previous
      // order would still select and scroll, but to the wrong person.
      EXPECT_EQ(open.controller().rowOfPerson(*open.controller().personAtRow(row)->key()), row);
    }
  }
}

// Places that compare as equal though their code units differ (a composed
// and a decomposed u-umlaut) tie, and persons with tied places go by name.
TEST(ZQFernlowController, EqualValuesSortByName) {
  // The header declares UTF-8 so that both spellings are read as the same letter. I1 and I5 use a
  // plain u followed by a combining mark, I2 the single composed character.
  const char* const file =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Zoe /Zeller/\n1 BIRT\n2 PLAC Zu\xCC\x88rich\n"
      "0 @I2@ INDI\n1 NAME Max /Moser/\n1 BIRT\n2 PLAC Z\xC3\xBCrich\n"
      "0 @I3@ INDI\n1 NAME Udo /Bader/\n1 BIRT\n2 PLAC Bern\n"
      "0 @I4@ INDI\n1 NAME Ada /Aebi/\n"
      "0 @I5@ INDI\n1 NAME Bea /Ammann/\n1 BIRT\n2 PLAC Zu\xCC\x88rich\n"
      "0 TRLR\n";
  ZQOpenViewer open(file);
  open.controller().tableViewDidClickTableColumn(u"birthPlace");
  // Bern comes first, then the three equal places by name: Ammann (I5), Moser (I2), Zeller (I1).
  // I4 has no birth place and goes last. A comparison by code units would split the three into two
  // groups.
  EXPECT_EQ(open.rowKeys(), "I3 I5 I2 I1 I4");
  open.controller().tableViewDidClickTableColumn(u"birthPlace");
  EXPECT_EQ(open.rowKeys(), "I4 I1 I2 I5 I3");
}

TEST(ZQFernlowController, HeaderClickKeepsTheSelectedPerson) {
  ZQOpenViewer open;
  // The row is looked up by key, as the same person sits at another row once the table is sorted.
  open.viewer.clickCell(open.rowOf(u"@I3@"), 2);
  const std::string history = open.history();
  open.controller().tableViewDidClickTableColumn(u"name");
  EXPECT_EQ(open.viewer.table.selectedRow(), open.rowOf(u"@I3@"));
  EXPECT_EQ(open.viewer.table.scrolledRow(), open.rowOf(u"@I3@"));
  EXPECT_EQ(open.shownKey(), "@I3@");
  // Selecting the person again after the sort must not count as a visit, or each header click
  // would add an entry to the history.
  EXPECT_EQ(open.history(), history);

  ZQOpenViewer unselected;
  unselected.controller().tableViewDidClickTableColumn(u"name");
  // With nobody selected, the sort must not pick a row by itself; -1 means no selection.
  EXPECT_EQ(unselected.viewer.table.selectedRow(), -1);
  EXPECT_EQ(unselected.shownKey(), "");
}

// A name cell takes its colour from the person's own mark, while a father or mother cell takes it
// from the mark of that parent. The other columns tried here stay black whatever the mark.
TEST(ZQFernlowController, CellColoursFollowValidationMarks) {
  ZQOpenViewer open;
  const ZQGedcomRecordSet& records = *open.controller().gedcomRecords();
  // Writes the code straight onto the record's root node, so the colours are tested without any
  // rules or a validation run.
  auto mark = [&](const char16_t* key, const char16_t* code) {
    records.indiWithKey(ZQTextView(key))->root()->setAttribute(ZQText(code), u"validcode");
  };
  auto colour = [&](const char16_t* column, const char16_t* key) {
    return textColourName(open.controller().tableViewWillDisplayCell(column, open.rowOf(key)));
  };
  // Checked before any mark is set: a person who was never validated shows black, the same as one
  // marked "good".
  EXPECT_STREQ(colour(u"name", u"@I1@"), "black");
  mark(u"@I1@", u"badchild");
  mark(u"@I2@", u"bad");
  mark(u"@I3@", u"good");
  struct Case {
    const char16_t* column;
    const char16_t* key;
    const char* colour;
  };
  // I3 is itself "good", yet its father cell is orange because I1 is "badchild" and its mother
  // cell is red because I2 is "bad".
  const Case cases[] = {
      {u"name", u"@I1@", "orange"},   {u"name", u"@I2@", "red"},       {u"name", u"@I3@", "black"},
      {u"name", u"@I4@", "black"},    {u"father", u"@I3@", "orange"},  {u"mother", u"@I3@", "red"},
      {u"father", u"@I4@", "black"},  {u"birthYear", u"@I1@", "black"}, {u"deathYear", u"@I2@", "black"},
      {u"id", u"@I1@", "black"},      {u"birthPlace", u"@I2@", "black"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.column) + " " + u8(c.key));
    EXPECT_STREQ(colour(c.column, c.key), c.colour);
  }
}

TEST(ZQFernlowController, ValidateMarksPersonsWithTheRuleFile) {
  ZQOpenViewer open(
      "0 HEAD\n"
      "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 _UID 1234\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Anne /Smith/\n1 SEX F\n1 BIRT\n2 DATE 1930\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n");
  // A person has to be selected first, or the outline would have no items to colour at the end.
  open.viewer.clickCell(0, 1);
  // Opening and clicking may already have reloaded the views, so the counts are compared with
  // these values and not with fixed numbers.
  const int32_t tableReloads = open.viewer.table.reloads();
  const int32_t outlineReloads = open.viewer.outline.reloads();
  open.controller().validate();
  EXPECT_GT(open.viewer.table.reloads(), tableReloads);
  EXPECT_GT(open.viewer.outline.reloads(), outlineReloads);
  auto colour = [&](const char16_t* column, int32_t row) {
    return std::string(textColourName(open.controller().tableViewWillDisplayCell(column, row)));
  };
  EXPECT_EQ(colour(u"name", 0), "orange");
  EXPECT_EQ(colour(u"name", 1), "black");
  // Anne's own record passes, but her father cell points to John and shows his orange.
  EXPECT_EQ(colour(u"father", 1), "orange");
  std::vector<std::string> outline;
  for (const auto& [item, depth] : open.viewer.outline.allItems()) {
    outline.push_back(textColourName(open.controller().outlineViewWillDisplayCell(item)));
  }
  // The items come in the order INDI, NAME, SEX, _UID, FAMS. The red one is _UID, which the rules
  // do not allow, and it turns the record line above it orange.
  EXPECT_EQ(outline, (std::vector<std::string>{"orange", "black", "black", "red", "black"}));
}

// Both views reload exactly once even though there is nothing to validate.
TEST(ZQFernlowController, ValidateWithoutDocumentOnlyReloads) {
  ZQHeadlessViewer viewer;
  viewer.controller.validate();
  EXPECT_EQ(viewer.table.reloads(), 1);
  EXPECT_EQ(viewer.outline.reloads(), 1);
}

TEST(ZQFernlowController, PowerPCPlacesNameTheStates) {
  const char* file =
      "0 @I1@ INDI\n1 NAME A /B/\n1 BIRT\n2 PLAC MA\n1 DEAT\n2 PLAC DC\n"
      "0 @I2@ INDI\n1 NAME C /D/\n1 BIRT\n2 PLAC Ely\n1 DEAT\n2 PLAC ma\n";
  struct Case {
    ZQDeliverableKind kind;
    const char* places;
  };
  // Only the PowerPC kind expands state codes, and only in capitals: "MA" becomes "Massachusetts"
  // while "ma" stays as it is.
  const Case cases[] = {
      {ZQDeliverableKind::Intel, "MA DC Ely ma"},
      {ZQDeliverableKind::PowerPC, "Massachusetts|District Of Columbia|Ely|ma"},
  };
  for (const Case& c : cases) {
    // The kind is set before the file is opened and stays in force while the cells are read, so
    // the result holds whether the text is converted on loading or on display.
    DeliverableScope deliverable(c.kind);
    ZQOpenViewer open(file);
    std::string places;
    // The PowerPC names contain spaces themselves, as in "District Of Columbia", so a bar is
    // needed to keep the four places apart.
    const char* separator = c.kind == ZQDeliverableKind::Intel ? " " : "|";
    for (int32_t row = 0; row < 2; ++row) {
      for (const char16_t* column : {u"birthPlace", u"deathPlace"}) {
        if (!places.empty()) places += separator;
        places += u8(*open.controller().tableViewObjectValueForTableColumn(column, row));
      }
    }
    EXPECT_EQ(places, c.places);
  }
}

TEST(ZQFernlowController, StateConvert) {
  // The whole text has to equal a known code. Lower case, a trailing blank, a code inside a longer
  // place, the unlisted "AA" and the empty text all come back unchanged.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"AK", "Alaska"},       {u"FM", "Federated States Of Micronesia"}, {u"MP", "Northern Mariana Islands"},
      {u"WY", "Wyoming"},      {u"VI", "Virgin Islands"}, {u"AA", "AA"}, {u"ny", "ny"}, {u"NY ", "NY "},
      {u"Boston, MA", "Boston, MA"}, {u"", ""},
  };
  for (const auto& [place, expected] : cases) EXPECT_EQ(u8(stateConvert(place)), expected) << u8(place);
}
