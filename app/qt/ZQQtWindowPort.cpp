#include "ZQQtWindowPort.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <thread>

#include "ZQGedcomFile.h"
#include "ZQQtText.h"

void ZQQtWindowPort::setTitle(const ZQText& title) { window_->setWindowTitle(toQString(title)); }

void ZQQtWindowPort::terminate() { QApplication::quit(); }

std::unique_ptr<ZQGedcomFile> ZQQtWindowPort::loadFile(const ZQText& path) {
  loading_ = true;
  QProgressDialog progress(window_);
  progress.setWindowTitle(QObject::tr("Opening"));
  progress.setLabelText(QObject::tr("Reading %1").arg(QFileInfo(toQString(path)).fileName()));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setRange(0, 0);
  progress.setCancelButton(nullptr);
  progress.setMinimumDuration(0);
  progress.show();

  std::unique_ptr<ZQGedcomFile> file;
  QEventLoop loop;
  std::thread worker([&file, &loop, &path] {
    file = std::make_unique<ZQGedcomFile>(toUtf8(path));
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  loading_ = false;
  return file;
}
