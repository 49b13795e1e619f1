#pragma once
// The search field port over a QLineEdit.

#include <QLineEdit>

#include "ZQQtText.h"
#include "ZQSearchFieldPort.h"

class ZQQtSearchFieldPort : public ZQSearchFieldPort {
 public:
  explicit ZQQtSearchFieldPort(QLineEdit* field) : field_(field) {}

  ZQOptText stringValue() const override { return fromQString(field_->text()); }

 private:
  QLineEdit* field_;
};
