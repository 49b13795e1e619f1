#include "platform/ZQLogOutput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include <fmt/format.h>

namespace {

constexpr size_t kBufferBytes = size_t{256} << 10;
// Linux takes at most this many pieces in one writev.
constexpr size_t kMostPieces = IOV_MAX;
// A run this short is copied line by line.
constexpr size_t kShortRunBytes = 512;
// A run this short is lent line by line.
constexpr uint64_t kShortLentRun = 4;
// A block holds at most this many bytes of copies.
constexpr size_t kBlockBytes = size_t{64} << 10;

}  // namespace

ZQLogOutput::ZQLogOutput() : stream_(stderr), buffer_(new char[kBufferBytes]) {
  pieces_.reserve(kMostPieces);
  processText_ = fmt::format(" {}[{}] ", program_invocation_short_name, static_cast<long>(getpid()));
}

void ZQLogOutput::setStream(std::FILE* stream, bool stamped) {
  flush();
  stream_ = stream;
  stamped_ = stamped;
  for (Copies& copies : copies_) copies.unit.clear();
}

void ZQLogOutput::stampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t second = system_clock::to_time_t(now);
  if (second != stampSecond_) {
    std::tm local{};
    localtime_r(&second, &local);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    prefix_.assign(text, length);
    fractionAt_ = length;
    prefix_ += ".000";
    prefix_ += processText_;
    stampSecond_ = second;
  }
  const auto millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  prefix_[fractionAt_ + 1] = static_cast<char>('0' + millis / 100);
  prefix_[fractionAt_ + 2] = static_cast<char>('0' + millis / 10 % 10);
  prefix_[fractionAt_ + 3] = static_cast<char>('0' + millis % 10);
  stampStale_ = false;
}

void ZQLogOutput::addLine(std::string_view line, uint64_t times) {
  while (times > 0) {
    if (stamped_ && stampStale_) stampNow();
    // Never a null pointer, even when empty: memcpy may not be given one.
    const std::string_view prefix = std::string_view(prefix_).substr(0, stamped_ ? prefix_.size() : 0);
    const size_t unitSize = prefix.size() + line.size() + 1;
    if (times == 1 || times <= kShortRunBytes / unitSize) {
      for (; times > 0; --times) {
        if (char* at = roomFor(unitSize)) {
          std::memcpy(at, prefix.data(), prefix.size());
          if (!line.empty()) std::memcpy(at + prefix.size(), line.data(), line.size());
          at[unitSize - 1] = '\n';
          taken(at, unitSize);
        } else {
          addBytes(prefix.data(), prefix.size());
          addBytes(line.data(), line.size());
          addBytes("\n", 1);
        }
      }
      return;
    }
    unit_.assign(prefix);
    unit_ += line;
    unit_ += '\n';
    times -= addCopies(unit_, times);
  }
}

void ZQLogOutput::addLentLine(std::string_view line, uint64_t times) {
  if (stamped_) {
    // Each line takes a stamp before it: copied with it into the buffer,
    // as a piece of its own would cost more than the copy.
    addLine(line.substr(0, line.size() - 1), times);
    return;
  }
  while (times > 0) {
    if (times <= kShortLentRun) {
      for (; times > 0; --times) addPiece(line.data(), line.size());
      break;
    }
    times -= addCopies(line, times);
  }
  // Set last: a write on the way ended the loan of the pieces before it.
  lent_ = true;
}

uint64_t ZQLogOutput::addCopies(std::string_view unit, uint64_t times) {
  Copies& copies = copiesOf(unit, times);
  const uint64_t inBlock = copies.block.size() / unit.size();
  uint64_t added = 0;
  while (added < times) {
    // The rest of the run takes a new stamp, and with it a new unit.
    if (stamped_ && stampStale_) break;
    const uint64_t count = std::min(inBlock, times - added);
    addPiece(copies.block.data(), static_cast<size_t>(count) * unit.size());
    copies.pending = true;
    added += count;
  }
  return added;
}

