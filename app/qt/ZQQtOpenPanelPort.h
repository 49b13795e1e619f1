#pragma once
// The open panel port over a QFileDialog, built afresh for every run.

#include <QWidget>
#include <functional>

#include "ZQOpenPanelPort.h"

class ZQQtOpenPanelPort : public ZQOpenPanelPort {
 public:
  explicit ZQQtOpenPanelPort(QWidget* parent) : parent_(parent) {}

  void setCanChooseDirectories(bool can) override { canChooseDirectories_ = can; }
  void setCanChooseFiles(bool can) override { canChooseFiles_ = can; }
  void setCanCreateDirectories(bool can) override { canCreateDirectories_ = can; }
  void setAllowsMultipleSelection(bool allows) override { allowsMultipleSelection_ = allows; }
  void setAlphaValue(double alpha) override { alpha_ = alpha; }
  void setTitle(const ZQText& title) override { title_ = title; }
  void setAllowedFileTypes(const std::vector<ZQText>& types) override { types_ = types; }
  int32_t runModal() override;
  std::vector<ZQText> filenames() const override { return filenames_; }
  // The folder the dialog starts in, asked for at each run; empty: Qt's choice.
  void setStartFolder(std::function<QString()> folder) { startFolder_ = std::move(folder); }
  // The folder the last run started in.
  const QString& lastStartFolder() const { return lastStartFolder_; }

 private:
  // Whether the path ends in one of the allowed extensions (any case).
  bool isAllowed(const QString& path) const;

  QWidget* parent_;
  bool canChooseDirectories_ = false;
  bool canChooseFiles_ = true;
  bool canCreateDirectories_ = true;
  bool allowsMultipleSelection_ = false;
  double alpha_ = 1.0;
  ZQText title_;
  std::vector<ZQText> types_;
  std::vector<ZQText> filenames_;
  std::function<QString()> startFolder_;
  QString lastStartFolder_;
};
