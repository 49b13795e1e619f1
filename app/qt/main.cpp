// The viewer's program entry, built twice: fernlow (the Intel deliverable)
// and fernlow-powerpc, which differ only by the deliverable set here.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "ZQApplication.h"
#include "ZQMainWindow.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"

namespace {

// --help and --version answer without a display (help2man reads them at
// build time); anything else is left to Qt and the open request below.
bool answeredOption(int argc, char** argv, int& status) {
  const char* name = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
  name = name ? name + 1 : (argc > 0 ? argv[0] : "fernlow");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", name, FERNLOW_VERSION);
      status = 0;
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "usage: %s [FILE]\n"
          "Open FILE, a GEDCOM genealogy file, in the Fernlow viewer.\n"
          "\n"
          "options:\n"
          "  --help       this text\n"
          "  --version    the version of the viewer\n"
          "\n"
          "keys:\n"
          "  Ctrl+O       open a file          Ctrl+W       close it\n"
          "  F5           reload it from disk  Ctrl+F       search names\n"
          "  Alt+Left     back                 Alt+Right    forward\n"
          "  Return       on a row: show the person; on a father or mother cell: show the parent\n",
          name);
      status = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; answeredOption(argc, argv, status)) return status;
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
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/fernlow.svg")));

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
