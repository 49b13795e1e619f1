/*
 * Writes the main window's layout to the application's settings and reads it back. save() and
 * restore() share the keys below, so a key changed for one changes for both, and values stored
 * under the old key are no longer found.
 */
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

ZQWindowSettings::ZQWindowSettings(QMainWindow* window, QSplitter* splitter, QTableView* table, QTabWidget* tabs,
                                   QCheckBox* rawGedcom)
    : window_(window), splitter_(splitter), table_(table), tabs_(tabs), rawGedcom_(rawGedcom) {}

bool ZQWindowSettings::restore() const {
  const QSettings settings;
  // save() always writes the geometry, so its absence means there is no saved layout; false tells
  // the caller that nothing was touched.
  if (!settings.contains(kGeometry)) return false;
  window_->restoreGeometry(settings.value(kGeometry).toByteArray());
  splitter_->restoreState(settings.value(kSplitter).toByteArray());
  // The header's state holds the widths and the order of the columns.
  table_->horizontalHeader()->restoreState(settings.value(kColumns).toByteArray());
  const int tab = settings.value(kTab, tabs_->currentIndex()).toInt();
  // A stored number outside the present tabs is ignored: with two tabs, a saved 2 leaves the
  // current tab as it is.
  if (tab >= 0 && tab < tabs_->count()) tabs_->setCurrentIndex(tab);
  // Checked when the settings hold a geometry but no value for this box.
  rawGedcom_->setChecked(settings.value(kRawGedcom, true).toBool());
  return true;
}

void ZQWindowSettings::save() const {
  QSettings settings;
  settings.setValue(kGeometry, window_->saveGeometry());
  settings.setValue(kSplitter, splitter_->saveState());
  settings.setValue(kColumns, table_->horizontalHeader()->saveState());
  settings.setValue(kTab, tabs_->currentIndex());
  settings.setValue(kRawGedcom, rawGedcom_->isChecked());
}
