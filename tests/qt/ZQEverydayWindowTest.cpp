// The window in everyday use: the keyboard in the table, the search field,
// the shortcuts, the remembered settings and the tooltips, on the real
// widgets under the offscreen platform.

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <unicode/uversion.h>

#include "ZQAboutDialog.h"
#include "ZQFernlowController.h"
#include "ZQMainWindow.h"
#include "ZQSearchBox.h"
#include "ZQTableKeyboard.h"
#include "app/ZQViewerFixture.h"

namespace {

// These are the model's column numbers, which stay the same when the user drags a header section
// elsewhere; Mother is 7.
constexpr int kNameColumn = 1;
constexpr int kBirthPlaceColumn = 3;
constexpr int kFatherColumn = 6;

// Persons of kFamilyFile by row in file order: I1 John Smith, I2 Mary Jones,
// I3 Anne Smith (father I1, mother I2), I4 Bob Brown, I5 Zed Brown, I6 Carl
// Adams, I7 Aaron Smith.
class ZQEverydayWindowTest : public testing::Test {
 protected:
  // Each test starts with kFamilyFile loaded in a window that is exposed and active. Nobody is
  // shown yet, so the history holds just what the test itself adds.
  ZQEverydayWindowTest() : file(kFamilyFile) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    open(file.path());
  }

  // The load's progress dialog and the drop-down list take the activation
  // with them on the offscreen platform; keys need an active window.
  void activate() {
    // Activation arrives as an event, so the wait has to follow the request. Keys sent before it
    // could miss the focus widget.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void open(const std::string& path) {
    window.openRequest(QString::fromStdString(path));
    activate();
  }

  QTableView* table() { return window.personTable(); }
  QAbstractItemModel* tableModel() { return table()->model(); }
  ZQFernlowController& controller() { return window.controller(); }
  // Gives -1 for no selected row and also for several, so a comparison with a row number proves
  // that this row alone is selected.
  int selectedRow() {
    QModelIndexList rows = table()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
  }
  std::string shown() { return u8opt(controller().shownPersonKey()); }
  // The history, the current entry in brackets.
  std::string history() { return historyText(controller().personQueue()); }
  // Scrolls first because visualRect() is in viewport coordinates: the centre of a cell scrolled
  // out of sight would lie outside the viewport. The click goes to the viewport, the widget that
  // takes an item view's mouse events.
  void clickCell(int row, int column) {
    QModelIndex index = tableModel()->index(row, column);
    table()->scrollTo(index);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(index).center());
  }
  // Waits out the keyboard's pause, after which the person selected last goes into the history.
  // The extra 100 ms let the timer fire on a slow machine.
  void waitForTheSelectionToSettle() {
    QTest::qWait(ZQTableKeyboard::kSettleMilliseconds + 100);
    EXPECT_FALSE(window.tableKeyboard()->isSettling());
  }
  // Types the text key by key and ends with Return. The field is cleared first, or the text would
  // be added to that of the search before.
  void search(const char* text) {
    window.searchField()->setFocus();
    window.searchField()->clear();
    QTest::keyClicks(window.searchField(), text);
    QTest::keyClick(window.searchField(), Qt::Key_Return);
  }
  QListView* matches() { return window.searchBox()->matchList(); }
  // Reads the model and not the screen, so it gives the texts whether or not the list is open.
  QStringList matchTexts() {
    QStringList texts;
    for (int i = 0; i < matches()->model()->rowCount(); ++i) texts << matches()->model()->index(i, 0).data().toString();
    return texts;
  }

  // The file is declared before the window, so it is made first and outlives the window, which
  // still has it open when the test ends.
  ZQTempFile file;
  ZQMainWindow window;
};

}  // namespace

