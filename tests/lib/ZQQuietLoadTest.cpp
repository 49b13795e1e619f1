// A load whose log goes nowhere (`--quiet`) builds no log lines, but must
// find and count exactly what a logged load finds; a capture taken while the
// log goes nowhere still gets every line. The files are large enough to be
// cut into ranges and have bad bytes and bad lines throughout.

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"
#include "TestSupport.h"

namespace {

// Persons with accents, a byte that is no UTF-8 at all (0xFF), a cut-off
// sequence (0xC3 before a space), a line that is no GEDCOM line, an illegal
// level and a broken link.
std::string badUtf8File(size_t minimumSize) {
  std::string bytes = "0 HEAD\n1 CHAR UTF-8\n";
  for (int n = 0; bytes.size() < minimumSize; ++n)
    bytes += fmt::format(
        "0 @I{0}@ INDI\n1 NAME Zo\xC3\xAB /Bront\xC3\xAB/\n1 NOTE bad \xFF byte\n1 NOTE cut \xC3 off\n"
        "not a line\n3 DATE 1900\n1 FAMC @F{0}@\n",
        n);
  return bytes + "0 TRLR\n";
}

// UTF-16LE with its byte order mark: a zero byte at every other place.
std::string utf16File(size_t minimumSize) {
  const std::string text = badUtf8File(minimumSize / 2);
  std::string bytes = "\xFF\xFE";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) continue;  // the 7-bit characters only: each is one unit
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

struct Load {
  std::string output;  // what the log wrote
  std::vector<std::string> captured;
  ZQOptText text;
  int32_t errors = 0;
  size_t records = 0;
  std::vector<std::string> problems;
  std::string decoding;
};

// Loads the bytes with the log going to a stream of memory, or nowhere
// when `logged` is false, under a capture when `captured`.
Load load(const std::string& bytes, bool logged, bool captured) {
  Load result;
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  ZQLog::setOutput(logged ? stream : nullptr, ZQLog::Style::Bare);
  {
    std::optional<ZQLogCapture> capture;
    if (captured) capture.emplace();
    ZQGedcomErrors errors;
    result.text = ZQGedcomFile::decodeData(bytes, &errors);
    ZQGedcomRecordSet set(result.text ? std::optional<ZQTextView>(*result.text) : std::nullopt, &errors);
    result.errors = errors.count();
    result.records = set.records() ? set.records()->size() : 0;
    for (const ZQProblem& p : errors.problems().problems())
      result.problems.push_back(fmt::format("{} {} {} {} {}", problemSeverityName(p.severity), p.kind, p.line,
                                            p.key, p.message));
    result.decoding = errors.problems().decoding();
    if (capture) result.captured = capture->lines();
  }
  ZQLog::setOutput(stderr, ZQLog::Style::Bare);
  std::fclose(stream);
  result.output.assign(data, size);
  std::free(data);
  return result;
}

struct Case {
  const char* name;
  std::string bytes;
};

std::vector<Case> cases() {
  return {{"UTF-8 with bad bytes", badUtf8File(3 << 20)}, {"UTF-16LE", utf16File(3 << 20)}};
}

}  // namespace

TEST(ZQQuietLoad, FindsAndCountsWhatALoggedLoadFinds) {
  ThreadLimitScope limit(4);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Load logged = load(c.bytes, true, false);
    const Load quiet = load(c.bytes, false, false);
    ASSERT_TRUE(logged.text);
    EXPECT_GT(logged.output.size(), size_t{1} << 16);  // the log had much to say
    EXPECT_TRUE(quiet.output.empty());
    EXPECT_TRUE(quiet.text == logged.text);
    EXPECT_EQ(quiet.errors, logged.errors);
    EXPECT_GT(logged.errors, 1000);
    EXPECT_EQ(quiet.records, logged.records);
    EXPECT_FALSE(logged.problems.empty());
    EXPECT_TRUE(quiet.problems == logged.problems);
    EXPECT_EQ(quiet.decoding, logged.decoding);
  }
}

// The lines a capture takes, on one thread or from ranges side by side,
// are those the output gets, whether the output is there or nowhere.
TEST(ZQQuietLoad, ACaptureGetsEveryLineWhereverTheLogGoes) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Load logged = [&c] {
      ThreadLimitScope limit(4);
      return load(c.bytes, true, false);
    }();
    for (const size_t threads : {size_t{1}, size_t{4}}) {
      SCOPED_TRACE(threads);
      ThreadLimitScope threadLimit(threads);
      for (const bool output : {true, false}) {
        SCOPED_TRACE(output ? "output there" : "output nowhere");
        const Load captured = load(c.bytes, output, true);
        EXPECT_TRUE(captured.output.empty());
        std::string lines;
        // A capture takes the lines unescaped (the byte dump shows control bytes).
        for (const std::string& line : captured.captured) lines += ZQLog::escapeControls(line) + '\n';
        EXPECT_TRUE(lines == logged.output);
        EXPECT_EQ(captured.errors, logged.errors);
      }
    }
  }
}

// A line written while the log goes nowhere is neither kept nor written
// later, when the log has an output again.
TEST(ZQQuietLoad, LinesWrittenToNowhereAreGone) {
  ThreadLimitScope limit(4);
  ZQLog::setOutput(nullptr, ZQLog::Style::Bare);
  EXPECT_FALSE(ZQLog::enabled());
  ZQLog::write("lost");
  ZQLog::write("lost too", 1000);
  ZQParallel::run(4, [](size_t) {
    EXPECT_FALSE(ZQLog::enabled());
    for (int i = 0; i < 100; ++i) ZQLog::write("lost in a range");
  });
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  ZQLog::setOutput(stream, ZQLog::Style::Bare);
  EXPECT_TRUE(ZQLog::enabled());
  ZQLog::write("kept");
  ZQLog::flush();
  ZQLog::setOutput(stderr, ZQLog::Style::Bare);
  std::fclose(stream);
  EXPECT_EQ(std::string(data, size), "kept\n");
  std::free(data);
}
