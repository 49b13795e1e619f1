#pragma once
// Small helpers shared by the tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ZQText.h"

inline ZQText u16(std::string_view utf8) { return fromUtf8(utf8); }
inline std::string u8(ZQTextView text) { return toUtf8(text); }
inline std::string u8opt(ZQOptTextView text) { return text ? toUtf8(*text) : std::string("<absent>"); }

// The folder of real files made by other programs, or empty when it is not
// beside the repository.
inline std::filesystem::path sharedDataDir() {
  std::filesystem::path dir(FERNLOW_SHARED_DATA);
  return std::filesystem::is_directory(dir) ? dir : std::filesystem::path();
}

#define SKIP_WITHOUT_SHARED_DATA()                                              \
  do {                                                                         \
    if (sharedDataDir().empty()) GTEST_SKIP() << "no shared data folder at " << FERNLOW_SHARED_DATA; \
  } while (0)
