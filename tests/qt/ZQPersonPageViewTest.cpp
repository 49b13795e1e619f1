// The person page, followed links and the pedigree chart in the real
// window on the offscreen platform.

#include "ZQMainWindow.h"

#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeView>

#include "ZQFernlowController.h"
#include "ZQPedigreeView.h"
#include "ZQPersonPageView.h"
#include "ZQQtText.h"
#include "app/ZQViewerFixture.h"

namespace {

// Drives the window by clicks and keys on a page link, an outline line and a chart box, and checks
// that the table, outline, page, tabs and history follow to the same record. The tests usually
// select a person with clickRow, follow a link by one of these routes, then read the result with
// shownKey and selectedRow. The constructor shows the window and waits for it before opening the
// file, since the clicks need real geometry. shownKey reads raw GEDCOM text, so it relies on the
// outline being in raw mode.
class ZQPersonPageViewTest : public testing::Test {
 protected:
  ZQPersonPageViewTest() : file(kFamilyFile) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openRequest(QString::fromStdString(file.path()));
  }

  QTableView* table() { return window.personTable(); }
  QTreeView* outline() { return window.personOutline(); }
  ZQPersonPageView* page() { return window.personPageView(); }
  ZQFernlowController& controller() { return window.controller(); }

  int selectedRow() {
    QModelIndexList rows = table()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
  }
  // The key of the record the outline shows, or "".
  std::string shownKey() {
    // The second field between spaces is the key: "0 @I3@ INDI" gives "@I3@". An empty outline has
    // no such index, so its text and the result are empty.
    QModelIndex top = outline()->model()->index(0, 0);
    return top.data().toString().section(u' ', 1, 1).toStdString();
  }
  void clickRow(const char16_t* key) {
    // Column 1 is the name, so the click selects this person; a click on the father column would
    // go on to the father. The row is asked for at each call because it depends on the order of
    // the table.
    QModelIndex index = table()->model()->index(controller().rowOfPerson(key), 1);
    table()->scrollTo(index);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(index).center());
  }
  // Where on the page the link to the person is, in viewport coordinates.
  QPoint linkPoint(const QString& key) {
    for (QTextBlock block = page()->document()->begin(); block.isValid(); block = block.next()) {
      // A link is not an object of its own in a QTextDocument. It is a run of text whose character
      // format has an anchor, so every fragment of every block is looked at until one leads to the
      // key.
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment part = fragment.fragment();
        if (ZQPersonPageView::keyOfLink(QUrl(part.charFormat().anchorHref())) != key) continue;
        QTextCursor cursor(page()->document());
        // One character past the start puts the cursor within the link's text rather than on its
        // left edge, where a click might miss it.
        cursor.setPosition(part.position() + 1);
        page()->setTextCursor(cursor);
        // Scrolling must come before cursorRect, whose result is in viewport coordinates and would
        // be out of date after a scroll.
        page()->ensureCursorVisible();
        return page()->cursorRect(cursor).center();
      }
    }
    // No point in the viewport is negative, so callers can test x to tell a missing link from a
    // found one.
    return QPoint(-1, -1);
  }
  void selectTab(const QString& name) {
    QTabWidget* tabs = window.detailTabs();
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == name) tabs->setCurrentIndex(i);
  }
  QString currentTab() { return window.detailTabs()->tabText(window.detailTabs()->currentIndex()); }

  ZQTempFile file;
  ZQMainWindow window;
};

}  // namespace

TEST_F(ZQPersonPageViewTest, ThePersonTabComesFirst) {
  QTabWidget* tabs = window.detailTabs();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0).toStdString(), "Person");
  EXPECT_EQ(tabs->tabText(1).toStdString(), "Record");
  EXPECT_EQ(tabs->tabText(2).toStdString(), "Tree");
  EXPECT_EQ(currentTab().toStdString(), "Person");
  // The Record tab holds the outline itself, so later checks for the "Record" tab mean that the
  // outline is in front.
  EXPECT_EQ(tabs->widget(1), outline());
}

TEST_F(ZQPersonPageViewTest, AClickOnAChildShowsTheChild) {
  clickRow(u"@I1@");
  EXPECT_TRUE(page()->toPlainText().contains(QStringLiteral("John /Smith/")));
  EXPECT_TRUE(page()->toPlainText().contains(QStringLiteral("Jones, Mary")));
  const QPoint child = linkPoint(QStringLiteral("@I3@"));
  // Stops here when the page has no such link, instead of clicking at (-1, -1).
  ASSERT_GE(child.x(), 0);
  QTest::mouseClick(page()->viewport(), Qt::LeftButton, {}, child);

  EXPECT_EQ(shownKey(), "@I3@");
  EXPECT_EQ(selectedRow(), controller().rowOfPerson(u"@I3@"));
  EXPECT_TRUE(page()->toPlainText().contains(QStringLiteral("Anne /Smith/")));
  const ZQNavigationQueue& history = controller().personQueue();
  // One entry for the row click on I1 and one for the followed link to I3.
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(u8opt(history.currentObject()), "@I3@");
  EXPECT_TRUE(window.backButton()->isEnabled());

  window.backButton()->click();
  EXPECT_EQ(shownKey(), "@I1@");
  EXPECT_TRUE(page()->toPlainText().contains(QStringLiteral("John /Smith/")));
}

