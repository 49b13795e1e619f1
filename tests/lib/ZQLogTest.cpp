#include "platform/ZQLog.h"

#include <cstdio>
#include <regex>

#include "TestSupport.h"

TEST(ZQLog, CaptureCollectsLinesInOrder) {
  ZQLogCapture capture;
  ZQLog::write("one");
  ZQLog::write("two");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"one", "two"}));
}

TEST(ZQLog, StampedLineHasDateTimeAndProcess) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  ZQLog::setOutput(stream, ZQLog::Style::Stamped);
  ZQLog::write("hello");
  ZQLog::flush();
  ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
  std::fclose(stream);
  const std::string text(data, size);
  std::free(data);
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \S+\[\d+\] hello\n)")))
      << text;
}

TEST(ZQLog, ControlCharactersAreEscaped) {
  EXPECT_EQ(ZQLog::escapeControls("a\x1b[2Jb\tc"), "a\\x1b[2Jb\tc");
  EXPECT_EQ(ZQLog::escapeControls("\xc2\x9b" "x \xc3\xa9"), "\\x9bx \xc3\xa9");
  EXPECT_EQ(ZQLog::escapeControls("plain"), "plain");
}
