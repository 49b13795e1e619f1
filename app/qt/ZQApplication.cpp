#include "ZQApplication.h"

#include <QMessageBox>
#include <QTimer>
#include <new>

#include "platform/ZQLog.h"

namespace {

// The message box waits for the event loop: the failure may have come in
// the middle of a paint, where no dialog may run. One box at a time.
void tellNotEnoughMemory() {
  static bool shown = false;
  if (shown) return;
  shown = true;
  QTimer::singleShot(0, [] {
    QMessageBox::warning(QApplication::activeWindow(), QObject::tr("Fernlow"),
                         QObject::tr("Not enough memory to finish this command. The window shows what it "
                                     "could; a smaller file, or fewer other programs, leaves more room."));
    shown = false;
  });
}

}  // namespace

ZQApplication::ZQApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZQApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    ZQLog::flush();
    tellNotEnoughMemory();
    return false;
  }
}
