#pragma once
// Small helpers shared by the tests.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// AddressSanitizer and ThreadSanitizer reserve more address space than any
// memory limit of a test leaves, so tests under such a limit skip there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FERNLOW_SANITIZER_RESERVES_ADDRESS_SPACE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FERNLOW_SANITIZER_RESERVES_ADDRESS_SPACE 1
#endif
#endif

#include "platform/ZQDeliverable.h"
#include "platform/ZQParallel.h"
#include "platform/ZQText.h"

inline ZQText u16(std::string_view utf8) { return fromUtf8(utf8); }
inline std::string u8(ZQTextView text) { return toUtf8(text); }
inline std::string u8opt(ZQOptTextView text) { return text ? toUtf8(*text) : std::string("<absent>"); }

// The lines of a text cut at "\n", as views into it.
inline std::vector<ZQTextView> linesAtNewlines(const ZQText& text) {
  std::vector<ZQTextView> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(u'\n', start)) != ZQText::npos; start = end + 1)
    lines.push_back(ZQTextView(text).substr(start, end - start));
  lines.push_back(ZQTextView(text).substr(start));
  return lines;
}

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

// Sets the thread limit for one scope and restores the default after it,
// however the test leaves the scope (a failed ASSERT returns early).
class ThreadLimitScope {
 public:
  explicit ThreadLimitScope(size_t limit) { ZQParallel::setThreadLimit(limit); }
  ~ThreadLimitScope() { ZQParallel::setThreadLimit(0); }
  ThreadLimitScope(const ThreadLimitScope&) = delete;
  ThreadLimitScope& operator=(const ThreadLimitScope&) = delete;
};

// Sets the deliverable for one scope and restores the one before it.
class DeliverableScope {
 public:
  explicit DeliverableScope(ZQDeliverableKind kind) : previous_(ZQDeliverable::current()) { ZQDeliverable::set(kind); }
  ~DeliverableScope() { ZQDeliverable::set(previous_); }
  DeliverableScope(const DeliverableScope&) = delete;
  DeliverableScope& operator=(const DeliverableScope&) = delete;

 private:
  ZQDeliverableKind previous_;
};

// A fresh folder of the test's own under the system's temporary folder,
// removed with all it holds when the object goes.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "fernlow-test") {
    // mkdtemp makes a folder no one else has, even beside leftovers of a crashed run.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                              std::error_code(errno, std::generic_category()));
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to the file `name` in the folder and gives its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

 private:
  std::filesystem::path path_;
};
