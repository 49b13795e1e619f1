#pragma once
// The mode switch port over a QCheckBox.

#include <QCheckBox>

#include "ZQCheckBoxPort.h"

class ZQQtCheckBoxPort : public ZQCheckBoxPort {
 public:
  explicit ZQQtCheckBoxPort(QCheckBox* box) : box_(box) {}

  int32_t state() const override { return box_->isChecked() ? 1 : 0; }

 private:
  QCheckBox* box_;
};