ZQLogOutput::Copies& ZQLogOutput::copiesOf(std::string_view unit, uint64_t wanted) {
  const size_t most = std::max<size_t>(1, kBlockBytes / unit.size());
  const size_t count = static_cast<size_t>(std::min<uint64_t>(wanted, most));
  for (size_t i = 0; i < 2; ++i) {
    if (copies_[i].unit == unit && copies_[i].block.size() / unit.size() >= count) {
      nextCopies_ = 1 - i;
      return copies_[i];
    }
  }
  // Grown in place when it is the same unit, else the other block is used.
  size_t chosen = nextCopies_;
  for (size_t i = 0; i < 2; ++i)
    if (copies_[i].unit == unit) chosen = i;
  Copies& copies = copies_[chosen];
  nextCopies_ = 1 - chosen;
  if (copies.pending) writePieces();
  // Made a little larger than asked, so that the next run of the line, a
  // little longer, finds it large enough.
  const size_t made = std::min(most, std::bit_ceil(count));
  copies.unit.assign(unit);
  copies.block.resize(made * unit.size());
  std::memcpy(copies.block.data(), unit.data(), unit.size());
  for (size_t have = 1; have < made;) {
    const size_t more = std::min(have, made - have);
    std::memcpy(copies.block.data() + have * unit.size(), copies.block.data(), more * unit.size());
    have += more;
  }
  return copies;
}

char* ZQLogOutput::roomFor(size_t size) {
  if (size > kBufferBytes) return nullptr;
  if (kBufferBytes - used_ < size || pieces_.size() == kMostPieces) writePieces();
  return buffer_.get() + used_;
}

void ZQLogOutput::taken(char* at, size_t size) {
  used_ += size;
  addPiece(at, size);
}

void ZQLogOutput::addBytes(const char* data, size_t size) {
  while (size > 0) {
    const size_t count = std::min(size, kBufferBytes);
    char* at = roomFor(count);
    std::memcpy(at, data, count);
    taken(at, count);
    data += count;
    size -= count;
  }
}

void ZQLogOutput::addPiece(const char* data, size_t size) {
  if (size == 0) return;
  if (!pieces_.empty()) {
    iovec& last = pieces_.back();
    if (static_cast<const char*>(last.iov_base) + last.iov_len == data) {
      last.iov_len += size;
      pendingBytes_ += size;
      return;
    }
  }
  // Only a piece outside the buffer can find the list full (see roomFor).
  if (pieces_.size() == kMostPieces) writePieces();
  pieces_.push_back(iovec{const_cast<char*>(data), size});
  pendingBytes_ += size;
}

void ZQLogOutput::writeLent() {
  if (lent_) writePieces();
}

void ZQLogOutput::writeIfHolding(size_t bytes) {
  if (pendingBytes_ >= bytes) writePieces();
}

void ZQLogOutput::flush() {
  writePieces();
  if (stream_) std::fflush(stream_);
}

void ZQLogOutput::writePieces() {
  if (!pieces_.empty() && stream_) {
    const int descriptor = fileno(stream_);
    if (descriptor >= 0) {
      // What the stream itself holds goes first.
      std::fflush(stream_);
      writeToDescriptor(descriptor);
    } else {
      for (const iovec& piece : pieces_) std::fwrite(piece.iov_base, 1, piece.iov_len, stream_);
      std::fflush(stream_);
    }
  }
  pieces_.clear();
  pendingBytes_ = 0;
  used_ = 0;
  lent_ = false;
  for (Copies& copies : copies_) copies.pending = false;
  stampStale_ = true;
}

void ZQLogOutput::writeToDescriptor(int descriptor) {
  iovec* piece = pieces_.data();
  size_t left = pieces_.size();
  while (left > 0) {
    const ssize_t written = ::writev(descriptor, piece, static_cast<int>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor left non-blocking by whoever gave it us: wait until it takes more.
      pollfd ready{descriptor, POLLOUT, 0};
      if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return;
      continue;
    }
    // An error, or a descriptor that takes nothing: the rest is lost, as
    // fwrite would lose it.
    if (written <= 0) return;
    auto done = static_cast<size_t>(written);
    for (; left > 0 && done >= piece->iov_len; ++piece, --left) done -= piece->iov_len;
    if (left > 0) {
      piece->iov_base = static_cast<char*>(piece->iov_base) + done;
      piece->iov_len -= done;
    }
  }
}
