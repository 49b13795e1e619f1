#pragma once
// The outline's mode switch: on means raw GEDCOM.

#include <cstdint>

class ZQCheckBoxPort {
 public:
  virtual ~ZQCheckBoxPort() = default;

  // 0 when off, non-zero when on.
  virtual int32_t state() const = 0;
};
