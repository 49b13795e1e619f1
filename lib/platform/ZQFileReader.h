#pragma once
// Reads a whole file into memory. Failure (no such file, a directory, a
// FIFO, a device or anything else but a regular file, no permission, not
// enough memory) is an empty result at once, never an exception or a wait.

#include <optional>
#include <string>

#include "platform/ZQFileBytes.h"

class ZQFileReader {
 public:
  // The file's bytes, or nothing when it cannot be read; `outOfMemory`,
  // when given, says whether that was for want of memory.
  static std::optional<std::string> readAll(const std::string& path, bool* outOfMemory = nullptr);
  // The same into a buffer of its own that nothing clears before the reads
  // fill it (a string is cleared on one thread first): a large file's pages
  // are first written by the reads themselves, side by side.
  static std::optional<ZQFileBytes> readBytes(const std::string& path, bool* outOfMemory = nullptr);
};
