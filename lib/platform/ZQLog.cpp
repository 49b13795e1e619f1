#include "platform/ZQLog.h"

#include "platform/ZQLogTurns.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fmt/format.h>

constinit thread_local std::vector<std::string>* ZQLog::capture_ = nullptr;
constinit thread_local ZQLogBatch* ZQLogBatch::collecting_ = nullptr;
std::atomic<bool> ZQLog::discarding_ = false;

namespace {

struct LogState {
  std::FILE* stream = stderr;
  ZQLog::Style style = ZQLog::Style::Stamped;
  std::string buffer;
  std::time_t stampSecond = -1;
  std::string stampText;  // "2026-12-20 23:59:59" of stampSecond
  std::string processText;

  LogState() {
    processText = fmt::format(" {}[{}] ", program_invocation_short_name, static_cast<long>(getpid()));
  }
};

// Never destroyed, so the flush at exit always finds it whole, whatever the
// order in which other static objects go.
LogState& state() {
  static LogState* instance = [] {
    auto* created = new LogState;
    std::atexit([] { ZQLog::flush(); });
    return created;
  }();
  return *instance;
}

constexpr size_t kFlushThreshold = 1 << 16;

// Appends "2026-12-20 23:59:59.123 fernlow[4242] " for now to the buffer.
void appendStamp(LogState& s) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t second = system_clock::to_time_t(now);
  if (second != s.stampSecond) {
    std::tm local{};
    localtime_r(&second, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    s.stampText = text;
    s.stampSecond = second;
  }
  const auto millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // Written by hand: a load may log millions of lines, and this runs for each.
  const char fraction[4] = {'.', static_cast<char>('0' + millis / 100), static_cast<char>('0' + millis / 10 % 10),
                            static_cast<char>('0' + millis % 10)};
  s.buffer += s.stampText;
  s.buffer.append(fraction, sizeof fraction);
  s.buffer += s.processText;
}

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

void flushLocked(LogState& s) {
  if (s.buffer.empty()) return;
  std::fwrite(s.buffer.data(), 1, s.buffer.size(), s.stream);
  std::fflush(s.stream);
  s.buffer.clear();
}

// How many more lines of `size` bytes (newline included) the buffer takes
// before it is full.
size_t linesThatFit(const LogState& s, size_t size) {
  return s.buffer.size() < kFlushThreshold ? (kFlushThreshold - s.buffer.size()) / size : 0;
}

// Appends the line, with its newline, `times` times over, writing the
// buffer out whenever no further copy fits. The copies are made by doubling
// what is there already, and a buffer of nothing but copies is written
// again for each further such buffer, so ten million of them cost a few
// copies.
void appendBareLines(LogState& s, std::string_view line, uint64_t times) {
  const size_t size = line.size() + 1;
  while (times > 0) {
    const size_t room = linesThatFit(s, size);
    if (room == 0 && !s.buffer.empty()) {
      flushLocked(s);
      continue;
    }
    const uint64_t count = std::clamp<uint64_t>(room, 1, times);  // 1: a line longer than the buffer
    const bool onlyCopies = s.buffer.empty();
    const size_t first = s.buffer.size();
    s.buffer.resize(first + static_cast<size_t>(count) * size);
    char* const copies = s.buffer.data() + first;
    std::memcpy(copies, line.data(), line.size());
    copies[line.size()] = '\n';
    for (uint64_t have = 1; have < count;) {
      const uint64_t more = std::min(have, count - have);
      std::memcpy(copies + have * size, copies, static_cast<size_t>(more) * size);
      have += more;
    }
    times -= count;
    for (; onlyCopies && times >= count; times -= count) std::fwrite(s.buffer.data(), 1, s.buffer.size(), s.stream);
    if (s.buffer.size() >= kFlushThreshold) flushLocked(s);
  }
}

}  // namespace

void ZQLog::write(std::string_view message) { write(message, 1); }

