#pragma once
// The window port over the main window. Files load on a worker thread while
// a modal progress dialog names the file, so the window keeps painting; the
// controller still receives the loaded file only once it is complete.

#include <QMainWindow>
#include <functional>

#include "ZQWindowPort.h"

class ZQQtWindowPort : public ZQWindowPort {
 public:
  ZQQtWindowPort(QMainWindow* window, std::function<void()> focusTable) : window_(window), focusTable_(std::move(focusTable)) {}

  void setTitle(const ZQText& title) override;
  void makeTableFirstResponder() override { focusTable_(); }
  void terminate() override;
  std::unique_ptr<ZQGedcomFile> loadFile(const ZQText& path) override;
  // Says in a message box why a file cannot be opened.
  bool canOpenFile(const ZQText& path) override;
  void problemsChanged() override {
    if (problemsChanged_) problemsChanged_();
  }
  void setProblemsChanged(std::function<void()> changed) { problemsChanged_ = std::move(changed); }

  bool isLoading() const { return loading_; }

 private:
  QMainWindow* window_;
  std::function<void()> focusTable_;
  std::function<void()> problemsChanged_;
  bool loading_ = false;
};
