#pragma once
// A search field without a screen: its text is whatever its user typed.

#include "ZQSearchFieldPort.h"

class ZQHeadlessSearchFieldPort : public ZQSearchFieldPort {
 public:
  ZQOptText stringValue() const override { return text_; }
  void setStringValue(const ZQOptText& text) { text_ = text; }

 private:
  ZQOptText text_ = ZQText();
};