void ZQLog::write(std::string_view message, uint64_t times) {
  if (ZQLogBatch* batch = ZQLogBatch::collecting_) {
    batch->add(message, times);
    return;
  }
  if (!capture_ && discarding_.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> lock(logMutex());
  writeLocked(message, times);
}

void ZQLog::writeLocked(std::string_view message, uint64_t times, bool mayNeedEscape) {
  if (capture_) {
    for (uint64_t i = 0; i < times; ++i) capture_->emplace_back(message);
    return;
  }
  LogState& s = state();
  if (!s.stream) return;
  const bool escape = mayNeedEscape && needsEscape(message);
  const std::string escaped = escape ? escapeControls(message) : std::string();
  const std::string_view shown = escape ? std::string_view(escaped) : message;
  if (s.style == Style::Bare) {
    appendBareLines(s, shown, times);
    return;
  }
  // Stamped: the copies that fill the buffer once are written together and
  // share the stamp of that moment; the next ones take a stamp anew.
  while (times > 0) {
    const size_t first = s.buffer.size();
    appendStamp(s);
    s.buffer += shown;
    s.buffer.push_back('\n');
    const size_t size = s.buffer.size() - first;
    const uint64_t more = std::min<uint64_t>(linesThatFit(s, size), times - 1);
    if (more > 0) {
      const std::string stamped = s.buffer.substr(first, size - 1);
      appendBareLines(s, stamped, more);
    }
    times -= 1 + more;
    if (s.buffer.size() >= kFlushThreshold) flushLocked(s);
  }
}

void ZQLog::setOutput(std::FILE* stream, Style style) {
  std::lock_guard<std::mutex> lock(logMutex());
  LogState& s = state();
  flushLocked(s);
  s.stream = stream;
  s.style = style;
  discarding_.store(stream == nullptr, std::memory_order_relaxed);
}

void ZQLog::flush() {
  std::lock_guard<std::mutex> lock(logMutex());
  flushLocked(state());
}

ZQLogCapture::ZQLogCapture() : previous_(ZQLog::capture_) { ZQLog::capture_ = &lines_; }

ZQLogCapture::~ZQLogCapture() { ZQLog::capture_ = previous_; }

ZQLogBatch::Collecting::Collecting(ZQLogBatch& batch) : previous_(collecting_) { collecting_ = &batch; }

ZQLogBatch::Collecting::~Collecting() { collecting_ = previous_; }

ZQLogBatch::ZQLogBatch() : wanted_(ZQLog::enabled()) {}

void ZQLogBatch::add(std::string_view line, uint64_t times) {
  if (times == 0 || !wanted_) return;
  if (!ends_.empty()) {
    const size_t start = ends_.size() > 1 ? ends_[ends_.size() - 2] + 1 : 0;
    if (std::string_view(text_.data() + start, ends_.back() - start) == line) {
      const size_t last = ends_.size() - 1;
      if (repeats_.empty() || repeats_.back().first != last) repeats_.emplace_back(last, 0);
      repeats_.back().second += times;
      return;
    }
  }
  text_ += line;
  ends_.push_back(text_.size());
  text_.push_back('\n');
  needsEscape_ = needsEscape_ || needsEscape(line);
  if (times > 1) repeats_.emplace_back(ends_.size() - 1, times - 1);
  if (turns_ && text_.size() >= ZQLogTurns::kHeldBytes) {
    turns_->waitForTurn(turnIndex_);
    writeOut();
  }
}

template <typename Write>
void ZQLogBatch::forEachLine(Write write) const {
  size_t start = 0;
  auto repeat = repeats_.begin();
  for (size_t i = 0; i < ends_.size(); ++i) {
    uint64_t times = 1;
    if (repeat != repeats_.end() && repeat->first == i) times += (repeat++)->second;
    write(std::string_view(text_.data() + start, ends_[i] - start), times);
    start = ends_[i] + 1;
  }
}

void ZQLog::writeLocked(const ZQLogBatch& batch) {
  LogState& s = state();
  if (!capture_ && !s.stream) return;
  if (!capture_ && s.style == Style::Bare && !batch.needsEscape_) {
    // The lines are already as bare output writes them: a large batch of
    // lines that each came once goes straight out rather than through the buffer.
    if (batch.repeats_.empty() && batch.text_.size() >= kFlushThreshold) {
      flushLocked(s);
      std::fwrite(batch.text_.data(), 1, batch.text_.size(), s.stream);
      std::fflush(s.stream);
      return;
    }
    batch.forEachLine([&s](std::string_view line, uint64_t times) { appendBareLines(s, line, times); });
    return;
  }
  batch.forEachLine([&batch](std::string_view line, uint64_t times) { writeLocked(line, times, batch.needsEscape_); });
}

void ZQLogBatch::commit() {
  if (ends_.empty()) return;
  if (!collecting_) {
    writeOut();
    return;
  }
  // Committed inside another batch: the lines join that one.
  forEachLine([](std::string_view line, uint64_t times) { collecting_->add(line, times); });
  clear();
}

void ZQLogBatch::writeOut() {
  if (ends_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(logMutex());
    ZQLog::writeLocked(*this);
  }
  clear();
}

void ZQLogBatch::clear() {
  text_.clear();
  ends_.clear();
  repeats_.clear();
  needsEscape_ = false;
}
