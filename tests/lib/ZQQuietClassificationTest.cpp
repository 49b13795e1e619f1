// With the log going nowhere, bytes that are all plain ASCII are classified
// by a look at blocks of them instead of by counting every byte value. The
// flags must be those the counting gives, for bytes that are plain and for
// bytes that are not by one byte anywhere: inside a block, in the tail
// after the last block, in a later range.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ZQGedcomFile.h"
#include "platform/ZQLog.h"
#include "TestSupport.h"

namespace {

struct Flags {
  bool ascii = false, ansel = false, utf8 = false;
  bool operator==(const Flags&) const = default;
};

Flags classified(const std::string& bytes) {
  Flags flags;
  ZQGedcomFile::checkData(bytes, flags.ascii, flags.ansel, flags.utf8);
  return flags;
}

// `size` bytes of GEDCOM-like ASCII lines with `odd` put at `at`.
std::string linesWith(size_t size, size_t at, std::string_view odd) {
  std::string bytes;
  while (bytes.size() < size) bytes += "1 NAME John /Smith/\r\n2 NOTE a\v";
  bytes.resize(size);
  bytes.replace(at, odd.size(), odd);
  return bytes;
}

}  // namespace

TEST(ZQQuietClassification, FlagsAsTheCountsGiveThem) {
  const ThreadLimitScope limit(4);
  const size_t kLarge = size_t{5} << 20;  // cut into ranges
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"short and plain", "0 HEAD\n"},
      {"plain, with VT, CR and LF", linesWith(1000, 0, "0")},
      {"a tab in a block", linesWith(1000, 17, "\t")},
      {"a tab in the tail", linesWith(1000, 999, "\t")},
      {"a zero byte", linesWith(1000, 40, std::string(1, '\0'))},
      {"DEL", linesWith(1000, 300, "\x7F")},
      {"a byte from 0x80 up", linesWith(1000, 64, "\x80")},
      {"UTF-8", linesWith(1000, 500, "\xC3\xA9")},
      {"large and plain", linesWith(kLarge, 0, "0")},
      {"large with a tab in its last range", linesWith(kLarge, kLarge - 100, "\t")},
      {"large with a form feed in its first block", linesWith(kLarge, 3, "\f")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flags counted;
    {
      const ZQLogCapture log;  // the log goes somewhere: every byte is counted
      counted = classified(c.bytes);
    }
    ZQLog::setOutput(nullptr, ZQLog::Style::Bare);
    ASSERT_FALSE(ZQLog::enabled());
    const Flags quiet = classified(c.bytes);
    ZQLog::setOutput(stderr, ZQLog::Style::Bare);
    EXPECT_EQ(quiet, counted);
  }
}
