// Files that strangers wrote: broken, hostile or not GEDCOM at all. Each
// must load to a clear result (what the table shows, what is reported)
// without a crash, a hang or unbounded memory.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"

namespace {

namespace fs = std::filesystem;

// Sends the log to /dev/null for the duration: some cases write a million
// lines, and only their count matters here.
class DiscardedLog {
 public:
  DiscardedLog() : sink_(std::fopen("/dev/null", "w")) { ZQLog::setOutput(sink_, ZQLog::Style::Bare); }
  ~DiscardedLog() {
    ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
    std::fclose(sink_);
  }

 private:
  std::FILE* sink_;
};

std::string repeat(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string nestedMillionLevels() {
  std::string out = "0 @I1@ INDI\n1 NAME A /B/\n";
  for (int level = 1; level < 1'000'000; ++level) out += std::to_string(level) + " NOTE\n";
  return out;
}

std::string millionRecordsOneKey() { return repeat("0 @I1@ INDI\n1 NAME A /B/\n", 1'000'000); }

std::string familyOfManyChildren() {
  std::string out = "0 @F1@ FAM\n";
  for (int i = 1; i <= 100'000; ++i) out += "1 CHIL @C" + std::to_string(i) + "@\n";
  for (int i = 1; i <= 100'000; ++i) out += "0 @C" + std::to_string(i) + "@ INDI\n1 NAME C /D/\n1 FAMC @F1@\n";
  return out;
}

std::string personOfManyNames() {
  std::string out = "0 @I1@ INDI\n";
  for (int i = 0; i < 100'000; ++i) out += "1 NAME Given" + std::to_string(i) + " /Surname" + std::to_string(i % 7) + "/\n";
  return out;
}

// UTF-16LE bytes with a byte-order mark; the text may hold unpaired surrogates.
std::string utf16le(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

template <size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// A few bytes of a PNG image and of an ELF executable.
const char kImage[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde\0\0\0\x0cIDATx\x9c"
                      "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84\0\0\0\0IEND\xae" "B`\x82";

struct Case {
  const char* name;
  std::function<std::string()> content;
  bool opens;         // a record set was built
  int32_t persons;    // rows the person table shows
  int32_t minErrors;  // reports at least
  int32_t maxErrors;  // reports at most
};

const Case kCases[] = {
    {"empty file", [] { return std::string(); }, true, 0, 0, 0},
    {"binary image", [] { return std::string(kImage, sizeof kImage - 1); }, true, 0, 0, 100},
    {"one 50 MB line", [] { return "0 HEAD\n1 NOTE " + std::string(50u << 20, 'x') + "\n0 TRLR\n"; }, true, 0, 0, 0},
    {"nested 1,000,000 levels", nestedMillionLevels, true, 1, 0, 0},
    {"1,000,000 records with one key", millionRecordsOneKey, true, 1, 999'999, 999'999},
    {"family with 100,000 children", familyOfManyChildren, true, 100'000, 0, 0},
    {"person with 100,000 names", personOfManyNames, true, 1, 0, 0},
    // The odd byte decodes to U+FFFD on a line of its own: one line-syntax report.
    {"UTF-16 of odd length", [] { return utf16le(u"0 @I1@ INDI\n1 NAME A /B/\n") + "X"; }, true, 1, 1, 1},
    {"UTF-16 with unpaired surrogates", [] { return utf16le(u"0 @I1@ INDI\n1 NAME \xD800 /\xDC00\xDC00/\n"); }, true, 1, 0, 0},
    {"UTF-16 byte-order mark only", [] { return bytes("\xFF\xFE"); }, true, 0, 0, 0},
    {"UTF-8 cut inside a character", [] { return bytes("0 @I1@ INDI\n1 NAME Jos\xC3\xA9 /Garc\xC3"); }, true, 1, 0, 0},
    {"NUL byte inside a line", [] { return bytes("0 @I1@ INDI\n1 NAME A\0B /C/\n0 TRLR\n"); }, true, 1, 0, 0},
    {"10,000 ANSEL diacritics in a row",
     [] { return "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME " + repeat("\xE2", 10'000) + "e /X/\n0 TRLR\n"; }, true, 1, 0, 0},
};

}  // namespace

TEST(ZQHostileInput, EveryFileLoadsToAClearResult) {
  const TempDir dir("fernlow-hostile");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir.path() / "input.ged";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      const std::string bytes = c.content();
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    DiscardedLog quiet;
    ZQGedcomFile file(path.string());
    ASSERT_EQ(file.recordSet() != nullptr, c.opens);
    if (file.recordSet()) {
      EXPECT_EQ(file.recordSet()->numIndis(), c.persons);
    }
    EXPECT_GE(file.errors()->count(), c.minErrors);
    EXPECT_LE(file.errors()->count(), c.maxErrors);
  }
}

TEST(ZQHostileInput, WhatCannotBeReadIsOneReport) {
  const TempDir folder("fernlow-unreadable");
  const fs::path& dir = folder.path();
  const fs::path locked = dir / "locked.ged";
  std::ofstream(locked) << "0 HEAD\n0 TRLR\n";
  fs::permissions(locked, fs::perms::none);
  const bool lockedIsReadable = ::access(locked.c_str(), R_OK) == 0;  // root reads anything

  struct Unreadable {
    const char* name;
    fs::path path;
  };
  const Unreadable cases[] = {
      {"a directory", dir},
      {"a path that does not exist", dir / "missing.ged"},
      {"a file without read permission", locked},
      {"a device that never ends", "/dev/zero"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.path == locked && lockedIsReadable) continue;
    ZQLogCapture log;
    ZQGedcomFile file(c.path.string());
    EXPECT_EQ(file.recordSet(), nullptr);
    EXPECT_FALSE(file.path().has_value());
    EXPECT_EQ(file.errors()->count(), 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"just added error cantReadSource at line 0"}));
  }
  fs::permissions(locked, fs::perms::owner_all);
}
