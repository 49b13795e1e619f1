// Tools > Validate and Validate Against in the real window (offscreen): the
// rules chosen, the summary in the status bar, and a red line's reason as
// its tooltip in the outline.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include "ZQFernlowController.h"
#include "ZQMainWindow.h"
#include "app/ZQViewerFixture.h"

namespace {

const char kFile[] =
    "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 PLAC Ely\n3 MAP\n4 LATI N52.4\n4 LONG E0.3\n1 DEATH\n"
    "0 TRLR\n";

// Texts are compared with their "&" shortcut marks, so callers must pass them exactly as in the
// menu. With no submenu given, only direct entries of Tools match; otherwise the search goes one
// level down, into the named submenu. The result is null when nothing matches.
QAction* toolsAction(ZQMainWindow& window, const QString& text, const QString& submenu = QString()) {
  for (QAction* menu : window.menuBar()->actions()) {
    if (!menu->menu() || menu->text() != QStringLiteral("&Tools")) continue;
    for (QAction* action : menu->menu()->actions()) {
      if (submenu.isEmpty() && action->text() == text) return action;
      if (!submenu.isEmpty() && action->text() == submenu && action->menu())
        for (QAction* inner : action->menu()->actions())
          if (inner->text() == text) return inner;
    }
  }
  return nullptr;
}

// The outline's rows of the shown person, all expanded, by their text.
QModelIndex outlineRow(QTreeView* outline, const QString& text) {
  // indexBelow visits only rows that are laid open, so a nested line such as "3 MAP" would be
  // missed without this.
  outline->expandAll();
  for (QModelIndex index = outline->model()->index(0, 0); index.isValid(); index = outline->indexBelow(index))
    if (index.data().toString() == text) return index;
  return QModelIndex();
}

}  // namespace

TEST(ZQValidateMenu, ValidateUsesTheDeclaredVersionAndAgainstAnother) {
  ZQTempFile file(kFile);
  ZQMainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.openRequest(QString::fromStdString(file.path()));
  QTableView* table = window.personTable();
  // Sends the table's signal directly, so no mouse position is needed. The person must be shown
  // before the outline has lines to look up.
  emit table->clicked(table->model()->index(0, 1));
  QTreeView* outline = window.personOutline();

  QAction* validate = toolsAction(window, QStringLiteral("&Validate"));
  ASSERT_NE(validate, nullptr);
  validate->trigger();
  EXPECT_EQ(window.statusBar()->currentMessage(),
            QStringLiteral("Validated against GEDCOM 5.5.1, the version the file declares"));
  QModelIndex map = outlineRow(outline, QStringLiteral("3 MAP"));
  ASSERT_TRUE(map.isValid());
  // A line without a problem returns no tooltip value at all, rather than an empty text.
  EXPECT_FALSE(map.data(Qt::ToolTipRole).isValid());
  QModelIndex death = outlineRow(outline, QStringLiteral("1 DEATH"));
  ASSERT_TRUE(death.isValid());
  EXPECT_EQ(death.data(Qt::ToolTipRole).toString(), QStringLiteral("DEATH is not a GEDCOM 5.5.1 tag"));

  QAction* against55 = toolsAction(window, QStringLiteral("GEDCOM 5.5"), QStringLiteral("Validate &Against"));
  ASSERT_NE(against55, nullptr);
  against55->trigger();
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Validated against GEDCOM 5.5, as chosen"));
  // Looked up again after each validation, since a QModelIndex should not be kept once the model
  // may have changed.
  map = outlineRow(outline, QStringLiteral("3 MAP"));
  EXPECT_EQ(map.data(Qt::ToolTipRole).toString(), QStringLiteral("MAP is not a GEDCOM 5.5 tag"));
  // The line is marked twice, by the reason in its tooltip and by pure red text, and both must go
  // when the rules change back.
  EXPECT_EQ(map.data(Qt::ForegroundRole).value<QColor>(), QColor::fromRgbF(1.0f, 0.0f, 0.0f));

  // Back to the declared version: the MAP line is good again, its reason gone.
  validate->trigger();
  map = outlineRow(outline, QStringLiteral("3 MAP"));
  EXPECT_FALSE(map.data(Qt::ToolTipRole).isValid());
  EXPECT_NE(map.data(Qt::ForegroundRole).value<QColor>(), QColor::fromRgbF(1.0f, 0.0f, 0.0f));
}
