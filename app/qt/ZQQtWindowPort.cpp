#include "ZQQtWindowPort.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <thread>

#include "ZQFileOpenCheck.h"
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

bool ZQQtWindowPort::canOpenFile(const ZQText& path) {
  const QString why = ZQFileOpenCheck::reason(toQString(path));
  if (why.isEmpty()) return true;
  QMessageBox box(QMessageBox::Warning, QObject::tr("Cannot open file"),
                  QObject::tr("“%1” cannot be opened.").arg(QFileInfo(toQString(path)).fileName()), QMessageBox::Ok,
                  window_);
  box.setInformativeText(why);
  box.setObjectName("cannotOpenMessage");
  box.exec();
  return false;
}
