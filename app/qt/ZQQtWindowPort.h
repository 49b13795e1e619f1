#pragma once
// The window port over the main window. Files load on a worker thread while
// a modal progress dialog names the file, so the window keeps painting; the
// controller still receives the loaded file only once it is complete.
//
// The dialog's Cancel button (or Escape) ends the wait at once and gives
// the controller no file, so the window stays as it was; the worker's
// load stops at its next step (reading, decoding, building the records),
// unseen, and its result is dropped. A load that runs out of memory also
// gives no file, after a message box.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <thread>

#include "ZQWindowPort.h"

class QEventLoop;

class ZQQtWindowPort : public ZQWindowPort {
 public:
  ZQQtWindowPort(QMainWindow* window, std::function<void()> focusTable);
  // Waits for a cancelled load still running.
  ~ZQQtWindowPort() override;

  void setTitle(const ZQText& title) override;
  void makeTableFirstResponder() override { focusTable_(); }
  void terminate() override;
  // Null when the user cancelled or memory ran out (the user was told).
  std::unique_ptr<ZQGedcomFile> loadFile(const ZQText& path) override;
  // Says in a message box why a file cannot be opened.
  bool canOpenFile(const ZQText& path) override;
  void problemsChanged() override {
    if (problemsChanged_) problemsChanged_();
  }
  void setProblemsChanged(std::function<void()> changed) { problemsChanged_ = std::move(changed); }

  bool isLoading() const { return loading_; }

 private:
  struct Load;

  QMainWindow* window_;
  std::function<void()> focusTable_;
  std::function<void()> problemsChanged_;
  bool loading_ = false;
  // The load being waited for, and the loop that waits; both only touched
  // on the window's thread.
  std::shared_ptr<Load> waitedFor_;
  QEventLoop* waiting_ = nullptr;
  std::thread worker_;
};