TEST_F(ZQPersonPageViewTest, ReturnOnALinkLineFollowsIt) {
  clickRow(u"@I3@");
  selectTab(QStringLiteral("Record"));
  QModelIndex top = outline()->model()->index(0, 0);
  QModelIndex famc;
  // Looks for the line by its text, so the test does not depend on where FAMC stands in the
  // record. Without a match famc stays invalid and the assertion below ends the test.
  for (int row = 0; row < outline()->model()->rowCount(top); ++row) {
    QModelIndex line = outline()->model()->index(row, 0, top);
    if (line.data().toString() == QStringLiteral("1 FAMC @F1@")) famc = line;
  }
  ASSERT_TRUE(famc.isValid());
  outline()->setFocus();
  // Return follows the current line, so it must be set before the key is sent.
  outline()->setCurrentIndex(famc);
  QTest::keyClick(outline(), Qt::Key_Return);
  EXPECT_EQ(shownKey(), "@F1@");
  EXPECT_EQ(currentTab().toStdString(), "Record");
  EXPECT_EQ(selectedRow(), controller().rowOfPerson(u"@I3@"));  // families have no row
  EXPECT_TRUE(page()->toPlainText().contains(QStringLiteral("No person")));

  // The family's HUSB line by a double click.
  QModelIndex husband = outline()->model()->index(0, 0, outline()->model()->index(0, 0));
  ASSERT_EQ(husband.data().toString().toStdString(), "1 HUSB @I1@");
  const QRect cell = outline()->visualRect(husband);
  // A double click is a press and release, then a second press as a double click.
  QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(outline()->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(shownKey(), "@I1@");
  EXPECT_EQ(selectedRow(), controller().rowOfPerson(u"@I1@"));

  // The family is a history step like a person: the path was I3, F1, I1, so one step back gives
  // F1.
  window.backButton()->click();
  EXPECT_EQ(shownKey(), "@F1@");
}

TEST_F(ZQPersonPageViewTest, TheChartShowsAncestorsAndFollowsClicks) {
  clickRow(u"@I3@");
  selectTab(QStringLiteral("Tree"));
  ZQPedigreeView* chart = window.pedigreeView();
  // Boxes are named by ancestor number: 1 is the person shown, 2 the father, 4 the father's
  // father. Children are d0, d1 and so on. boxCentre gives (-1, -1) for a box that is not on the
  // chart.
  EXPECT_EQ(chart->keyAt(chart->boxCentre(QStringLiteral("1"))).toStdString(), "@I3@");
  const QPoint father = chart->boxCentre(QStringLiteral("2"));
  ASSERT_EQ(chart->keyAt(father).toStdString(), "@I1@");
  EXPECT_EQ(chart->boxCentre(QStringLiteral("4")), QPoint(-1, -1));  // no grandparents

  QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, father);
  EXPECT_EQ(shownKey(), "@I1@");
  EXPECT_EQ(selectedRow(), controller().rowOfPerson(u"@I1@"));
  // The chart is built anew around the person clicked, so I1 moves from box 2 to box 1.
  EXPECT_EQ(chart->keyAt(chart->boxCentre(QStringLiteral("1"))).toStdString(), "@I1@");
  EXPECT_NE(chart->boxCentre(QStringLiteral("d0")), QPoint(-1, -1));  // the daughter, on the left
  EXPECT_EQ(chart->boxCentre(QStringLiteral("d1")), QPoint(-1, -1));

  const double before = chart->zoom();
  QTest::keyClick(chart, Qt::Key_Plus);
  EXPECT_GT(chart->zoom(), before);
  QTest::keyClick(chart, Qt::Key_Minus);
  // Zooming in and out again may leave a rounding difference in the double, hence the tolerance
  // instead of equality.
  EXPECT_NEAR(chart->zoom(), before, 1e-9);

  window.generationsBox()->setValue(7);
  EXPECT_EQ(controller().pedigreeGenerations(), 7);
}

TEST_F(ZQPersonPageViewTest, ShowingALineBringsTheOutlineForward) {
  // Line 20 of the family file is Anne's birth place, under her BIRT line.
  ASSERT_TRUE(controller().showRecord(u"@I3@", 20));
  EXPECT_EQ(currentTab().toStdString(), "Record");
  EXPECT_EQ(shownKey(), "@I3@");
  EXPECT_EQ(selectedRow(), controller().rowOfPerson(u"@I3@"));
  const QModelIndex current = outline()->currentIndex();
  EXPECT_EQ(current.data().toString().toStdString(), "2 PLAC Ely");
  // PLAC lies a level below BIRT, so the line can be seen only if its parent has been expanded
  // too.
  EXPECT_TRUE(outline()->isExpanded(current.parent()));
}
