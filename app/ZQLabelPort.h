#pragma once
// A text label; the window shows the open file's path in one.

#include "platform/ZQText.h"

class ZQLabelPort {
 public:
  virtual ~ZQLabelPort() = default;

  virtual void setStringValue(const ZQText& text) = 0;
};