// Showing and recording are separate: a key press shows its row at once, but the history gets a
// person only when the selection has rested for the pause.
TEST_F(ZQEverydayWindowTest, TheKeyboardShowsWhatItSelectsAndTheHistoryWhereItStops) {
  clickCell(0, kNameColumn);
  waitForTheSelectionToSettle();
  ASSERT_EQ(history(), "[@I1@]");

  struct Step {
    Qt::Key key;
    int row;
    const char* shown;
  };
  // Each press shows its row at once; none is recorded yet.
  const Step steps[] = {{Qt::Key_Down, 1, "@I2@"}, {Qt::Key_Down, 2, "@I3@"}, {Qt::Key_End, 6, "@I7@"},
                        {Qt::Key_Up, 5, "@I6@"},   {Qt::Key_PageUp, 0, "@I1@"}, {Qt::Key_PageDown, 6, "@I7@"},
                        {Qt::Key_Home, 0, "@I1@"}, {Qt::Key_Down, 1, "@I2@"}};
  // The presses must follow each other faster than the pause. All seven rows fit on one page, so
  // Page Up goes from row 5 to 0 and Page Down from 0 to 6.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown);
    QTest::keyClick(table(), step.key);
    EXPECT_EQ(selectedRow(), step.row);
    EXPECT_EQ(shown(), step.shown);
    EXPECT_EQ(history(), "[@I1@]");
  }
  waitForTheSelectionToSettle();
  // Eight presses leave one new entry, I2, where the selection came to rest. The persons passed on
  // the way are not in the history.
  EXPECT_EQ(history(), "@I1@ [@I2@]");
  EXPECT_TRUE(window.backButton()->isEnabled());

  // Back shows I1 and selects its row; the step itself records nothing.
  QTest::mouseClick(window.backButton(), Qt::LeftButton);
  // Back also moves the table's selection. Waiting past the pause shows that this move is not
  // recorded later as if the user had made it.
  waitForTheSelectionToSettle();
  EXPECT_EQ(shown(), "@I1@");
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_EQ(history(), "[@I1@] @I2@");

  QTest::keyClick(table(), Qt::Key_Home);
  waitForTheSelectionToSettle();
  EXPECT_EQ(history(), "[@I1@] @I2@");  // the same person: nothing new
}

