#include "ZQWindowSettings.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace {

const char* const kGeometry = "window/geometry";
const char* const kSplitter = "window/splitter";
const char* const kColumns = "window/columns";
const char* const kTab = "window/tab";
const char* const kRawGedcom = "window/rawGedcom";

}  // namespace

ZQWindowSettings::ZQWindowSettings(QMainWindow* window, QSplitter* splitter, QTableView* table, QCheckBox* rawGedcom)
    : window_(window), splitter_(splitter), table_(table), rawGedcom_(rawGedcom) {}

bool ZQWindowSettings::restore() const {
  const QSettings settings;
  if (!settings.contains(kGeometry)) return false;
  window_->restoreGeometry(settings.value(kGeometry).toByteArray());
  splitter_->restoreState(settings.value(kSplitter).toByteArray());
  // The header's state holds the widths and the order of the columns.
  table_->horizontalHeader()->restoreState(settings.value(kColumns).toByteArray());
  // Tabs of the window, if it has any, the first set of them.
  if (auto* tabs = window_->findChild<QTabWidget*>()) {
    const int tab = settings.value(kTab, 0).toInt();
    if (tab >= 0 && tab < tabs->count()) tabs->setCurrentIndex(tab);
  }
  rawGedcom_->setChecked(settings.value(kRawGedcom, true).toBool());
  return true;
}

void ZQWindowSettings::save() const {
  QSettings settings;
  settings.setValue(kGeometry, window_->saveGeometry());
  settings.setValue(kSplitter, splitter_->saveState());
  settings.setValue(kColumns, table_->horizontalHeader()->saveState());
  if (auto* tabs = window_->findChild<QTabWidget*>()) settings.setValue(kTab, tabs->currentIndex());
  settings.setValue(kRawGedcom, rawGedcom_->isChecked());
}
