#include "platform/ZQFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <new>
#include <vector>

#include "platform/ZQMemory.h"
#include "platform/ZQParallel.h"

namespace {

// Files shorter than this are read in one piece.
constexpr size_t kMinimumReadRange = 4 << 20;

// Reads into buffer[0, size) from `offset` until it is full or the file
// ends; gives the number of bytes read, or -1 on an error.
ssize_t readAt(int fd, char* buffer, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0) return -1;
    if (n == 0) break;  // the file shrank while we read it
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

std::optional<std::string> ZQFileReader::readAll(const std::string& path, bool* outOfMemory) {
  if (outOfMemory) *outOfMemory = false;
  // Only regular files are read. Opening a FIFO or a device waits for a
  // writer or for the device, possibly for ever, so the kind is checked
  // first and the open never blocks (the name may be swapped for a FIFO
  // between the two: O_NONBLOCK and the fstat below catch that).
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size >= INT_MAX) {
    ::close(fd);
    return std::nullopt;
  }
  std::optional<std::string> bytes;
  try {
    bytes.emplace();
    ZQMemory::resizeLarge(*bytes, static_cast<size_t>(info.st_size));
    // Copying from the system's cache is most of the time a read takes, so
    // a large file is read in ranges side by side.
    const size_t size = bytes->size();
    struct Piece {
      size_t begin = 0;
      size_t end = 0;
      ssize_t read = 0;
    };
    const std::vector<Piece> pieces = ZQParallel::mapRanges(
        size, ZQParallel::rangeCount(size, kMinimumReadRange), [&](size_t, size_t begin, size_t end) {
          return Piece{begin, end, readAt(fd, bytes->data() + begin, end - begin, static_cast<off_t>(begin))};
        });
    // A file that shrank ends where the first piece came up short.
    for (const Piece& piece : pieces) {
      if (piece.read < 0) {
        bytes.reset();
        break;
      }
      if (piece.begin + static_cast<size_t>(piece.read) < piece.end) {
        bytes->resize(piece.begin + static_cast<size_t>(piece.read));
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    bytes.reset();
    if (outOfMemory) *outOfMemory = true;
  }
  ::close(fd);
  return bytes;
}