// Return on a filled father cell goes to the father, elsewhere to the row's own person. Row 2 is
// I3, whose father I1 is in row 0; I4 in row 3 has no father, so the row stays.
TEST_F(ZQEverydayWindowTest, ReturnOnACellDoesWhatAClickDoes) {
  table()->setFocus();
  struct Case {
    const char* name;
    int row;
    int column;
    const char* shown;
    int selected;
  };
  const Case cases[] = {
      {"a name cell", 4, kNameColumn, "@I5@", 4},
      {"a filled father cell", 2, kFatherColumn, "@I1@", 0},
      {"an empty father cell", 3, kFatherColumn, "@I4@", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only makes the cell current, as moving there with the arrow keys would; Return then acts on
    // it.
    table()->setCurrentIndex(tableModel()->index(c.row, c.column));
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(selectedRow(), c.selected);
    EXPECT_NE(history().find(std::string("[") + c.shown + "]"), std::string::npos) << history();
  }
  // Return at once records the person; the pause has nothing to add.
  waitForTheSelectionToSettle();
  // I3 is missing although its row was current for a moment: Return went on to the father before
  // the pause was over.
  EXPECT_EQ(history(), "@I5@ @I1@ [@I4@]");
}

// Losing the focus ends an edit for Qt just as Return does. The field must search then only if its
// text differs from the text searched last.
TEST_F(ZQEverydayWindowTest, LeavingTheSearchFieldDoesNotSearchAgain) {
  // Two persons match, so the list opens over the window. It is hidden and the window made active
  // again before the table is clicked.
  search("A /Smith/");
  EXPECT_EQ(shown(), "@I7@");
  matches()->hide();
  activate();

  clickCell(1, kNameColumn);
  EXPECT_EQ(shown(), "@I2@");
  // Into the field and out again, the text as searched (an edit undone
  // still counts as an edit for Qt): no second search.
  window.searchField()->setFocus();
  QTest::keyClick(window.searchField(), Qt::Key_End);
  QTest::keyClick(window.searchField(), Qt::Key_X);
  QTest::keyClick(window.searchField(), Qt::Key_Backspace);
  // A second search for "A /Smith/" would go back to I7 here and undo the click on I2.
  table()->setFocus();
  EXPECT_EQ(shown(), "@I2@");
  EXPECT_EQ(selectedRow(), 1);
  clickCell(3, kNameColumn);
  EXPECT_EQ(shown(), "@I4@");
  EXPECT_EQ(selectedRow(), 3);

  // A text changed and then left is searched, as before.
  window.searchField()->setFocus();
  window.searchField()->clear();
  QTest::keyClicks(window.searchField(), "Mary /Jones/");
  // No Return was typed: leaving the field is what starts this search.
  table()->setFocus();
  EXPECT_EQ(shown(), "@I2@");
}

TEST_F(ZQEverydayWindowTest, TheWordSearchAndItsListOfMatches) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* list;  // the drop-down's names, "" when it stays closed
  };
  const Case cases[] = {
      // The name search finds two: its result stands, John is not added.
      {"A /Smith/", "@I7@", "Smith, Aaron (1930–) | Smith, Anne (1930–)"},
      // It finds nobody: every person with a word starting so.
      {"/Smith/", "@I7@", "Smith, Aaron (1930–) | Smith, Anne (1930–) | Smith, John (1900–)"},
      {"smi jo", "@I1@", ""},
      {"Mary", "@I2@", ""},
  };
  // The cases run in one window, so each leaves its person in the history checked further down.
  // "smi jo" finds John Smith alone: each typed word must start a word of the name, and Mary Jones
  // has "jo" but no "smi".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    search(c.typed);
    EXPECT_EQ(shown(), c.shown);
    // The list opens only for more than one match. The test on the first character is true when
    // the case names a list.
    EXPECT_EQ(matches()->isVisible(), *c.list != 0);
    QStringList names;
    // An entry is the name, three spaces and further details; only the part before the spaces is
    // compared.
    for (const QString& text : matchTexts()) names << text.section(QStringLiteral("   "), 0, 0);
    if (*c.list) {
      EXPECT_EQ(names.join(QStringLiteral(" | ")).toStdString(), c.list);
    }
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    matches()->hide();
    activate();
  }

  // The arrow keys and Return pick from the list.
  search("/Smith/");
  ASSERT_TRUE(matches()->isVisible());
  // The list opens with its first entry, Aaron, current, so one Down reaches Anne, I3.
  QTest::keyClick(matches(), Qt::Key_Down);
  QTest::keyClick(matches(), Qt::Key_Return);
  EXPECT_FALSE(matches()->isVisible());
  EXPECT_EQ(shown(), "@I3@");
  EXPECT_EQ(selectedRow(), 2);
  // The first two searches both gave I7 and left one entry. Then came I1, I2, I7 from the search
  // just above, and I3 from the list.
  EXPECT_EQ(history(), "@I7@ @I1@ @I2@ @I7@ [@I3@]");
  activate();
  EXPECT_TRUE(table()->hasFocus());

  // Escape closes the list and picks nobody.
  search("/Smith/");
  ASSERT_TRUE(matches()->isVisible());
  QTest::keyClick(matches(), Qt::Key_Escape);
  EXPECT_FALSE(matches()->isVisible());
  // The search itself had already shown its first match, I7; closing the list does not take that
  // back.
  EXPECT_EQ(shown(), "@I7@");
  activate();

  // A search without a match leaves the person shown as it was and reports in the status bar.
  search("Nobody");
  EXPECT_EQ(shown(), "@I7@");
  EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), "No one matches");
  EXPECT_FALSE(matches()->isVisible());
}

