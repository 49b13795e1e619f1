#pragma once
// The person page without a screen: it counts what it was asked.

#include "ZQPersonPagePort.h"

class ZQHeadlessPersonPagePort : public ZQPersonPagePort {
 public:
  void reloadData() override { ++reloads_; }
  void revealOutline() override { ++reveals_; }

  int reloads() const { return reloads_; }
  int reveals() const { return reveals_; }

 private:
  int reloads_ = 0;
  int reveals_ = 0;
};
