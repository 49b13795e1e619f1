// The viewer's program entry, built twice: fernlow (the Intel deliverable)
// and fernlow-powerpc, which differ only by the deliverable set here.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>

#include "ZQApplication.h"
#include "ZQMainWindow.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"

int main(int argc, char** argv) {
  ZQMemory::growHeapInLargeSteps();
  ZQMemory::prepareForRunningOut();
#if defined(FERNLOW_DELIVERABLE_POWERPC)
  ZQDeliverable::set(ZQDeliverableKind::PowerPC);
#else
  ZQDeliverable::set(ZQDeliverableKind::Intel);
#endif
  ZQApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Fernlow"));
  QApplication::setApplicationName(QStringLiteral("Fernlow"));
  QApplication::setDesktopFileName(QStringLiteral("fernlow"));

  // The log is buffered; write out what a command logged whenever the
  // window goes idle, so standard error is current while the program runs.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   [] { ZQLog::flush(); });

  ZQMainWindow window;
  window.show();
  // `fernlow FILE` is an open request, made once the window is up.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) {
    QString path = arguments.at(1);
    QTimer::singleShot(0, &window, [&window, path] { window.openRequest(path); });
  }
  return application.exec();
}
