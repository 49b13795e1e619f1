#include "platform/ZQFileReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TestSupport.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

}  // namespace

TEST(ZQFileReader, BytesReadInRangesAreTheFileWhole) {
  // readBytes cuts its reads at 2 MiB boundaries: lengths just below, at
  // and above them, with random bytes that show any range read to the
  // wrong place or left out.
  TempDir dir("fernlow-reader-test");
  std::mt19937 random(11);
  for (size_t size : {size_t{0}, size_t{1}, 2 * kMiB - 1, 2 * kMiB, 4 * kMiB + 1, 9 * kMiB + 7}) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    const std::string path = dir.write("bytes.ged", bytes);
    for (size_t threads : {1, 3, 8}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(threads) + " threads");
      ThreadLimitScope limit(threads);
      bool outOfMemory = true;
      const std::optional<ZQFileBytes> read = ZQFileReader::readBytes(path, &outOfMemory);
      ASSERT_TRUE(read);
      EXPECT_FALSE(outOfMemory);
      EXPECT_TRUE(read->view() == bytes);
      const std::optional<std::string> all = ZQFileReader::readAll(path);
      ASSERT_TRUE(all);
      EXPECT_TRUE(*all == bytes);
    }
  }
}

TEST(ZQFileReader, OnlyRegularFilesAreRead) {
  TempDir dir("fernlow-reader-test");
  for (const std::string& path : {dir.path().string(), dir.path().string() + "/missing.ged"}) {
    SCOPED_TRACE(path);
    bool outOfMemory = true;
    EXPECT_FALSE(ZQFileReader::readBytes(path, &outOfMemory));
    EXPECT_FALSE(outOfMemory);
    EXPECT_FALSE(ZQFileReader::readAll(path));
  }
}
