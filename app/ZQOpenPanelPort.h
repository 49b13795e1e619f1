#pragma once
// The modal file chooser of the Open command.

#include <cstdint>
#include <vector>

#include "platform/ZQText.h"

class ZQOpenPanelPort {
 public:
  virtual ~ZQOpenPanelPort() = default;

  static constexpr int32_t kOKButton = 1;

  virtual void setCanChooseDirectories(bool can) = 0;
  virtual void setCanChooseFiles(bool can) = 0;
  virtual void setCanCreateDirectories(bool can) = 0;
  virtual void setAllowsMultipleSelection(bool allows) = 0;
  virtual void setAlphaValue(double alpha) = 0;
  virtual void setTitle(const ZQText& title) = 0;
  // File-name extensions without the dot; only such files can be chosen.
  virtual void setAllowedFileTypes(const std::vector<ZQText>& types) = 0;
  // kOKButton when the user confirmed a choice.
  virtual int32_t runModal() = 0;
  virtual std::vector<ZQText> filenames() const = 0;
};
