// Takes a picture of the viewer's real window: opens a file as the desktop
// would, shows one person as a click on the table does, and saves the
// window as a PNG. scripts/screenshot.sh runs it under Xvfb.
//
//   fernlow-screenshot FILE OUTPUT.png [KEY [TAB]] [--first-start]
//
// TAB names the tab shown beside the table: Record (the default), Person or
// Tree. With --first-start the window keeps the size and layout of a first
// start and shows the person in raw mode, unvalidated. The window always
// starts from empty settings, so no earlier run changes the picture.

#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>

#include "ZQFernlowController.h"
#include "ZQMainWindow.h"
#include "ZQQtText.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("FernlowScreenshot"));
  QStringList arguments = QApplication::arguments();
  const bool firstStart = arguments.removeAll(QStringLiteral("--first-start")) > 0;
  if (arguments.size() < 3) {
    std::fputs("usage: fernlow-screenshot FILE OUTPUT.png [KEY [TAB]] [--first-start]\n", stderr);
    return 2;
  }
  const QString key = arguments.size() > 3 ? arguments.at(3) : QStringLiteral("@I8@");
  const QString tab = arguments.size() > 4 ? arguments.at(4) : QStringLiteral("Record");
  QSettings().clear();

  ZQMainWindow window;
  if (!firstStart) window.resize(1560, 600);
  window.show();
  int status = 1;
  QTimer::singleShot(100, &window, [&] {
    window.openRequest(arguments.at(1));
    ZQFernlowController& controller = window.controller();
    int32_t row = controller.rowOfPerson(fromQString(key));
    if (row < 0) {
      std::fprintf(stderr, "fernlow-screenshot: no person %s\n", qPrintable(key));
      QApplication::exit(1);
      return;
    }
    if (!firstStart) controller.validate();
    QTableView* table = window.personTable();
    QModelIndex cell = table->model()->index(row, 1);
    table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit table->clicked(cell);
    if (!firstStart) window.checkBox()->click();
    // The page and the chart are shown with the room they need.
    if (tab != QStringLiteral("Record")) {
      window.resize(1560, 860);
      window.splitter()->setSizes({560, 1000});
    }
    QTabWidget* tabs = window.detailTabs();
    for (int index = 0; index < tabs->count(); ++index) {
      if (tabs->tabText(index) == tab) tabs->setCurrentIndex(index);
    }
    QTimer::singleShot(300, &window, [&] {
      status = window.grab().save(arguments.at(2)) ? 0 : 1;
      QApplication::exit(status);
    });
  });
  application.exec();
  return status;
}
