#pragma once
// The back and forward buttons: segment 0 steps back, segment 1 forward.

#include <cstdint>

#include "platform/ZQText.h"

class ZQSegmentedControlPort {
 public:
  virtual ~ZQSegmentedControlPort() = default;

  // The segment whose click triggered navigate: 0 or 1.
  virtual int32_t selectedSegment() const = 0;
  virtual void setEnabled(bool enabled, int32_t segment) = 0;
  // "NSImageNameGoLeftTemplate" or "NSImageNameGoRightTemplate".
  virtual void setImage(const ZQText& imageName, int32_t segment) = 0;
};
