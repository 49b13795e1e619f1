// UTF-8 decoded in ranges straight into places counted beforehand gives
// what one pass gives: for well-formed text with sequences of every length,
// and for ill-formed bytes, whose units differ from the count and send the
// decoding the other way.

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ZQGedcomFile.h"
#include "platform/ZQLog.h"

namespace {

std::string utf8Bytes(size_t size, const std::vector<std::string>& pieces, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes = "0 HEAD\n1 CHAR UTF-8\n";
  while (bytes.size() < size) bytes += pieces[random() % pieces.size()];
  return bytes;
}

struct Decoded {
  ZQOptText text;
  std::string log;
};

Decoded decodeWithThreads(const std::string& bytes, size_t threads) {
  ThreadLimitScope limit(threads);
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  ZQLog::setOutput(stream, ZQLog::Style::Bare);
  Decoded decoded{ZQGedcomFile::decodeData(bytes, nullptr), {}};
  ZQLog::setOutput(stderr, ZQLog::Style::Stamped);
  std::fclose(stream);
  decoded.log.assign(data, size);
  std::free(data);
  return decoded;
}

}  // namespace

TEST(ZQUtf8Ranges, DecodeAsOnePass) {
  const std::vector<std::string> wellFormed = {"a", "e ", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                               "\xF4\x8F\xBF\xBF", "Jos\xC3\xA9 "};
  std::vector<std::string> illFormed = wellFormed;
  // Overlong, surrogate, beyond U+10FFFF, a lone continuation byte, a cut sequence.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xE2\x82 "}) illFormed.push_back(bad);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"well-formed", utf8Bytes(5 << 20, wellFormed, 1)},
      {"ill-formed now and then", utf8Bytes(5 << 20, illFormed, 2)},
  };
  // The byte dump is left out: it would log a line for most bytes here.
  DeliverableScope powerPC(ZQDeliverableKind::PowerPC);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded onePass = decodeWithThreads(c.bytes, 1);
    const Decoded ranges = decodeWithThreads(c.bytes, 8);
    ASSERT_TRUE(onePass.text);
    EXPECT_TRUE(ranges.text == onePass.text);
    EXPECT_EQ(ranges.log, onePass.log);
  }
}
