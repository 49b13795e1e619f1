#pragma once
// Reads a whole file into memory. Failure (no such file, a directory, a
// FIFO, a device or anything else but a regular file, no permission, not
// enough memory) is an empty result at once, never an exception or a wait.

#include <optional>
#include <string>

class ZQFileReader {
 public:
  // The file's bytes, or nothing when it cannot be read; `outOfMemory`,
  // when given, says whether that was for want of memory.
  static std::optional<std::string> readAll(const std::string& path, bool* outOfMemory = nullptr);
};
