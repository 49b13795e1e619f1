/*
 * Keeps the recent files in the settings and mirrors them in a menu. Each use reads the stored
 * list afresh, and each change goes through store(), which writes it and rebuilds the menu.
 */
#include "ZQQtRecentDocumentsPort.h"

#include <QFileInfo>
#include <QSettings>

#include "ZQQtText.h"

namespace {
const char* const kSettingsKey = "recentDocuments";
}

ZQQtRecentDocumentsPort::ZQQtRecentDocumentsPort(QMenu* menu, std::function<void(const QString&)> openRequest)
    : menu_(menu), openRequest_(std::move(openRequest)) {
  // Built when shown, so that a list changed by another window of the
  // program is seen too.
  QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { rebuildMenu(); });
  rebuildMenu();
}

QStringList ZQQtRecentDocumentsPort::paths() const {
  return QSettings().value(kSettingsKey).toStringList();
}

void ZQQtRecentDocumentsPort::store(const QStringList& paths) {
  QSettings().setValue(kSettingsKey, paths);
  rebuildMenu();
}

void ZQQtRecentDocumentsPort::noteNewRecentDocument(const ZQText& path) {
  // Made absolute so that a file opened by a relative path matches its earlier entry.
  QString absolute = QFileInfo(toQString(path)).absoluteFilePath();
  QStringList list = paths();
  // Removing before prepending moves a known file to the front without a duplicate: noting B in A,
  // B, C gives B, A, C.
  list.removeAll(absolute);
  list.prepend(absolute);
  while (list.size() > kMaxEntries) list.removeLast();
  store(list);
}

void ZQQtRecentDocumentsPort::rebuildMenu() {
  // Also deletes the old actions, which the menu owns, and their connections with them.
  menu_->clear();
  const QStringList list = paths();
  for (const QString& path : list) {
    QAction* action = menu_->addAction(QFileInfo(path).fileName());
    action->setToolTip(path);
    action->setData(path);
    QObject::connect(action, &QAction::triggered, menu_, [this, path] { openRequest_(path); });
  }
  if (list.isEmpty()) {
    // A disabled entry, so that an empty list still shows something.
    menu_->addAction(QObject::tr("No Recent Files"))->setEnabled(false);
    return;
  }
  menu_->addSeparator();
  QObject::connect(menu_->addAction(QObject::tr("Clear Menu")), &QAction::triggered, menu_,
                   [this] { store(QStringList()); });
}
