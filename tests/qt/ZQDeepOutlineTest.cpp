// The real outline on a record nested 30,000 levels deep: every way of
// expanding it stops at the model's deepest level, with a note in place of
// the levels below, and the window survives.

#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTabWidget>
#include <QTreeView>

#include "ZQMainWindow.h"
#include "ZQRecordOutlineModel.h"
#include "app/ZQViewerFixture.h"

namespace {

constexpr int kDepth = 30000;

std::string deepPerson() {
  std::string text = "0 HEAD\n0 @I1@ INDI\n1 NAME D /P/\n";
  for (int level = 1; level <= kDepth; ++level) text += std::to_string(level) + " NOTE d\n";
  return text + "0 TRLR\n";
}

class ZQDeepOutlineTest : public testing::Test {
 protected:
  ZQDeepOutlineTest() : file(deepPerson()) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openRequest(QString::fromStdString(file.path()));
    // The outline is the Record tab's; the Person tab comes first.
    QTabWidget* tabs = window.detailTabs();
    for (int index = 0; index < tabs->count(); ++index)
      if (tabs->tabText(index) == QStringLiteral("Record")) tabs->setCurrentIndex(index);
    // Click the person's row, then the "1 NOTE d" line of the outline.
    QTableView* table = window.personTable();
    const QModelIndex cell = table->model()->index(0, 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    note = outline()->model()->index(1, 0, outline()->model()->index(0, 0));
    outline()->setCurrentIndex(note);
  }

  QTreeView* outline() { return window.personOutline(); }

  // The rows from the current one down, as the view lists them.
  QStringList rowsFromCurrent() {
    QStringList rows;
    for (QModelIndex index = outline()->currentIndex(); index.isValid(); index = outline()->indexBelow(index))
      rows << index.data().toString();
    return rows;
  }

  ZQTempFile file;
  ZQMainWindow window;
  QModelIndex note;
};

}  // namespace

TEST_F(ZQDeepOutlineTest, TheStarKeyExpandsDownToTheDeepestLevelAndSaysSo) {
  ASSERT_EQ(note.data().toString().toStdString(), "1 NOTE d");
  QTest::keyClick(outline(), Qt::Key_Asterisk);
  outline()->viewport()->repaint();

  const QStringList rows = rowsFromCurrent();
  ASSERT_EQ(rows.size(), ZQRecordOutlineModel::kDeepestLevel + 1);
  EXPECT_EQ(rows.at(rows.size() - 2).toStdString(), "5000 NOTE d");
  EXPECT_EQ(rows.last().toStdString(), "Levels below 5,000 are not expanded");

  // The note is a row of its own: not a line, not selectable, no children.
  outline()->scrollToBottom();
  QModelIndex last = outline()->currentIndex();
  for (QModelIndex below = last; below.isValid(); below = outline()->indexBelow(below)) last = below;
  EXPECT_TRUE(ZQRecordOutlineModel::isDepthNote(last));
  EXPECT_FALSE(last.flags() & Qt::ItemIsSelectable);
  EXPECT_FALSE(outline()->model()->hasChildren(last));

  // A banner says so where the user looks; another person takes it away.
  QLabel* banner = nullptr;
  for (QLabel* label : outline()->findChildren<QLabel*>())
    if (label->text() == "Levels below 5,000 are not expanded") banner = label;
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([banner] { return banner->isVisible(); }, 2000));
  ZQTempFile other("0 @X1@ INDI\n1 NAME Solo /Person/\n");
  window.openRequest(QString::fromStdString(other.path()));
  EXPECT_FALSE(banner->isVisible());
}

TEST_F(ZQDeepOutlineTest, ExpandAllAndTheModeSwitchStopAtTheSameLevel) {
  outline()->expandAll();
  QTest::mouseClick(window.checkBox(), Qt::LeftButton);  // labelled mode, the expansion kept
  QTest::mouseClick(window.checkBox(), Qt::LeftButton);
  outline()->viewport()->repaint();

  const QStringList rows = rowsFromCurrent();
  ASSERT_EQ(rows.size(), ZQRecordOutlineModel::kDeepestLevel + 1);
  EXPECT_EQ(rows.last().toStdString(), "Levels below 5,000 are not expanded");

  // A line below the deepest level has no row to expand.
  auto* model = static_cast<ZQRecordOutlineModel*>(outline()->model());
  const ZQNode* line = model->itemOf(note);
  for (int level = 1; level <= ZQRecordOutlineModel::kDeepestLevel; ++level) line = line->children()->front().get();
  EXPECT_FALSE(model->indexOfItem(line).isValid());
  EXPECT_TRUE(model->indexOfItem(line->parent()).isValid());
}
