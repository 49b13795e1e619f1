#pragma once
// What the window remembers from one run to the next, in the settings
// store (QSettings, beside the recent-documents list): its size and
// position, the splitter, the table's column widths and order, the chosen
// tab and the "Raw GEDCOM" check box.

#include <QString>

class QCheckBox;
class QMainWindow;
class QSplitter;
class QTabWidget;
class QTableView;

class ZQWindowSettings {
 public:
  ZQWindowSettings(QMainWindow* window, QSplitter* splitter, QTableView* table, QTabWidget* tabs, QCheckBox* rawGedcom);

  // Puts back what save() stored; false at the first start, when nothing is
  // stored and the window keeps its first-start layout.
  bool restore() const;
  void save() const;

 private:
  QMainWindow* window_;
  QSplitter* splitter_;
  QTableView* table_;
  QTabWidget* tabs_;
  QCheckBox* rawGedcom_;
};
