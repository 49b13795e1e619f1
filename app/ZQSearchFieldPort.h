#pragma once
// The name search field.

#include "platform/ZQText.h"

class ZQSearchFieldPort {
 public:
  virtual ~ZQSearchFieldPort() = default;

  virtual ZQOptText stringValue() const = 0;
};
