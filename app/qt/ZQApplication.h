#pragma once
// The viewer's application object. Running out of memory in a command of
// the window (the table's rows, a sort, Validate, the outline) throws
// std::bad_alloc out of the controller; it is caught here, where every
// event handler is called from, and becomes a message box instead of an
// abort. The load itself never gets here: its worker catches its own.

#include <QApplication>

class ZQApplication : public QApplication {
 public:
  ZQApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