TEST_F(ZQEverydayWindowTest, Shortcuts) {
  clickCell(0, kNameColumn);
  clickCell(3, kNameColumn);
  waitForTheSelectionToSettle();
  ASSERT_EQ(history(), "@I1@ [@I4@]");

  QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(shown(), "@I1@");
  QTest::keyClick(&window, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(shown(), "@I4@");
  EXPECT_EQ(history(), "@I1@ [@I4@]");

  QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(window.searchField()->hasFocus());
  table()->setFocus();

  // F5 reads the file again and keeps showing the same person.
  std::ofstream(file.path(), std::ios::binary | std::ios::app) << "0 @I8@ INDI\n1 NAME New /Person/\n";
  // The stream above is a temporary, closed at the end of its statement, so I8 is in the file
  // before F5 reads it: seven persons become eight.
  QTest::keyClick(&window, Qt::Key_F5);
  activate();
  EXPECT_EQ(tableModel()->rowCount(), 8);
  EXPECT_EQ(shown(), "@I4@");
  EXPECT_EQ(selectedRow(), 3);

  QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
  // Closing the file empties the table, the outline, the path and the history, and the controller
  // no longer has an open path.
  EXPECT_EQ(tableModel()->rowCount(), 0);
  EXPECT_EQ(window.personOutline()->model()->rowCount(), 0);
  EXPECT_EQ(window.pathLabel()->text(), QString());
  EXPECT_FALSE(window.backButton()->isEnabled());
  EXPECT_FALSE(controller().openPath());
  QTest::keyClick(&window, Qt::Key_F5);  // nothing open: nothing to reload
  EXPECT_EQ(tableModel()->rowCount(), 0);
}

TEST_F(ZQEverydayWindowTest, TheOpenDialogStartsInTheOpenFilesFolder) {
  QString folder;
  // Queued before the shortcut, because the modal dialog runs its own event loop inside the key
  // press. The timer fires in that loop, reads the folder and rejects the dialog, which lets the
  // key press return.
  QTimer::singleShot(0, &window, [&folder] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // Without a file dialog the folder stays empty and the comparison below fails.
    if (!dialog) return;
    folder = dialog->directory().absolutePath();
    dialog->reject();
  });
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(folder.toStdString(), std::filesystem::path(file.path()).parent_path().string());
}

TEST_F(ZQEverydayWindowTest, OpenRequestsGoIntoOpenRecent) {
  bool listed = false;
  // Emits the signal by hand, so that whatever fills the menu on opening runs without a popup on
  // the screen.
  window.recentMenu()->aboutToShow();
  for (QAction* action : window.recentMenu()->actions())
    listed = listed || action->data().toString().endsWith(QStringLiteral("/test.ged"));
  EXPECT_TRUE(listed);
  EXPECT_EQ(u8opt(controller().openPath()), file.path());
}

