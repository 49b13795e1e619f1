#pragma once
// Back and forward buttons without a screen.

#include <array>

#include "ZQSegmentedControlPort.h"

class ZQHeadlessSegmentedControlPort : public ZQSegmentedControlPort {
 public:
  int32_t selectedSegment() const override { return selected_; }
  void setEnabled(bool enabled, int32_t segment) override {
    if (segment == 0 || segment == 1) enabled_[static_cast<size_t>(segment)] = enabled;
  }
  void setImage(const ZQText& imageName, int32_t segment) override {
    if (segment == 0 || segment == 1) images_[static_cast<size_t>(segment)] = imageName;
  }

  // The segment the user clicks next.
  void setSelectedSegment(int32_t segment) { selected_ = segment; }
  // Segments start enabled, as a fresh control does.
  bool isEnabled(int32_t segment) const { return enabled_.at(static_cast<size_t>(segment)); }
  const ZQText& image(int32_t segment) const { return images_.at(static_cast<size_t>(segment)); }

 private:
  int32_t selected_ = -1;
  std::array<bool, 2> enabled_ = {true, true};
  std::array<ZQText, 2> images_;
};
