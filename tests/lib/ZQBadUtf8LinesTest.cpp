// The classification's bad-UTF-8 lines and counters against a plain
// byte-by-byte reading, on bytes made so that the blocks the fast path
// skips whole (printable ASCII, line ends and zero bytes, as in UTF-16
// text) meet every kind of byte at every place in a block.

#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ZQAnsel.h"
#include "ZQGedcomFile.h"
#include "platform/ZQLog.h"

namespace {

struct Reading {
  std::vector<std::string> lines;  // the bad-UTF-8 lines, then the counters
};

// What one pass over the bytes, one at a time, logs.
Reading readByteByByte(const std::string& bytes) {
  Reading reading;
  int64_t zeros = 0, goodAscii = 0, goodAnsel = 0, badUtf8 = 0;
  int expected = 0;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    zeros += b == 0;
    goodAscii += ZQAnsel::validAsciiCharacter(b);
    goodAnsel += ZQAnsel::validAsciiCharacter(b) || ZQAnsel::validAnselCharacter(b);
    const char* bad = nullptr;
    if (expected > 0) {
      if ((b & 0xC0) == 0x80) {
        --expected;
      } else {
        bad = "one";
        expected = 0;
      }
    } else if (ZQAnsel::validAsciiCharacter(b)) {
    } else if (b >= 0xC0 && b <= 0xDF) {
      expected = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      expected = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      expected = 3;
    } else {
      bad = "two";
    }
    if (bad) {
      ++badUtf8;
      reading.lines.push_back(std::string("bad UTF-8 type ") + bad + ": " + std::to_string(b));
    }
  }
  const auto total = static_cast<int64_t>(bytes.size());
  reading.lines.push_back("total:" + std::to_string(total) + "  zeros:" + std::to_string(zeros) +
                          "  goodAscii:" + std::to_string(goodAscii) + "  badAscii:" +
                          std::to_string(total - goodAscii) + "  goodAnsel:" + std::to_string(goodAnsel) +
                          "  badAnsel:" + std::to_string(total - goodAnsel) + "  goodUtf8:" +
                          std::to_string(total - badUtf8) + "  badUtf8:" + std::to_string(badUtf8));
  return reading;
}

Reading readAsTheLoadDoes(const std::string& bytes) {
  ZQLogCapture log;
  bool ascii, ansel, utf8;
  ZQGedcomFile::checkData(bytes, ascii, ansel, utf8);
  Reading reading;
  for (const std::string& line : log.lines())
    if (line.rfind("bad UTF-8", 0) == 0 || line.rfind("total:", 0) == 0) reading.lines.push_back(line);
  return reading;
}

// Text in UTF-16 (a character, then a zero byte) broken now and then by a
// byte of another kind, mostly ones just outside the fast path's classes.
std::string utf16LikeBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  const std::string others = std::string("\t\x1F\x7F\x0C\x01\x80\xBF\xC3\xE2\xF0\xF5\xFF", 12);
  std::string bytes;
  while (bytes.size() < size) {
    const uint32_t pick = random() % 100;
    if (pick < 3) {
      bytes += others[random() % others.size()];
    } else if (pick < 5) {
      bytes += "\xC3\xA9";  // a whole UTF-8 sequence
    } else {
      bytes += static_cast<char>(pick < 8 ? '\n' : pick < 10 ? '\r' : pick < 11 ? '\v' : ' ' + pick % 95);
      bytes += '\0';
    }
  }
  return bytes;
}

}  // namespace

TEST(ZQBadUtf8Lines, SameAsAByteByByteReading) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-16 text alone", std::string("0\0 \0H\0E\0A\0D\0\r\0\n\0", 16) + std::string(40, 'a') + std::string(17, '\0')},
      {"each other byte at each place of a block", utf16LikeBytes(20000, 1)},
      {"ranges side by side", utf16LikeBytes(3 << 20, 2)},
      {"a sequence open across a block's end", std::string(15, 'a') + "\xE2\x82" + std::string(16, '\0') + "\xAC"},
  };
  ThreadLimitScope limit(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading expected = readByteByByte(c.bytes);
    const Reading got = readAsTheLoadDoes(c.bytes);
    EXPECT_EQ(got.lines.size(), expected.lines.size());
    EXPECT_TRUE(got.lines == expected.lines);
  }
}
