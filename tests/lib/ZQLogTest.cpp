#include "platform/ZQLog.h"

#include <barrier>
#include <cstdio>
#include <regex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/ZQParallel.h"

TEST(ZQLog, CaptureCollectsLinesInOrder) {
  ZQLogCapture capture;
  ZQLog::write("one");
  ZQLog::write("two");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"one", "two"}));
}

// Two threads with a capture each, both alive while both log: each capture
// holds its own thread's lines and no other's.
TEST(ZQLog, CaptureHoldsOnlyItsOwnThreadsLines) {
  constexpr int kLines = 1000;
  std::barrier bothCapturing(2);
  std::vector<std::string> seen[2];
  auto logAs = [&](int thread) {
    ZQLogCapture capture;
    bothCapturing.arrive_and_wait();
    for (int i = 0; i < kLines; ++i) ZQLog::write(std::to_string(thread));
    bothCapturing.arrive_and_wait();
    seen[thread] = capture.lines();
  };
  std::thread other(logAs, 1);
  logAs(0);
  other.join();
  for (int thread : {0, 1}) {
    SCOPED_TRACE(thread);
    EXPECT_EQ(seen[thread], std::vector<std::string>(kLines, std::to_string(thread)));
  }
}

// Every line gets its own stamp, runs written with a count and runs that
// ranges collected too (several buffers' worth, escapes included).
TEST(ZQLog, StampedLinesHaveDateTimeAndProcess) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  ZQLog::setOutput(stream, ZQLog::Style::Stamped);
  ZQLog::write("hello");
  ZQLog::write("again\x1b", 5000);
  ZQParallel::run(2, [](size_t) {
    for (int i = 0; i < 3000; ++i) ZQLog::write("batched");
    ZQLog::write("ranged\x1b");
  });
  ZQLog::flush();
  ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
  std::fclose(stream);
  const std::string text(data, size);
  std::free(data);
  const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \S+\[\d+\] (.*))");
  std::vector<std::string> messages;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::smatch match;
    const std::string line = text.substr(start, end - start);
    ASSERT_TRUE(std::regex_match(line, match, stamped)) << line;
    messages.push_back(match[1]);
  }
  EXPECT_EQ(start, text.size());
  std::vector<std::string> expected{"hello"};
  expected.insert(expected.end(), 5000, "again\\x1b");
  for (int range = 0; range < 2; ++range) {
    expected.insert(expected.end(), 3000, "batched");
    expected.push_back("ranged\\x1b");
  }
  EXPECT_TRUE(messages == expected);
}

TEST(ZQLog, ControlCharactersAreEscaped) {
  EXPECT_EQ(ZQLog::escapeControls("a\x1b[2Jb\tc"), "a\\x1b[2Jb\tc");
  EXPECT_EQ(ZQLog::escapeControls("\xc2\x9b" "x \xc3\xa9"), "\\x9bx \xc3\xa9");
  EXPECT_EQ(ZQLog::escapeControls("plain"), "plain");
}

// Lines still in the buffer when the program ends are written by the flush
// at exit, after every other static object may be gone.
TEST(ZQLog, BufferedLinesSurviveExit) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    ZQLog::setOutput(stderr, ZQLog::Style::Bare);
    ZQLog::write("last words");
    std::exit(0);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(text, "last words\n");
}

namespace {

// What one range logs: runs of the same line, long enough to fill the
// output buffer several times, written line by line and with a count,
// between lines that come once, and a nested split whose lines continue a
// run of the range's own.
void logRange(size_t range) {
  for (int i = 0; i < 7000; ++i) ZQLog::write("same line");
  ZQLog::write("same line", 20000);
  ZQLog::write("never", 0);
  ZQLog::write("range " + std::to_string(range));
  ZQLog::write("counted", 3);
  ZQLog::write("twice");
  ZQLog::write("twice");
  ZQLog::write("inner");
  ZQParallel::run(2, [](size_t inner) {
    for (int i = 0; i < 3; ++i) ZQLog::write("inner");
    ZQLog::write("inner end " + std::to_string(inner));
  });
  ZQLog::write("inner end 1");
  ZQLog::write("same line");
}

}  // namespace

// Lines logged in ranges side by side, and then on the caller's thread,
// come out as one pass would write them, repeats and all, in the bare form
// and to a capture.
TEST(ZQLog, RangesWriteEveryLineInOrder) {
  constexpr size_t kRanges = 4;
  std::vector<std::string> expected;
  {
    ThreadLimitScope limit(1);
    ZQLogCapture onePass;
    for (size_t range = 0; range <= kRanges; ++range) logRange(range);
    expected = onePass.lines();
  }
  ThreadLimitScope limit(kRanges);
  {
    ZQLogCapture capture;
    ZQParallel::run(kRanges, logRange);
    logRange(kRanges);
    EXPECT_EQ(capture.lines(), expected);
  }
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  ZQLog::setOutput(stream, ZQLog::Style::Bare);
  ZQParallel::run(kRanges, logRange);
  logRange(kRanges);
  ZQLog::flush();
  ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
  std::fclose(stream);
  const std::string text(data, size);
  std::free(data);
  std::string expectedText;
  for (const std::string& line : expected) expectedText += line + "\n";
  EXPECT_EQ(text.size(), expectedText.size());
  EXPECT_TRUE(text == expectedText);
}
