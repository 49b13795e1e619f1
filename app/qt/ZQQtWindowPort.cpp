#include "ZQQtWindowPort.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QShortcut>
#include <QTimer>
#include <atomic>
#include <new>

#include "ZQFileOpenCheck.h"
#include "ZQGedcomFile.h"
#include "ZQQtText.h"

// What a worker hands back. Shared by the worker and the window, so that a
// cancelled load can finish after the window stopped waiting for it.
struct ZQQtWindowPort::Load {
  std::unique_ptr<ZQGedcomFile> file;
  bool outOfMemory = false;
  std::atomic<bool> stop{false};  // set on Cancel: the load ends at its next step
};

ZQQtWindowPort::ZQQtWindowPort(QMainWindow* window, std::function<void()> focusTable)
    : window_(window), focusTable_(std::move(focusTable)) {}

ZQQtWindowPort::~ZQQtWindowPort() {
  if (worker_.joinable()) worker_.join();
}

void ZQQtWindowPort::setTitle(const ZQText& title) { window_->setWindowTitle(toQString(title)); }

void ZQQtWindowPort::terminate() { QApplication::quit(); }

std::unique_ptr<ZQGedcomFile> ZQQtWindowPort::loadFile(const ZQText& path) {
  // A cancelled load may still run; two at once would need twice the memory.
  if (worker_.joinable()) worker_.join();
  loading_ = true;
  const QString name = QFileInfo(toQString(path)).fileName();
  QProgressDialog progress(window_);
  progress.setWindowTitle(QObject::tr("Opening"));
  progress.setLabelText(QObject::tr("Reading %1").arg(name));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setRange(0, 0);
  progress.setCancelButtonText(QObject::tr("Cancel"));
  progress.setMinimumDuration(0);

  auto load = std::make_shared<Load>();
  QEventLoop loop;
  waitedFor_ = load;
  waiting_ = &loop;
  QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
  // Escape rejects the dialog; that is a Cancel too.
  QObject::connect(&progress, &QDialog::rejected, &progress, &QProgressDialog::canceled);
  // The window's Quit shortcut cannot reach it past the modal dialog.
  QShortcut quit(QKeySequence(Qt::CTRL | Qt::Key_Q), &progress);
  QObject::connect(&quit, &QShortcut::activated, &progress, [&progress] {
    progress.cancel();
    QApplication::quit();
  });
  progress.show();

  worker_ = std::thread([this, load, path] {
    try {
      load->file = std::make_unique<ZQGedcomFile>(toUtf8(path), &load->stop, ZQGedcomFile::DecodedText::GivenBack);
      load->outOfMemory = load->file->ranOutOfMemory();
    } catch (const std::bad_alloc&) {
      load->file.reset();
      load->outOfMemory = true;
    }
    // Posted to the window, which outlives this thread (the port joins it).
    QMetaObject::invokeMethod(
        window_,
        [this, load] {
          if (waitedFor_ == load && waiting_) waiting_->quit();
        },
        Qt::QueuedConnection);
  });
  loop.exec();
  const bool cancelled = progress.wasCanceled();
  waitedFor_.reset();
  waiting_ = nullptr;
  progress.reset();
  loading_ = false;
  if (cancelled) {
    load->stop = true;  // the worker ends at the load's next step; its file is dropped
    return nullptr;
  }

  worker_.join();
  if (load->outOfMemory) {
    // Told once the open request is over and the failed load's memory is
    // back, rather than from inside it.
    QTimer::singleShot(0, window_, [window = window_, name] {
      QMessageBox::warning(window, QObject::tr("Fernlow"), QObject::tr("Not enough memory to open %1.").arg(name));
    });
    return nullptr;
  }
  return std::move(load->file);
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
