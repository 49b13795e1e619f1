#pragma once
// A text label without a screen.

#include "ZQLabelPort.h"

class ZQHeadlessLabelPort : public ZQLabelPort {
 public:
  void setStringValue(const ZQText& text) override { text_ = text; }
  const ZQText& stringValue() const { return text_; }

 private:
  ZQText text_;
};
