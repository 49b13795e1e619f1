#pragma once
// The back and forward segments as two tool buttons.

#include <QToolButton>
#include <array>

#include "ZQSegmentedControlPort.h"

class ZQQtSegmentedControlPort : public ZQSegmentedControlPort {
 public:
  ZQQtSegmentedControlPort(QToolButton* back, QToolButton* forward) : buttons_{back, forward} {}

  int32_t selectedSegment() const override { return selected_; }
  void setEnabled(bool enabled, int32_t segment) override;
  void setImage(const ZQText& imageName, int32_t segment) override;

  // The segment the user just clicked.
  void noteClick(int32_t segment) { selected_ = segment; }

 private:
  std::array<QToolButton*, 2> buttons_;
  int32_t selected_ = -1;
};
