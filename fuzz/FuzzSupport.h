#pragma once
// Shared by the fuzz targets: the input bytes as text, and a diagnostic log
// that goes nowhere. Each input can write millions of log lines; they are
// still formatted and escaped, but not kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/ZQLog.h"
#include "platform/ZQText.h"

inline ZQText fuzzText(const uint8_t* data, size_t size) {
  return fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

inline const bool kFuzzLogDiscarded = [] {
  ZQLog::setOutput(std::fopen("/dev/null", "w"), ZQLog::Style::Stamped);
  return true;
}();
