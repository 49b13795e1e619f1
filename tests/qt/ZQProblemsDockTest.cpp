// The problems panel in the real window (offscreen): it shows the load's
// problems, the status bar counts them, a double click or Return shows the
// problem's person with its line selected, and a file that cannot be
// opened leaves the open document in place.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "ZQFernlowController.h"
#include "ZQMainWindow.h"
#include "ZQProblemsDock.h"
#include "ZQQtText.h"
#include "app/ZQViewerFixture.h"

namespace {

// Loads a small family with two deliberate errors and checks how they reach the problems table,
// the status bar, and the person and outline line they belong to. I1 is a husband recorded as
// female, and I2 names a family F9 that has no record. The constructor opens this file in a shown
// window, so each test starts with two problems listed. The last test then opens unusable paths
// and expects both tables to keep their rows.
const char* const kBrokenFamily =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n1 FAMS @F1@\n1 FAMC @F9@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
    "0 TRLR\n";

class ZQProblemsDockTest : public testing::Test {
 protected:
  ZQProblemsDockTest() : file(kBrokenFamily) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openRequest(QString::fromStdString(file.path()));
  }

  QTableView* problems() { return window.problemsDock()->table(); }
  QString problemCell(int row, int column) { return problems()->model()->index(row, column).data().toString(); }
  // Reads the outline's current line, which is how a followed problem marks its place; without one
  // the result is empty.
  QString selectedOutlineLine() {
    const QModelIndex current = window.personOutline()->currentIndex();
    return current.isValid() ? current.data().toString() : QString();
  }

  ZQTempFile file;
  ZQMainWindow window;
};

}  // namespace

TEST_F(ZQProblemsDockTest, ShowsTheLoadsProblemsAndCountsThem) {
  EXPECT_TRUE(window.problemsDock()->isVisible());
  ASSERT_EQ(problems()->model()->rowCount(), 2);
  EXPECT_EQ(problemCell(0, 1).toStdString(), "6");
  EXPECT_EQ(problemCell(0, 4).toStdString(), "@I1@ is the husband in @F1@ but is recorded as female");
  EXPECT_EQ(problemCell(1, 4).toStdString(), "FAMC @F9@ points to no record");
  EXPECT_EQ(window.statusSummary()->text().toStdString(), "2 persons · 1 family · 2 errors · 0 warnings");

  problems()->sortByColumn(4, Qt::DescendingOrder);  // by message
  // "F" sorts after "@", so the FAMC message comes first in descending order.
  EXPECT_EQ(problemCell(0, 4).toStdString(), "FAMC @F9@ points to no record");
  problems()->sortByColumn(1, Qt::AscendingOrder);  // by line
  EXPECT_EQ(problemCell(0, 1).toStdString(), "6");

  // Lower case on purpose: the filter has to find "FAMC" whatever the case.
  window.problemsDock()->textFilter()->setText("famc");
  EXPECT_EQ(problems()->model()->rowCount(), 1);
  // Cleared first, so that the empty table below is the work of the severity filter alone.
  window.problemsDock()->textFilter()->clear();
  window.problemsDock()->severityFilter()->setCurrentIndex(2);  // warnings
  EXPECT_EQ(problems()->model()->rowCount(), 0);
}

TEST_F(ZQProblemsDockTest, AClickOnTheStatusBarOpensThePanel) {
  // The panel is already visible after the load, so it is hidden to let the click prove something.
  window.problemsDock()->hide();
  QTest::mouseClick(window.statusSummary(), Qt::LeftButton);
  EXPECT_TRUE(window.problemsDock()->isVisible());
}

TEST_F(ZQProblemsDockTest, ADoubleClickShowsTheRecordWithTheLineSelected) {
  const QModelIndex second = problems()->model()->index(1, 4);
  problems()->scrollTo(second);
  const QPoint at = problems()->visualRect(second).center();
  QTest::mouseClick(problems()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(problems()->viewport(), Qt::LeftButton, {}, at);
  ASSERT_NE(window.controller().selectedRoot(), nullptr);
  // value(0) gives an invalid index with row -1 when nothing is selected, so the check fails
  // instead of reading past the end of the list.
  EXPECT_EQ(window.personTable()->selectionModel()->selectedRows().value(0).row(), 1);
  EXPECT_EQ(selectedOutlineLine().toStdString(), "1 FAMC @F9@");

  // Return on the first problem shows the other person.
  problems()->setCurrentIndex(problems()->model()->index(0, 0));
  QTest::keyClick(problems(), Qt::Key_Return);
  EXPECT_EQ(window.personTable()->selectionModel()->selectedRows().value(0).row(), 0);
  EXPECT_EQ(selectedOutlineLine().toStdString(), "1 FAMS @F1@");
}

TEST_F(ZQProblemsDockTest, AFileThatCannotBeOpenedKeepsTheOpenDocument) {
  const ZQTempFile empty("", "empty.ged");
  const ZQTempFile notGedcom("Dear all,\nhere is the family tree.\n", "letter.ged");
  // Four ways to fail: an empty file, text that is not GEDCOM, a path that does not exist and a
  // folder.
  for (const std::string& path : {empty.path(), notGedcom.path(), std::string("/nonexistent/x.ged"),
                                  std::filesystem::temp_directory_path().string()}) {
    SCOPED_TRACE(path);
    QString shown;
    // The message box is modal: read it, then close it.
    QTimer::singleShot(0, [&shown] {
      // The timer is set before openRequest because that call does not return while the box is
      // open. The box runs its own event loop, which fires the timer, and accept ends the loop.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible()) continue;
        shown = box->informativeText();
        box->accept();
      }
    });
    window.openRequest(QString::fromStdString(path));
    // Still empty if no box appeared, so this checks both that the user was told and that a reason
    // was given.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(window.personTable()->model()->rowCount(), 2);
    EXPECT_EQ(problems()->model()->rowCount(), 2);
  }
}
