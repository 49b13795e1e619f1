#include "platform/ZQFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <new>

#include "platform/ZQMemory.h"

std::optional<std::string> ZQFileReader::readAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0) {
        bytes.reset();
        break;
      }
      if (n == 0) {  // the file shrank while we read it
        bytes->resize(done);
        break;
      }
      done += static_cast<size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    bytes.reset();
  }
  ::close(fd);
  return bytes;
}
