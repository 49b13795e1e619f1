// The real window on the offscreen platform: what the widgets show after
// the user's clicks and keys.

#include "ZQMainWindow.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "ZQFernlowController.h"
#include "ZQQtText.h"
#include "app/ZQViewerFixture.h"

namespace {

// Column positions in the standard order.
constexpr int kNameColumn = 1;
// Cell and header helpers take this as a logical column. The title list in the first test pins it:
// Key is 0, Name 1, and so on up to Father at 6 and Mother at 7.
constexpr int kFatherColumn = 6;

// Each test gets a temporary family file and a window of its own, because gtest builds a new
// fixture for every test. The helpers send real mouse events to viewports and read the answers
// back from the models, so a test sees what a user would see.
class ZQMainWindowTest : public testing::Test {
 protected:
  ZQMainWindowTest() : file(kFamilyFile) {
    window.show();
    // The click helpers depend on the geometry of a window that is on screen, so the wait comes
    // before anything else. It is an EXPECT because gtest's ASSERT macros return from the function
    // and cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openRequest(QString::fromStdString(file.path()));
  }

  QTableView* table() { return window.personTable(); }
  QTreeView* outline() { return window.personOutline(); }
  QAbstractItemModel* tableModel() { return table()->model(); }

  QString cell(int row, int column) { return tableModel()->index(row, column).data().toString(); }
  // Searches the rows in their displayed order, so the answer changes with sorting. A key without
  // a row gives -1.
  int rowOfKey(const QString& key) {
    for (int row = 0; row < tableModel()->rowCount(); ++row) {
      if (cell(row, 0) == key) return row;
    }
    return -1;
  }
  // Gives -1 both for no selection and for several rows, so comparing the result with a row number
  // also proves that exactly one row is selected.
  int selectedRow() {
    QModelIndexList rows = table()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
  }
  // Counts the rows as they appear on screen. indexBelow goes down into expanded items and skips
  // the children of collapsed ones, so the same number can mean another line after an expand or
  // collapse. Past the last row the index turns invalid and the text is empty.
  QString outlineRow(int row) {
    QModelIndex index = outline()->model()->index(0, 0);
    for (int i = 0; i < row && index.isValid(); ++i) index = outline()->indexBelow(index);
    return index.data().toString();
  }
  void clickCell(int row, int column) {
    QModelIndex index = tableModel()->index(row, column);
    // visualRect gives viewport coordinates, so the row must be scrolled into view first or the
    // click could land outside the viewport.
    table()->scrollTo(index);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(index).center());
  }
  void clickHeader(int column) {
    QHeaderView* header = table()->horizontalHeader();
    // The position is looked up by logical column, so it holds when the header is scrolled or its
    // sections are moved. Half the width keeps the click away from the section's edge, where a
    // press would start a resize.
    QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
  }
  // One string checks the number of rows and their order together.
  QString keys() {
    QStringList list;
    for (int row = 0; row < tableModel()->rowCount(); ++row) list << cell(row, 0);
    return list.join(u' ');
  }

  // The file comes before the window, so it exists when the constructor body opens it and is
  // destroyed only after the window.
  ZQTempFile file;
  ZQMainWindow window;
};

}  // namespace

