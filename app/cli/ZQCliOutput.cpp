#include "ZQCliOutput.h"

#include <algorithm>

#include "platform/ZQLog.h"

namespace {

constexpr size_t kBufferSize = 1 << 16;

// C0, DEL and C1: what ZQLog::escapeControls makes visible.
bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void appendEscape(std::string& out, char16_t value) {
  constexpr char kHex[] = "0123456789abcdef";
  const char escape[] = {'\\', 'x', kHex[(value >> 4) & 0xF], kHex[value & 0xF]};
  out.append(escape, sizeof escape);
}

}  // namespace

void ZQCliOutput::appendShown(std::string& out, ZQTextView text, Keep keep) {
  const bool keepTabs = keep != Keep::Nothing;
  const bool keepLineEnds = keep == Keep::TabsAndLineEnds;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // A run without controls goes out in one append: byte for byte when it
    // is ASCII, the usual case, else as toUtf8 writes it (no control is a
    // surrogate, so a run never splits a pair).
    const size_t start = i;
    bool ascii = true;
    for (; i < n && !isControl(text[i]); ++i) ascii = ascii && text[i] < 0x80;
    const ZQTextView run = text.substr(start, i - start);
    if (ascii) {
      const size_t end = out.size();
      out.resize(end + run.size());
      std::copy(run.begin(), run.end(), out.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      out += toUtf8(run);
    }
    if (i == n) break;
    const char16_t c = text[i++];
    if ((c == '\t' && keepTabs) || (c == '\n' && keepLineEnds))
      out.push_back(static_cast<char>(c));
    else
      appendEscape(out, c);
  }
}

ZQCliOutput::ZQCliOutput(std::FILE* stream) : stream_(stream) {
  ZQLog::flush();
  buffer_.reserve(kBufferSize + 1024);
}

ZQCliOutput::~ZQCliOutput() { finish(); }

void ZQCliOutput::text(ZQTextView text) {
  appendShown(buffer_, text, Keep::TabsAndLineEnds);
  writeIfFull();
}

void ZQCliOutput::field(ZQTextView text, Keep keep) {
  appendShown(buffer_, text, keep);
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
