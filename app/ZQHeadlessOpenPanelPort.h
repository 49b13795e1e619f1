/*
 * Stores what a caller configures and hands it back through the const getters, so the set-up can
 * be checked after a run. Running the panel doesn't wait for anyone: it counts the run and returns
 * the preset result, and the preset paths are returned whatever that result was. The choice has to
 * be set before the run and stays in force for later runs until another replaces it.
 */
#pragma once
// An open panel without a screen: it answers with the choice set by its
// user and remembers how it was configured.

#include "ZQOpenPanelPort.h"

class ZQHeadlessOpenPanelPort : public ZQOpenPanelPort {
 public:
  void setCanChooseDirectories(bool can) override { canChooseDirectories_ = can; }
  void setCanChooseFiles(bool can) override { canChooseFiles_ = can; }
  void setCanCreateDirectories(bool can) override { canCreateDirectories_ = can; }
  void setAllowsMultipleSelection(bool allows) override { allowsMultipleSelection_ = allows; }
  void setAlphaValue(double alpha) override { alpha_ = alpha; }
  void setTitle(const ZQText& title) override { title_ = title; }
  void setAllowedFileTypes(const std::vector<ZQText>& types) override { types_ = types; }
  int32_t runModal() override {
    ++runs_;
    return result_;
  }
  // The list is returned as a copy, so a caller may keep it across a later setChoice.
  std::vector<ZQText> filenames() const override { return filenames_; }

  // The next run ends with this button and these chosen paths.
  void setChoice(int32_t result, std::vector<ZQText> filenames) {
    result_ = result;
    filenames_ = std::move(filenames);
  }

  bool canChooseDirectories() const { return canChooseDirectories_; }
  bool canChooseFiles() const { return canChooseFiles_; }
  bool canCreateDirectories() const { return canCreateDirectories_; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  double alphaValue() const { return alpha_; }
  const ZQText& title() const { return title_; }
  const std::vector<ZQText>& allowedFileTypes() const { return types_; }
  int32_t runs() const { return runs_; }

 private:
  bool canChooseDirectories_ = true;
  bool canChooseFiles_ = false;
  bool canCreateDirectories_ = true;
  bool allowsMultipleSelection_ = true;
  double alpha_ = 1.0;
  ZQText title_;
  std::vector<ZQText> types_;
  // This differs from kOKButton, which is 1, so a run before any setChoice counts as not
  // confirmed.
  int32_t result_ = 0;
  std::vector<ZQText> filenames_;
  int32_t runs_ = 0;
};
