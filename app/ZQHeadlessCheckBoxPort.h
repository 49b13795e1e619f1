#pragma once
// A check box without a screen; on (raw GEDCOM) at start, as in the window.

#include "ZQCheckBoxPort.h"

class ZQHeadlessCheckBoxPort : public ZQCheckBoxPort {
 public:
  int32_t state() const override { return state_; }
  void setState(int32_t state) { state_ = state; }

 private:
  int32_t state_ = 1;
};
