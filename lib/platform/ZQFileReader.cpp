#include "platform/ZQFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// An open regular file and its size, closed with the object.
class OpenFile {
 public:
  // Only regular files are opened. Opening a FIFO or a device waits for a
  // writer or for the device, possibly for ever, so the kind is checked
  // first and the open never blocks (the name may be swapped for a FIFO
  // between the two: O_NONBLOCK and the fstat below catch that).
  explicit OpenFile(const std::string& path) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size >= INT_MAX) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    size_ = static_cast<size_t>(info.st_size);
  }
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  size_t size() const { return size_; }

  // Reads the file into buffer[0, size()), a large file in ranges side by
  // side: copying from the system's cache is most of the time a read
  // takes. Gives the number of bytes read (fewer when the file shrank
  // meanwhile: it ends where the first range came up short, as a single
  // read would end it), or nothing on an error.
  std::optional<size_t> readInto(char* buffer) const {
    // The ranges are cut at huge-page boundaries, so that no page is
    // first written by two of them.
    const size_t units = (size_ + ZQMemory::kHugePageSize - 1) / ZQMemory::kHugePageSize;
    const size_t ranges = ZQParallel::rangeCount(size_, kMinimumReadRange);
    struct Piece {
      size_t begin = 0;
      size_t end = 0;
      ssize_t read = 0;
    };
    const std::vector<Piece> pieces =
        ZQParallel::mapRanges(units, std::min(ranges, std::max<size_t>(units, 1)), [&](size_t, size_t from, size_t to) {
          const size_t begin = std::min(size_, from * ZQMemory::kHugePageSize);
          const size_t end = std::min(size_, to * ZQMemory::kHugePageSize);
          return Piece{begin, end, readAt(fd_, buffer + begin, end - begin, static_cast<off_t>(begin))};
        });
    for (const Piece& piece : pieces) {
      if (piece.read < 0) return std::nullopt;
      if (piece.begin + static_cast<size_t>(piece.read) < piece.end) return piece.begin + static_cast<size_t>(piece.read);
    }
    return size_;
  }

 private:
  int fd_ = -1;
  size_t size_ = 0;
};

}  // namespace

std::optional<std::string> ZQFileReader::readAll(const std::string& path, bool* outOfMemory) {
  if (outOfMemory) *outOfMemory = false;
  const OpenFile file(path);
  if (!file.isOpen()) return std::nullopt;
  std::optional<std::string> bytes;
  try {
    bytes.emplace();
    ZQMemory::resizeLarge(*bytes, file.size());
    const std::optional<size_t> read = file.readInto(bytes->data());
    if (!read) return std::nullopt;
    bytes->resize(*read);
  } catch (const std::bad_alloc&) {
    bytes.reset();
    if (outOfMemory) *outOfMemory = true;
  }
  return bytes;
}

std::optional<ZQFileBytes> ZQFileReader::readBytes(const std::string& path, bool* outOfMemory) {
  if (outOfMemory) *outOfMemory = false;
  const OpenFile file(path);
  if (!file.isOpen()) return std::nullopt;
  try {
    ZQFileBytes bytes(file.size());
    const std::optional<size_t> read = file.readInto(bytes.data());
    if (!read) return std::nullopt;
    bytes.setSize(*read);
    return bytes;
  } catch (const std::bad_alloc&) {
    if (outOfMemory) *outOfMemory = true;
  }
  return std::nullopt;
}