TEST_F(ZQMainWindowTest, AnOpenRequestFillsTheWindow) {
  EXPECT_EQ(window.windowTitle().toStdString(), "test.ged — Fernlow");
  EXPECT_EQ(window.pathLabel()->text().toStdString(), file.path());
  EXPECT_EQ(keys().toStdString(), "I1 I2 I3 I4 I5 I6 I7");
  QStringList titles;
  for (int column = 0; column < tableModel()->columnCount(); ++column) {
    titles << tableModel()->headerData(column, Qt::Horizontal).toString();
  }
  EXPECT_EQ(titles.join(u',').toStdString(), "Key,Name,Birth,Birth place,Death,Death place,Father,Mother");
  // Row 2 is I3 here, since the rows start in key order.
  EXPECT_EQ(cell(2, kNameColumn).toStdString(), "Smith, Anne");
  EXPECT_EQ(cell(2, kFatherColumn).toStdString(), "Smith, John");
  EXPECT_TRUE(window.checkBox()->isChecked());
  EXPECT_EQ(window.checkBox()->text().toStdString(), "Raw GEDCOM");
  EXPECT_FALSE(window.backButton()->isEnabled());
  EXPECT_FALSE(window.forwardButton()->isEnabled());
  EXPECT_EQ(table()->horizontalHeader()->sortIndicatorSection(), 0);
  EXPECT_EQ(table()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_FALSE(table()->showGrid());
  EXPECT_TRUE(table()->horizontalHeader()->sectionsMovable());
  EXPECT_FALSE(tableModel()->flags(tableModel()->index(0, 1)) & Qt::ItemIsEditable);
  // Opening a file shows no person yet; the outline stays empty until one is chosen.
  EXPECT_EQ(outline()->model()->rowCount(), 0);
}

TEST_F(ZQMainWindowTest, ClickingARowAndAFatherCell) {
  clickCell(2, kNameColumn);
  EXPECT_EQ(selectedRow(), 2);
  EXPECT_EQ(outlineRow(0).toStdString(), "0 @I3@ INDI");
  EXPECT_EQ(outlineRow(1).toStdString(), "1 NAME Anne /Smith/");
  EXPECT_TRUE(outline()->isExpanded(outline()->model()->index(0, 0)));

  // Same row, other column: the father cell leads to Anne's father, I1 in row 0, instead of
  // selecting row 2 again. That second person is what gives the back button somewhere to go.
  clickCell(2, kFatherColumn);
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_EQ(outlineRow(0).toStdString(), "0 @I1@ INDI");
  EXPECT_TRUE(window.backButton()->isEnabled());
  EXPECT_FALSE(window.forwardButton()->isEnabled());
}

TEST_F(ZQMainWindowTest, ClickingAHeaderTwiceReversesTheRows) {
  // Anne is selected first so that the test can follow her through both sorts.
  clickCell(2, kNameColumn);
  clickHeader(2);
  QHeaderView* header = table()->horizontalHeader();
  EXPECT_EQ(keys().toStdString(), "I1 I2 I7 I3 I4 I6 I5");
  EXPECT_EQ(header->sortIndicatorSection(), 2);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_TRUE(tableModel()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  // The selection stays with the person, not the row number: I3 moves from row 2 to row 3.
  EXPECT_EQ(selectedRow(), rowOfKey("I3"));

  clickHeader(2);
  EXPECT_EQ(keys().toStdString(), "I5 I6 I4 I3 I7 I2 I1");
  EXPECT_EQ(header->sortIndicatorSection(), 2);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  // I3 is the middle one of seven rows, so reversing the order leaves her in row 3 (6 - 3 = 3).
  // The outline check below confirms that she is still the person shown.
  EXPECT_EQ(selectedRow(), rowOfKey("I3"));
  EXPECT_EQ(outlineRow(0).toStdString(), "0 @I3@ INDI");

  // The father column does not sort, and its click leaves the indicator.
  clickHeader(kFatherColumn);
  EXPECT_EQ(keys().toStdString(), "I5 I6 I4 I3 I7 I2 I1");
  EXPECT_EQ(header->sortIndicatorSection(), 2);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ZQMainWindowTest, TypingANameAndReturnShowsTheFirstMatch) {
  // This first person becomes the history entry that the back button returns to later in the test.
  clickCell(0, kNameColumn);
  QTest::keyClicks(window.searchField(), "A /Smith/");
  QTest::keyClick(window.searchField(), Qt::Key_Return);
  EXPECT_EQ(selectedRow(), rowOfKey("I7"));
  EXPECT_EQ(outlineRow(0).toStdString(), "0 @I7@ INDI");
  EXPECT_EQ(window.searchField()->text().toStdString(), "A /Smith/");
  EXPECT_TRUE(window.backButton()->isEnabled());

  // Stepping back shows the person before, and forward becomes possible.
  QTest::mouseClick(window.backButton(), Qt::LeftButton);
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_EQ(outlineRow(0).toStdString(), "0 @I1@ INDI");
  EXPECT_FALSE(window.backButton()->isEnabled());
  EXPECT_TRUE(window.forwardButton()->isEnabled());
}

TEST_F(ZQMainWindowTest, TheCheckBoxSwitchesToLabelsAndExpansionChangesRows) {
  clickCell(0, kNameColumn);
  QTest::mouseClick(window.checkBox(), Qt::LeftButton);
  EXPECT_FALSE(window.checkBox()->isChecked());
  EXPECT_EQ(outlineRow(0).toStdString(), "Person");
  // Row 3 is the root's third child: the root is row 0 and its first two children, both collapsed,
  // are rows 1 and 2. A collapsed line carries its children's values in its own text.
  EXPECT_EQ(outlineRow(3).toStdString(), "Birth: 1 JAN 1900, Ely");

  QModelIndex birth = outline()->model()->index(2, 0, outline()->model()->index(0, 0));
  outline()->expand(birth);
  // Once expanded, the line drops the summary, because the date now has a row of its own below it.
  EXPECT_EQ(outlineRow(3).toStdString(), "Birth");
  EXPECT_EQ(outlineRow(4).toStdString(), "Date: 1 JAN 1900");
  outline()->collapse(outline()->model()->index(0, 0));
  EXPECT_EQ(outlineRow(0).toStdString(), "Person: John /Smith/");

  QTest::mouseClick(window.checkBox(), Qt::LeftButton);
  // The root was collapsed above, so it is opened again before the raw text is checked.
  outline()->expand(outline()->model()->index(0, 0));
  EXPECT_EQ(outlineRow(0).toStdString(), "0 @I1@ INDI");
}

TEST_F(ZQMainWindowTest, OpeningAnotherFileEmptiesTheOutline) {
  clickCell(1, kNameColumn);
  // Sorting by name moves the indicator off column 0, so the check below shows that opening a file
  // resets it.
  clickHeader(kNameColumn);
  ZQTempFile other("0 @X1@ INDI\n1 NAME Solo /Person/\n");
  window.openRequest(QString::fromStdString(other.path()));
  EXPECT_EQ(keys().toStdString(), "X1");
  EXPECT_EQ(outline()->model()->rowCount(), 0);
  EXPECT_EQ(table()->horizontalHeader()->sortIndicatorSection(), 0);
  EXPECT_FALSE(window.backButton()->isEnabled());
  EXPECT_EQ(window.pathLabel()->text().toStdString(), other.path());
}
