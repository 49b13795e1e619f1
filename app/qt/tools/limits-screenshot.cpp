// Takes pictures of the window at its limits, for the developer guide:
//
//   fernlow-limits-screenshot deep FILE OUTPUT.png     the outline of the first
//       person expanded with `*` from its second line, scrolled to its last row
//   fernlow-limits-screenshot opening FILE OUTPUT.png  the screen while FILE loads
//
// Run under Xvfb, as scripts/screenshot.sh runs fernlow-screenshot.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

#include "ZQMainWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("FernlowScreenshot"));
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 4 || (arguments.at(1) != "deep" && arguments.at(1) != "opening")) {
    std::fputs("usage: fernlow-limits-screenshot deep|opening FILE OUTPUT.png\n", stderr);
    return 2;
  }
  const QString file = arguments.at(2);
  const QString output = arguments.at(3);
  ZQMainWindow window;
  window.resize(1240, 600);
  window.show();
  int status = 1;
  if (arguments.at(1) == "opening") {
    // The picture is taken while the load runs, then the program ends.
    QTimer::singleShot(100, &window, [&] {
      QTimer::singleShot(150, [&] {
        status = QGuiApplication::primaryScreen()->grabWindow(0).save(output) ? 0 : 1;
        std::fflush(stderr);
        std::_Exit(status);
      });
      window.openRequest(file);
    });
  } else {
    QTimer::singleShot(100, &window, [&] {
      window.openRequest(file);
      QTableView* table = window.personTable();
      QModelIndex cell = table->model()->index(0, 1);
      table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      emit table->clicked(cell);
      QTreeView* outline = window.personOutline();
      outline->setFocus();
      outline->setCurrentIndex(outline->model()->index(1, 0, outline->model()->index(0, 0)));
      QTest::keyClick(outline, Qt::Key_Asterisk);
      // Where the note stands: the last row, far to the right.
      QModelIndex last = outline->currentIndex();
      for (QModelIndex below = last; below.isValid(); below = outline->indexBelow(below)) last = below;
      outline->scrollTo(last);
      QTimer::singleShot(300, &window, [&] {
        status = window.grab().save(output) ? 0 : 1;
        QApplication::exit(status);
      });
    });
  }
  application.exec();
  return status;
}
