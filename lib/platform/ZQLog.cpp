#include "platform/ZQLog.h"

#include "platform/ZQLogOutput.h"
#include "platform/ZQLogTurns.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>

#include <fmt/format.h>

constinit thread_local std::vector<std::string>* ZQLog::capture_ = nullptr;
constinit thread_local ZQLogBatch* ZQLogBatch::collecting_ = nullptr;
std::atomic<bool> ZQLog::discarding_ = false;

namespace {

// Never destroyed, so the flush at exit always finds it whole, whatever the
// order in which other static objects go.
ZQLogOutput& output() {
  static ZQLogOutput* instance = [] {
    auto* created = new ZQLogOutput;
    std::atexit([] { ZQLog::flush(); });
    return created;
  }();
  return *instance;
}

// Lines written one call at a time wait in the output until it holds this
// much; a step's lines go out as they are made, a thousand pieces at a time.
constexpr size_t kFlushThreshold = 1 << 16;

bool needsEscape(std::string_view message) {
  for (size_t i = 0; i < message.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(message[i]);
    if (c >= 0x20 && c < 0x7F) continue;  // the usual case, decided at once
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
    // C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8
    if (c == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(message[i + 1]) >= 0x80)
      return true;
  }
  return false;
}

}  // namespace

std::string ZQLog::escapeControls(std::string_view message) {
  if (!needsEscape(message)) return std::string(message);
  std::string out;
  out.reserve(message.size() + 16);
  for (size_t i = 0; i < message.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(message[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      fmt::format_to(std::back_inserter(out), "\\x{:02x}", c);
      continue;
    }
    if (c == 0xC2 && i + 1 < message.size()) {
      const unsigned char next = static_cast<unsigned char>(message[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        fmt::format_to(std::back_inserter(out), "\\x{:02x}", next);
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

namespace {

// The viewer loads a file on a worker thread while its window flushes the
// log when idle, so writing and flushing take turns.
std::mutex& logMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

}  // namespace

void ZQLog::write(std::string_view message) { write(message, 1, true); }

void ZQLog::write(std::string_view message, uint64_t times) { write(message, times, true); }

void ZQLog::writePlain(std::string_view message, uint64_t times) { write(message, times, false); }

void ZQLog::write(std::string_view message, uint64_t times, bool mayNeedEscape) {
  if (ZQLogBatch* batch = ZQLogBatch::collecting_) {
    batch->add(message, times, mayNeedEscape);
    return;
  }
  if (!capture_ && discarding_.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> lock(logMutex());
  writeLocked(message, times, mayNeedEscape);
}

void ZQLog::writeLocked(std::string_view message, uint64_t times, bool mayNeedEscape) {
  if (capture_) {
    for (uint64_t i = 0; i < times; ++i) capture_->emplace_back(message);
    return;
  }
  ZQLogOutput& out = output();
  if (!out.hasStream() || times == 0) return;
  const bool escape = mayNeedEscape && needsEscape(message);
  const std::string escaped = escape ? escapeControls(message) : std::string();
  out.stampNow();
  out.addLine(escape ? std::string_view(escaped) : message, times);
  out.writeIfHolding(kFlushThreshold);
}

void ZQLog::setOutput(std::FILE* stream, Style style) {
  std::lock_guard<std::mutex> lock(logMutex());
  output().setStream(stream, style == Style::Stamped);
  discarding_.store(stream == nullptr, std::memory_order_relaxed);
}

void ZQLog::flush() {
  std::lock_guard<std::mutex> lock(logMutex());
  output().flush();
}

ZQLogCapture::ZQLogCapture() : previous_(ZQLog::capture_) { ZQLog::capture_ = &lines_; }

ZQLogCapture::~ZQLogCapture() { ZQLog::capture_ = previous_; }

ZQLogBatch::Collecting::Collecting(ZQLogBatch& batch) : previous_(collecting_) { collecting_ = &batch; }

ZQLogBatch::Collecting::~Collecting() { collecting_ = previous_; }

ZQLogBatch::ZQLogBatch() : wanted_(ZQLog::enabled()) {}

namespace {

// Whether two short texts are the same, compared eight bytes at a time in
// place: a step that logs a line per byte compares each with the lines
// before it, and a call of memcmp costs more than these few loads.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

void ZQLogBatch::add(std::string_view line, uint64_t times, bool mayNeedEscape) {
  if (times == 0 || !wanted_) return;
  const size_t count = runs_.size();
  if (count > 0 && sameText(textOf(runs_[count - 1]), line)) {
    runs_[count - 1].times += times;
    return;
  }
  if (count > 1 && sameText(textOf(runs_[count - 2]), line)) {
    runs_.push_back(Run{runs_[count - 2].start, line.size(), times});
  } else {
    growOnceWhenLarge(line.size() + 1);
    runs_.push_back(Run{text_.size(), line.size(), times});
    text_ += line;
    text_.push_back('\n');
    needsEscape_ = needsEscape_ || (mayNeedEscape && needsEscape(line));
  }
  if (turns_ && heldBytes() >= turns_->heldBytes()) {
    turns_->waitForTurn(turnIndex_);
    writeOut();
  }
}

void ZQLogBatch::growOnceWhenLarge(size_t more) {
  // A batch that takes turns holds up to what the turns allow: once it is
  // large, it takes that room at once, since each doubling of a mapped
  // buffer copies into fresh pages.
  if (!turns_ || text_.size() + more <= text_.capacity() || text_.capacity() < ZQMappedAllocator<char>::kMappedSize / 2)
    return;
  const size_t held = std::max(turns_->heldBytes(), text_.size() + more);
  text_.reserve(held);
  runs_.reserve(held / sizeof(Run) + 1);
}

template <typename Write>
void ZQLogBatch::forEachLine(Write write) const {
  for (const Run& run : runs_) write(textOf(run), run.times);
}

void ZQLog::writeLocked(const ZQLogBatch& batch) {
  if (capture_) {
    batch.forEachLine([](std::string_view line, uint64_t times) { capture_->insert(capture_->end(), times, std::string(line)); });
    return;
  }
  ZQLogOutput& out = output();
  if (!out.hasStream()) return;
  // The lines share the stamp of this moment, until a write takes a new one.
  out.stampNow();
  // Lines lent with their newlines. Bare lines that came once each lie one
  // after the other in the text: such a stretch is lent as one.
  const bool bare = !out.stamped() && !batch.needsEscape_;
  const char* const text = batch.text_.data();
  size_t stretchStart = 0, stretchEnd = 0;
  for (const ZQLogBatch::Run& run : batch.runs_) {
    if (bare && run.times == 1 && run.start == stretchEnd && stretchEnd > stretchStart) {
      stretchEnd += run.length + 1;
      continue;
    }
    if (stretchEnd > stretchStart) out.addLentLine(std::string_view(text + stretchStart, stretchEnd - stretchStart), 1);
    stretchStart = stretchEnd = 0;
    const std::string_view line = batch.textOf(run);
    if (batch.needsEscape_ && needsEscape(line)) {
      out.addLine(escapeControls(line), run.times);
    } else if (bare && run.times == 1) {
      stretchStart = run.start;
      stretchEnd = run.start + run.length + 1;
    } else {
      out.addLentLine(std::string_view(line.data(), line.size() + 1), run.times);
    }
  }
  if (stretchEnd > stretchStart) out.addLentLine(std::string_view(text + stretchStart, stretchEnd - stretchStart), 1);
  out.writeLent();
  out.writeIfHolding(kFlushThreshold);
}

void ZQLogBatch::commit() {
  if (runs_.empty()) return;
  if (!collecting_) {
    writeOut();
    return;
  }
  // Committed inside another batch: the lines join that one.
  forEachLine([this](std::string_view line, uint64_t times) { collecting_->add(line, times, needsEscape_); });
  clear();
}

void ZQLogBatch::writeOut() {
  if (runs_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(logMutex());
    ZQLog::writeLocked(*this);
  }
  clear();
}

void ZQLogBatch::clear() {
  text_.clear();
  runs_.clear();
  needsEscape_ = false;
}
