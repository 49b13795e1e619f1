#pragma once
// Shared by the fuzz targets: the input bytes as text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ZQText.h"

inline ZQText fuzzText(const uint8_t* data, size_t size) {
  return fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}
