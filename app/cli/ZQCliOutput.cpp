#include "ZQCliOutput.h"

#include <algorithm>

#include "platform/ZQLog.h"

namespace {

constexpr size_t kBufferSize = 1 << 16;

}  // namespace

ZQCliOutput::ZQCliOutput(std::FILE* stream) : stream_(stream) {
  ZQLog::flush();
  buffer_.reserve(kBufferSize + 1024);
}

ZQCliOutput::~ZQCliOutput() { finish(); }

void ZQCliOutput::text(ZQTextView text) {
  const std::string utf8 = toUtf8(text);
  const std::string_view all(utf8);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = all.size();
    buffer_ += ZQLog::escapeControls(all.substr(start, end - start));
    if (ended) buffer_ += '\n';
    start = end + 1;
  }
  writeIfFull();
}

void ZQCliOutput::plain(std::string_view text) {
  buffer_ += text;
  writeIfFull();
}

void ZQCliOutput::plain(char c) {
  buffer_ += c;
  writeIfFull();
}

void ZQCliOutput::indent(size_t depth) {
  buffer_.append(2 * std::min(depth, kDeepestIndent), ' ');
  writeIfFull();
}

void ZQCliOutput::writeIfFull() {
  if (buffer_.size() < kBufferSize) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
  buffer_.clear();
}

void ZQCliOutput::finish() {
  if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
  buffer_.clear();
  std::fflush(stream_);
}
