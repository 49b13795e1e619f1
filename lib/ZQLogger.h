#pragma once
// An optional receiver of progress lines from a load. Nothing in the system
// creates one or sets it; it is there for embedders that want the lines.

#include "platform/ZQText.h"

class ZQLogger {
 public:
  virtual ~ZQLogger() = default;
  virtual void addLogString(const ZQText& text) = 0;
};
