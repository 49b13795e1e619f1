// Takes a picture of the viewer's real window with the tooltip of a red
// line: opens a file, validates it (Tools > Validate: the rules of its
// declared version),
// shows one person, expands the outline and points at the first line that
// has a reason. scripts/screenshot.sh --tooltip runs it under Xvfb.
//
//   fernlow-tooltip-screenshot FILE OUTPUT.png KEY

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <cstdio>

#include "ZQFernlowController.h"
#include "ZQMainWindow.h"
#include "ZQQtText.h"

namespace {

// The first row below `parent`, in display order, that carries a tooltip.
QModelIndex firstWithTooltip(QAbstractItemModel* model, const QModelIndex& parent) {
  for (int row = 0; row < model->rowCount(parent); ++row) {
    QModelIndex index = model->index(row, 0, parent);
    if (index.data(Qt::ToolTipRole).isValid()) return index;
    QModelIndex below = firstWithTooltip(model, index);
    if (below.isValid()) return below;
  }
  return QModelIndex();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("FernlowScreenshot"));
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 4) {
    std::fputs("usage: fernlow-tooltip-screenshot FILE OUTPUT.png KEY\n", stderr);
    return 2;
  }
  ZQMainWindow window;
  window.resize(1420, 700);
  window.move(0, 0);
  window.show();
  int status = 1;
  QTimer::singleShot(100, &window, [&] {
    window.openRequest(arguments.at(1));
    ZQFernlowController& controller = window.controller();
    const int32_t row = controller.rowOfPerson(fromQString(arguments.at(3)));
    if (row < 0) {
      std::fprintf(stderr, "fernlow-tooltip-screenshot: no person %s\n", qPrintable(arguments.at(3)));
      QApplication::exit(1);
      return;
    }
    // Tools > Validate, as the user gives it, so the status bar says which rules.
    for (QAction* menu : window.menuBar()->actions())
      if (menu->menu())
        for (QAction* action : menu->menu()->actions())
          if (action->text() == QStringLiteral("&Validate")) action->trigger();
    QTableView* table = window.personTable();
    QModelIndex cell = table->model()->index(row, 1);
    table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit table->clicked(cell);
    // The outline stands on the Record tab beside the table.
    QTabWidget* tabs = window.detailTabs();
    for (int index = 0; index < tabs->count(); ++index)
      if (tabs->tabText(index) == QStringLiteral("Record")) tabs->setCurrentIndex(index);
    QTreeView* outline = window.personOutline();
    outline->expandAll();
    QTimer::singleShot(200, &window, [&, outline] {
      const QModelIndex line = firstWithTooltip(outline->model(), QModelIndex());
      if (!line.isValid()) {
        std::fputs("fernlow-tooltip-screenshot: no line with a reason\n", stderr);
        QApplication::exit(1);
        return;
      }
      outline->scrollTo(line);
      const QRect rect = outline->visualRect(line);
      const QPoint at = outline->viewport()->mapToGlobal(rect.center() + QPoint(0, 4));
      QToolTip::showText(at, line.data(Qt::ToolTipRole).toString(), outline->viewport(), rect);
      QTimer::singleShot(600, &window, [&] {
        // The tooltip is a window of its own and may reach past the main one.
        QRect frame = window.frameGeometry();
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (widget->isVisible() && widget->inherits("QTipLabel")) frame = frame.united(widget->frameGeometry());
        const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        status = shot.save(arguments.at(2)) ? 0 : 1;
        QApplication::exit(status);
      });
    });
  });
  application.exec();
  return status;
}
