// The log's output as it reaches a stream: every line, in order, whether it
// went out copied, lent from a step's batch or from a block of copies, to a
// stream with a file descriptor (gather writes) or without one.

#include "platform/ZQLogOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/ZQLog.h"
#include "platform/ZQLogTurns.h"
#include "platform/ZQParallel.h"

namespace {

const std::string kLongLine(300 << 10, 'x');  // longer than the output's buffer

// What one range logs: the shapes a load logs (a line per byte, alternating
// runs of two lines as UTF-16 bytes give, runs of every length, among them
// runs longer than a block of copies and lines longer than the buffer), and
// three lines taking turns, so that blocks of copies are replaced while
// pieces still point into them.
void logShapes(size_t range) {
  for (int i = 0; i < 3000; ++i) ZQLog::writePlain("char with value 233(e9) on line " + std::to_string(i / 3));
  for (int i = 0; i < 600; ++i) {
    ZQLog::writePlain("bad UTF-8 type two: 0", 1 + i % 97);
    ZQLog::writePlain("bad UTF-8 type one: 0");
  }
  for (uint64_t times : {2, 4, 5, 23, 24, 100, 5000, 20000}) ZQLog::writePlain("run " + std::to_string(times), times);
  for (int i = 0; i < 100; ++i) ZQLog::writePlain(std::string(1 + i % 3, static_cast<char>('a' + i % 3)), 40 + i);
  ZQLog::write(kLongLine);
  ZQLog::write(kLongLine + "y", 3);
  ZQLog::write("escaped \x1b" + std::to_string(range), 30);
  ZQLog::write("range " + std::to_string(range));
}

std::vector<std::string> expectedLines(size_t ranges) {
  ThreadLimitScope limit(1);
  ZQLogCapture capture;
  for (size_t range = 0; range <= ranges; ++range) logShapes(range);
  std::vector<std::string> lines = capture.lines();
  for (std::string& line : lines) line = ZQLog::escapeControls(line);
  return lines;
}

// What the shapes write through the log to `stream` in ranges side by side,
// then from the caller's thread.
void logShapesTo(std::FILE* stream, ZQLog::Style style, size_t ranges) {
  ThreadLimitScope limit(ranges);
  ZQLog::setOutput(stream, style);
  ZQParallel::run(ranges, logShapes);
  logShapes(ranges);
  ZQLog::flush();
  ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the output ends in the middle of a line";
  return lines;
}

// The length of the stamp "2026-12-20 23:59:59.123 name[4242] " that
// starts the line, or 0 when it does not start with one.
size_t stampLength(const std::string& line) {
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd.ddd ";
  if (line.size() < kShape.size()) return 0;
  for (size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != kShape[i]) return 0;
  const size_t close = line.find("] ", kShape.size());
  const size_t open = line.rfind('[', close);
  if (close == std::string::npos || open == std::string::npos || open <= kShape.size() || open + 1 == close) return 0;
  for (size_t i = open + 1; i < close; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
  return close + 2;
}

// The messages of stamped lines, each checked for its stamp.
std::vector<std::string> messagesOf(const std::vector<std::string>& lines) {
  std::vector<std::string> messages;
  for (const std::string& line : lines) {
    const size_t stamp = stampLength(line);
    if (stamp == 0) {
      ADD_FAILURE() << "no stamp: " << line.substr(0, 80);
      return messages;
    }
    messages.push_back(line.substr(stamp));
  }
  return messages;
}

std::string readAll(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  char buffer[1 << 16];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) text.append(buffer, got);
  return text;
}

}  // namespace

// Every line comes out once, in order, bare and stamped, to a file (the
// gather writes to its descriptor) and to a memory stream (fwrite).
TEST(ZQLogOutput, WritesEveryLineInOrder) {
  constexpr size_t kRanges = 4;
  const std::vector<std::string> expected = expectedLines(kRanges);
  for (const bool stamped : {false, true}) {
    for (const bool descriptor : {true, false}) {
      SCOPED_TRACE(std::string(stamped ? "stamped" : "bare") + (descriptor ? ", to a file" : ", to memory"));
      const ZQLog::Style style = stamped ? ZQLog::Style::Stamped : ZQLog::Style::Bare;
      std::string text;
      if (descriptor) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        logShapesTo(file, style, kRanges);
        text = readAll(file);
        std::fclose(file);
      } else {
        char* data = nullptr;
        size_t size = 0;
        std::FILE* memory = open_memstream(&data, &size);
        logShapesTo(memory, style, kRanges);
        std::fclose(memory);
        text.assign(data, size);
        std::free(data);
      }
      const std::vector<std::string> lines = splitLines(text);
      EXPECT_EQ(lines.size(), expected.size());
      EXPECT_TRUE((stamped ? messagesOf(lines) : lines) == expected);
    }
  }
}

// A descriptor left non-blocking, behind a reader slower than the log:
// the output waits for room instead of losing lines.
TEST(ZQLogOutput, WaitsForANonBlockingPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
  std::FILE* writer = fdopen(ends[1], "w");
  ASSERT_NE(writer, nullptr);
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the pipe fills first
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(got));
  });
  constexpr uint64_t kCopies = 100000;
  ZQLog::setOutput(writer, ZQLog::Style::Bare);
  ZQParallel::run(2, [](size_t range) {
    ZQLog::writePlain("range " + std::to_string(range), kCopies);
    for (int i = 0; i < 10000; ++i) ZQLog::writePlain("line " + std::to_string(i));
  });
  ZQLog::flush();
  ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
  std::fclose(writer);
  reader.join();
  close(ends[0]);
  std::string expected;
  for (int range = 0; range < 2; ++range) {
    for (uint64_t i = 0; i < kCopies; ++i) expected += "range " + std::to_string(range) + "\n";
    for (int i = 0; i < 10000; ++i) expected += "line " + std::to_string(i) + "\n";
  }
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
}

// Ranges that log more than a batch may hold wait for their turn, within
// the usual bound and within a larger allowance, and every line still
// comes out in the order of one pass.
TEST(ZQLogOutput, RangesBeyondWhatTheyMayHoldKeepTheOrder) {
  constexpr size_t kRanges = 3;
  constexpr int kLines = 200000;  // some 6 MB held by each range
  auto logMany = [](size_t range) {
    for (int i = 0; i < kLines; ++i) ZQLog::writePlain("range " + std::to_string(range) + " line " + std::to_string(i));
  };
  std::string expected;
  for (size_t range = 0; range < kRanges; ++range)
    for (int i = 0; i < kLines; ++i) expected += "range " + std::to_string(range) + " line " + std::to_string(i) + "\n";
  for (const size_t allowance : {size_t{0}, size_t{64} << 20}) {
    SCOPED_TRACE(allowance);
    const ZQLogTurns::Allowance allowed(allowance);
    ThreadLimitScope limit(kRanges);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ZQLog::setOutput(file, ZQLog::Style::Bare);
    ZQParallel::run(kRanges, logMany);
    ZQLog::flush();
    ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
    const std::string text = readAll(file);
    std::fclose(file);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
  }
}
