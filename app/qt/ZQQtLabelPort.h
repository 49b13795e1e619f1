#pragma once
// The path label port over a QLabel.

#include <QLabel>

#include "ZQLabelPort.h"
#include "ZQQtText.h"

class ZQQtLabelPort : public ZQLabelPort {
 public:
  explicit ZQQtLabelPort(QLabel* label) : label_(label) {}

  void setStringValue(const ZQText& text) override { label_->setText(toQString(text)); }

 private:
  QLabel* label_;
};