TEST_F(ZQEverydayWindowTest, TooltipsShowWhatACellCannot) {
  // Sends the help event that resting the mouse on the cell would cause, and gives the tooltip's
  // text, or an empty string when none is up.
  auto tipAt = [this](int row, int column) {
    QToolTip::hideText();
    const QModelIndex index = tableModel()->index(row, column);
    const QRect rect = table()->visualRect(index);
    QHelpEvent event(QEvent::ToolTip, rect.center(), table()->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(table()->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  ZQTempFile places(
      "0 @I1@ INDI\n1 NAME Maximilian Alexander Bartholomew /Featherstonehaugh-Worthington/\n"
      "1 BIRT\n2 PLAC Springfield, Sangamon, Illinois, United States\n"
      "0 @I2@ INDI\n1 NAME Al /Li/\n");
  open(places.path());
  // "Li, Al" fits its column and the birth place of I2 is empty, so neither cell hides anything.
  EXPECT_EQ(tipAt(1, kNameColumn), QString());  // not cut: no tooltip
  EXPECT_EQ(tipAt(1, kBirthPlaceColumn), QString());
  EXPECT_EQ(tipAt(0, kBirthPlaceColumn).toStdString(), "Springfield, Sangamon, Illinois, United States");
  EXPECT_EQ(tipAt(0, kNameColumn).toStdString(), "Featherstonehaugh-Worthington, Maximilian Alexander Bartholomew");
}

TEST_F(ZQEverydayWindowTest, TheKeyColumnFitsItsKeys) {
  ZQTempFile keys("0 @I1@ INDI\n1 NAME A /B/\n0 @PERSON_12345678901234@ INDI\n1 NAME C /D/\n");
  open(keys.path());
  const int needed = table()->fontMetrics().horizontalAdvance(QStringLiteral("PERSON_12345678901234"));
  // The width is measured without the @ signs, and must be greater than the bare text to leave
  // room for the cell's margins.
  EXPECT_GT(table()->columnWidth(0), needed);
}

// Needs a start without stored settings, which the first check makes sure of; a remembered layout
// would replace the default sizes measured here.
TEST(ZQEverydayWindow, TheFirstStartFitsASmallScreenWithEveryColumn) {
  ZQTempFile file(kFamilyFile);
  ZQMainWindow window;
  EXPECT_FALSE(window.restoredSettings());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.openRequest(QString::fromStdString(file.path()));
  EXPECT_LE(window.frameGeometry().width(), 1366);
  EXPECT_LE(window.frameGeometry().height(), 768 - 48);  // room for a panel
  QTableView* table = window.personTable();
  int columns = 0;
  for (int column = 0; column < 8; ++column) columns += table->columnWidth(column);
  EXPECT_LE(columns, table->viewport()->width());
  // A maximum of 0 means there is nothing to scroll sideways.
  EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
}

// The first window is changed and destroyed at the end of the inner block. The second must be made
// after that, since it takes up the stored layout when it is constructed.
TEST(ZQEverydayWindow, TheWindowRemembersItsLayout) {
  QByteArray splitterState;
  {
    ZQMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(900, 600);
    QHeaderView* header = window.personTable()->horizontalHeader();
    // moveSection() counts places on the screen, so column 7 is first turned into its present
    // place.
    header->moveSection(header->visualIndex(7), 1);  // Mother after Key
    window.personTable()->setColumnWidth(kNameColumn, 251);
    window.splitter()->setSizes({500, 380});
    // Saved after setSizes() because the splitter may adjust the sizes asked for; the second
    // window is compared with what it really had.
    splitterState = window.splitter()->saveState();
    QTest::mouseClick(window.checkBox(), Qt::LeftButton);
    // Makes sure the click changed the mode; otherwise the check in the second window could pass
    // on a default.
    ASSERT_EQ(window.controller().outlineMode(), 1);
    window.detailTabs()->setCurrentIndex(2);
  }
  ZQMainWindow window;
  EXPECT_TRUE(window.restoredSettings());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.size(), QSize(900, 600));
  EXPECT_EQ(window.personTable()->columnWidth(kNameColumn), 251);
  ZQTempFile file(kFamilyFile);
  // The header and splitter are compared after a load, which must not put the default layout back.
  window.openRequest(QString::fromStdString(file.path()));
  QHeaderView* header = window.personTable()->horizontalHeader();
  EXPECT_EQ(header->logicalIndex(1), 7);
  EXPECT_EQ(window.splitter()->saveState(), splitterState);
  EXPECT_FALSE(window.checkBox()->isChecked());
  EXPECT_EQ(window.controller().outlineMode(), 1);  // labelled, as the box says
  EXPECT_EQ(window.detailTabs()->currentIndex(), 2);
}

// The Qt and ICU versions are asked of the libraries at run time, so the dialog must name those
// the program really runs with.
TEST(ZQEverydayWindow, AboutNamesTheVersions) {
  char icu[U_MAX_VERSION_STRING_LENGTH];
  UVersionInfo version;
  u_getVersion(version);
  u_versionToString(version, icu);
  const std::string text = ZQAboutDialog::text().toStdString();
  EXPECT_NE(text.find(std::string("Fernlow ") + FERNLOW_VERSION), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("Qt ") + qVersion()), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("ICU ") + icu), std::string::npos) << text;
}
