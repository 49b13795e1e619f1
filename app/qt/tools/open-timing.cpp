// Times what a user of the real window waits for on one file: from the
// open until the table is drawn, then Tools > Validate until the table is
// drawn again, each with the process's peak and current memory. Run it
// with QT_QPA_PLATFORM=offscreen (bench/viewer-benchmark.sh does). Prints
// one line:
//   open SECONDS PEAK_KIB RSS_KIB validate SECONDS PEAK_KIB RSS_KIB
//
//   fernlow-open-timing FILE

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "ZQMainWindow.h"
#include "platform/ZQMemory.h"

namespace {

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long residentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Lets the window handle what the step posted and draws the table now.
void drawTable(ZQMainWindow& window) {
  QApplication::processEvents();
  window.personTable()->viewport()->repaint();
}

QAction* validateAction(ZQMainWindow& window) {
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu())
      for (QAction* action : menu->menu()->actions())
        if (action->text().remove('&') == QStringLiteral("Validate")) return action;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // As the viewer's own main does: without it every thread's heap grows a
  // page range at a time, and the load's threads wait on each other's
  // mprotect calls.
  ZQMemory::growHeapInLargeSteps();
  ZQMemory::prepareForRunningOut();
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("FernlowOpenTiming"));
  if (argc != 2) {
    std::fputs("usage: fernlow-open-timing FILE\n", stderr);
    return 2;
  }
  ZQMainWindow window;
  window.resize(1560, 900);
  window.show();
  drawTable(window);
  QAction* validate = validateAction(window);
  if (!validate) {
    std::fputs("fernlow-open-timing: no Tools > Validate\n", stderr);
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
  Clock::time_point start = Clock::now();
  window.openRequest(QString::fromLocal8Bit(argv[1]));
  drawTable(window);
  const double open = seconds(start);
  const long openPeak = peakKiB(), openResident = residentKiB();

  start = Clock::now();
  validate->trigger();
  drawTable(window);
  const double validated = seconds(start);
  std::printf("open %.3f %ld %ld validate %.3f %ld %ld\n", open, openPeak, openResident, validated, peakKiB(),
              residentKiB());
  std::fflush(stdout);
  // Freeing the document is no part of what is timed: the process ends here.
  _exit(0);
}
