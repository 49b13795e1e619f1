#include "ZQGedcomFile.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <fmt/format.h>

#include "ZQAnsel.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecord.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQFileReader.h"
#include "platform/ZQLog.h"
#include "platform/ZQLogTurns.h"
#include "platform/ZQMemory.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"

namespace {

// ---- classification ------------------------------------------------------

enum : uint8_t { kAsciiByte = 1, kAnselByte = 2 };

constexpr std::array<uint8_t, 256> kByteClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (uint16_t b = 0; b < 256; ++b) {
    if (ZQAnsel::validAsciiCharacter(b)) classes[b] |= kAsciiByte;
    if (ZQAnsel::validAnselCharacter(b)) classes[b] |= kAnselByte;
  }
  return classes;
}();

struct Classification {
  bool ascii = false;
  bool ansel = false;
  bool utf8 = false;
  int64_t total = 0;
  int64_t zeros = 0;
  int64_t goodAscii = 0;
  int64_t badAscii = 0;
  int64_t goodAnsel = 0;
  int64_t badAnsel = 0;
  int64_t goodUtf8 = 0;
  int64_t badUtf8 = 0;
  int64_t highBytes = 0;  // bytes from 0x80 up: the data is 7-bit when there are none
};

// One log line built in place: the byte-by-byte lines of the classification
// and the dump run to millions on large files, so they avoid formatting.
// Its pieces are fixed texts and numbers, never a control character.
class LogLine {
 public:
  // Leaves the buffer as it is: clearing 80 bytes for every line would cost
  // more than writing the line.
  LogLine() {}

  LogLine& text(std::string_view piece) {
    const size_t n = std::min(piece.size(), sizeof line_ - length_);
    std::memcpy(line_ + length_, piece.data(), n);
    length_ += n;
    return *this;
  }
  // A base known when compiling divides by a multiplication.
  template <unsigned Base = 10>
  LogLine& number(uint64_t value) {
    char digits[24];
    size_t start = sizeof digits;
    do {
      digits[--start] = "0123456789abcdef"[value % Base];
      value /= Base;
    } while (value != 0);
    return text(std::string_view(digits + start, sizeof digits - start));
  }
  std::string_view view() const { return std::string_view(line_, length_); }
  void write(uint64_t times = 1) const { ZQLog::writePlain(view(), times); }

 private:
  char line_[80];
  size_t length_ = 0;
};

// The dump's line for a byte from 0x81 up, "char with value 233(e9) on line
// 12", put together from pieces made once: the start of the line for each
// byte value, and the digits of the line number, made again only when the
// line changes.
class HighByteLines {
 public:
  void setLine(int64_t line) {
    LogLine digits;
    digits.number(static_cast<uint64_t>(line));
    const std::string_view shown = digits.view();
    std::memcpy(digits_, shown.data(), shown.size());
    digitsLength_ = shown.size();
  }
  void write(unsigned char b) const {
    const Start& start = starts()[b];
    char line[sizeof start.text + sizeof digits_];
    std::memcpy(line, start.text, sizeof start.text);
    std::memcpy(line + start.length, digits_, sizeof digits_);
    ZQLog::writePlain(std::string_view(line, start.length + digitsLength_));
  }

 private:
  struct Start {
    char text[32];  // "char with value 255(ff) on line " is the longest
    size_t length;
  };
  static const std::array<Start, 256>& starts() {
    static const std::array<Start, 256> table = [] {
      std::array<Start, 256> made{};
      for (unsigned b = 0; b < 256; ++b) {
        LogLine line;
        line.text("char with value ").number(b).text("(").number<16>(b).text(") on line ");
        std::memcpy(made[b].text, line.view().data(), line.view().size());
        made[b].length = line.view().size();
      }
      return made;
    }();
    return table;
  }

  char digits_[24] = {};
  size_t digitsLength_ = 0;
};

// The classifier's reports of bad bytes come in long runs of one line (a
// UTF-16 file has a zero byte at every other place): a run is written once,
// with its length, when another line ends it.
constexpr std::string_view kBadTypeOne = "bad UTF-8 type one: ";
constexpr std::string_view kBadTypeTwo = "bad UTF-8 type two: ";

void logBadUtf8(std::string_view type, unsigned char b, uint64_t times) {
  if (times > 0) LogLine().text(type).number(b).write(times);
}

// Byte files smaller than this are read in one piece; larger ones in ranges
// side by side, whose counts add up and whose log lines join in order.
constexpr size_t kMinimumByteRange = 1 << 20;

// The log lines a range of the dump or of the classification holds until
// its turn, in bytes for each byte it reads (see ZQLogTurns::Allowance).
// A UTF-8 file with accented names logs a line of some 60 bytes held for
// one byte in twenty; bytes that log more make the range wait.
constexpr size_t kLogHeldPerByte = 3;

// Where ranges of the bytes may start for the UTF-8 classification and
// decoding: after a byte below 0x80 no sequence is open, whatever came
// before.
std::vector<size_t> sequenceStarts(std::string_view data) {
  return ZQParallel::rangeStarts(data.size(), kMinimumByteRange, [data](size_t position) {
    // A cut is never at 0, so there is a byte before it.
    while (position < data.size() && static_cast<unsigned char>(data[position - 1]) >= 0x80) ++position;
    return position;
  });
}

using ByteCounts = std::array<int64_t, 256>;

// How often each byte value occurs, per range of `ranges` equal ones; each
// range counts into four tables in turn, so that a byte value that comes
// again and again (the zero bytes of UTF-16) does not wait on its own last
// count each time.
std::vector<ByteCounts> countBytes(std::string_view data, size_t ranges) {
  return ZQParallel::mapRanges(data.size(), ranges, [data](size_t, size_t begin, size_t end) {
    std::array<std::array<uint32_t, 256>, 4> tables{};  // a range holds less than 4 GB
    size_t i = begin;
    for (; i + 4 <= end; i += 4) {
      ++tables[0][static_cast<unsigned char>(data[i])];
      ++tables[1][static_cast<unsigned char>(data[i + 1])];
      ++tables[2][static_cast<unsigned char>(data[i + 2])];
      ++tables[3][static_cast<unsigned char>(data[i + 3])];
    }
    for (; i < end; ++i) ++tables[0][static_cast<unsigned char>(data[i])];
    ByteCounts counts{};
    for (const auto& table : tables)
      for (size_t b = 0; b < counts.size(); ++b) counts[b] += table[b];
    return counts;
  });
}

ByteCounts sumOf(const std::vector<ByteCounts>& parts) {
  ByteCounts total{};
  for (const ByteCounts& part : parts)
    for (size_t b = 0; b < total.size(); ++b) total[b] += part[b];
  return total;
}

// Moves `at` over the blocks of 16 bytes from it that hold nothing but
// printable ASCII, line ends and zero bytes, and gives the number of zero
// bytes passed. Outside a UTF-8 sequence each of these bytes but the zeros
// is good, and each zero is bad in the same way; the text of a UTF-16 file
// is almost nothing else. Sixteen bytes at a time (SIMD).
uint64_t skipAsciiAndZeroBlocks(std::string_view data, size_t& at) {
  uint64_t zeros = 0;
#if defined(__SSE2__)
  for (; at + 16 <= data.size(); at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data.data() + at));
    // With no byte from 0x80 up the signed compares below see the bytes as they are.
    if (_mm_movemask_epi8(block) != 0) break;
    const __m128i zero = _mm_cmpeq_epi8(block, _mm_setzero_si128());
    const __m128i printable = _mm_andnot_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(0x7F)),
                                               _mm_cmpgt_epi8(block, _mm_set1_epi8(0x1F)));
    const __m128i lineEnd = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\v'))),
        _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(zero, printable), lineEnd)) != 0xFFFF) break;
    // The bits of the 16-bit mask added in place (no popcount instruction in plain x86-64).
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(zero));
    bits -= (bits >> 1) & 0x5555;
    bits = (bits & 0x3333) + ((bits >> 2) & 0x3333);
    bits = (bits + (bits >> 4)) & 0x0F0F;
    zeros += (bits + (bits >> 8)) & 0x1F;
  }
#else
  (void)data;
  (void)at;
#endif
  return zeros;
}

// The bytes of one range that are not well-formed UTF-8, with their log
// lines; every other byte is good UTF-8.
int64_t badUtf8InRange(std::string_view data) {
  int64_t bad = 0;
  // With the log going nowhere only the count is wanted.
  const bool logging = ZQLog::enabled();
  // The run of bad-byte lines being counted (locals: the loop keeps them
  // in registers).
  const std::string_view* runType = &kBadTypeOne;
  unsigned char runByte = 0;
  uint64_t runLength = 0;
  const auto badBytes = [&](const std::string_view& type, unsigned char b, uint64_t count) {
    bad += static_cast<int64_t>(count);
    if (!logging) return;
    if (&type == runType && b == runByte) {
      runLength += count;
      return;
    }
    logBadUtf8(*runType, runByte, runLength);
    runType = &type;
    runByte = b;
    runLength = count;
  };
  int expected = 0;  // UTF-8 continuation bytes still expected
  size_t i = 0;
  // Where the byte-by-byte reading gives way to whole blocks again: a block
  // that holds other bytes is read byte by byte, not tried again at each
  // of its bytes.
  size_t bytewiseUntil = 0;
  while (i < data.size()) {
    // Printable ASCII outside a UTF-8 sequence, nearly every byte of a file,
    // is good in all three: runs of it take a loop of their own, the rest
    // of this one stays out of it.
    if (expected == 0) {
      if (i >= bytewiseUntil) {
        if (const uint64_t zeros = skipAsciiAndZeroBlocks(data, i)) badBytes(kBadTypeTwo, 0, zeros);
        bytewiseUntil = i + 16;
      }
      while (i < data.size() && (kByteClasses[static_cast<unsigned char>(data[i])] & kAsciiByte)) ++i;
      if (i == data.size()) break;
    }
    const auto b = static_cast<unsigned char>(data[i++]);
    if (expected > 0) {
      if ((b & 0xC0) == 0x80) {
        --expected;
      } else {
        badBytes(kBadTypeOne, b, 1);
        expected = 0;
      }
    } else if (b >= 0xC0 && b <= 0xDF) {
      expected = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      expected = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      expected = 3;
    } else {
      badBytes(kBadTypeTwo, b, 1);
    }
  }
  logBadUtf8(*runType, runByte, runLength);
  return bad;
}

ByteCounts dumpBytes(std::string_view data, std::string_view label);

// Whether every byte is printable ASCII or a line end (see
// ZQAnsel::validAsciiCharacter), in ranges side by side.
bool isPlainAscii(std::string_view data) {
  const size_t ranges = ZQParallel::rangeCount(data.size(), kMinimumByteRange);
  const std::vector<uint8_t> plain =
      ZQParallel::mapRanges(data.size(), ranges, [data](size_t, size_t begin, size_t end) -> uint8_t {
        const std::string_view range = data.substr(begin, end - begin);
        size_t at = 0;
        if (skipAsciiAndZeroBlocks(range, at) != 0) return false;
        for (; at < range.size(); ++at)
          if (!(kByteClasses[static_cast<unsigned char>(range[at])] & kAsciiByte)) return false;
        return true;
      });
  return std::all_of(plain.begin(), plain.end(), [](uint8_t rangePlain) { return rangePlain != 0; });
}

Classification classify(std::string_view data) {
  const bool powerPC = ZQDeliverable::isPowerPC();
  // With the log going nowhere the counts serve only to classify, and
  // bytes that are all plain ASCII (most files) are good in all three:
  // a look at blocks of them is enough, where counting took a table
  // lookup for every byte.
  if (!ZQLog::enabled() && isPlainAscii(data)) {
    Classification c;
    c.total = static_cast<int64_t>(data.size());
    c.goodAscii = c.goodAnsel = c.goodUtf8 = c.total;
    c.ascii = c.ansel = c.utf8 = true;
    return c;
  }
  // The ASCII and ANSEL counters follow from how often each byte value
  // occurs, which the byte dump counts already; the UTF-8 counters from
  // the bad bytes, which only a pass that follows the sequences finds.
  const ByteCounts counts =
      powerPC ? sumOf(countBytes(data, ZQParallel::rangeCount(data.size(), kMinimumByteRange)))
              : dumpBytes(data, "analyzeFile");
  Classification c;
  int64_t notPlainAscii = 0;
  for (int b = 0; b < 256; ++b)
    if (!(kByteClasses[b] & kAsciiByte)) notPlainAscii += counts[b];
  // Only bytes that are not printable ASCII can be bad UTF-8.
  if (notPlainAscii > 0) {
    const std::vector<size_t> starts = sequenceStarts(data);
    const ZQLogTurns::Allowance allowance(kLogHeldPerByte * (data.size() / (starts.size() - 1)));
    const std::vector<int64_t> parts = ZQParallel::mapBetween(
        starts, [data](size_t, size_t begin, size_t end) { return badUtf8InRange(data.substr(begin, end - begin)); });
    for (const int64_t bad : parts) c.badUtf8 += bad;
  }

  c.total = static_cast<int64_t>(data.size());
  c.zeros = counts[0];
  c.goodUtf8 = c.total - c.badUtf8;
  for (int b = 0; b < 256; ++b) {
    if (kByteClasses[b] & kAsciiByte) {
      c.goodAscii += counts[b];
      c.goodAnsel += counts[b];
      continue;
    }
    c.badAscii += counts[b];
    (kByteClasses[b] & kAnselByte ? c.goodAnsel : c.badAnsel) += counts[b];
    if (b >= 0x80) c.highBytes += counts[b];
  }
  c.ascii = c.badAscii == 0;
  c.ansel = c.badAnsel == 0;
  c.utf8 = c.badUtf8 == 0;

  if (!powerPC) {
    ZQLog::write(fmt::format(
        "total:{}  zeros:{}  goodAscii:{}  badAscii:{}  goodAnsel:{}  badAnsel:{}  goodUtf8:{}  badUtf8:{}",
        c.total, c.zeros, c.goodAscii, c.badAscii, c.goodAnsel, c.badAnsel, c.goodUtf8, c.badUtf8));
  }
  // Near-UTF-8: a few bytes in a hundred that fit nothing (mostly tabs) do
  // not stop a file from being read as text.
  if (!c.utf8 && (static_cast<double>(c.goodUtf8) + 1) / (static_cast<double>(c.total) + 1) > 0.99) {
    if (!powerPC) ZQLog::write("Performing magic transformation to ASCII");
    c.ascii = true;
  }
  return c;
}

// ---- decodings -------------------------------------------------------------

enum class Charset { Ascii, Utf8, Utf16LE, Utf16BE, Ansel, Windows1252, Ibm437, Macintosh, Latin1 };

// The name ICU knows the character set by, also used in the log.
const char* charsetName(Charset charset) {
  switch (charset) {
    case Charset::Ascii: return "US-ASCII";
    case Charset::Utf8: return "UTF-8";
    case Charset::Utf16LE: return "UTF-16LE";
    case Charset::Utf16BE: return "UTF-16BE";
    case Charset::Ansel: return "ANSEL";
    case Charset::Windows1252: return "windows-1252";
    case Charset::Ibm437: return "ibm-437";
    case Charset::Macintosh: return "macintosh";
    case Charset::Latin1: return "ISO-8859-1";
  }
  return "";
}

// The name a reader knows the character set by.
const char* charsetTitle(Charset charset) {
  switch (charset) {
    case Charset::Windows1252: return "Windows-1252";
    case Charset::Ibm437: return "code page 437";
    case Charset::Macintosh: return "Mac OS Roman";
    case Charset::Latin1: return "ISO 8859-1";
    case Charset::Ascii: return "ASCII";
    default: return charsetName(charset);
  }
}

// How the bytes were read, for the problems list: the character set, why
// it was chosen, and how many sequences it could not decode.
struct Reading {
  Charset charset = Charset::Utf8;
  std::string why;
  int64_t replaced = 0;

  void set(Charset chosen, std::string reason) {
    charset = chosen;
    why = std::move(reason);
  }
};

bool isCodePage(Charset charset) {
  return charset == Charset::Windows1252 || charset == Charset::Ibm437 || charset == Charset::Macintosh ||
         charset == Charset::Latin1;
}

// Replaces every ill-formed or unmappable sequence by one U+FFFD and counts it.
void substituteAndCount(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* status) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  ++*static_cast<int64_t*>(const_cast<void*>(context));
  *status = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

struct Converted {
  ZQOptText text;  // absent when the converter cannot be had
  int64_t replaced = 0;
};

using ConverterRef = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// An ICU converter that replaces and counts into `replaced`; null when the
// character set cannot be had. Running out of memory throws std::bad_alloc,
// which the file source catches.
ConverterRef openConverter(Charset charset, int64_t* replaced) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterRef converter(ucnv_open(charsetName(charset), &status), ucnv_close);
  if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
  if (U_FAILURE(status)) return ConverterRef(nullptr, ucnv_close);
  ucnv_setToUCallBack(converter.get(), substituteAndCount, replaced, nullptr, nullptr, &status);
  return converter;
}

bool isUtf16(Charset charset) { return charset == Charset::Utf16LE || charset == Charset::Utf16BE; }

// The units a decoding of `bytes` bytes is given at first: UTF-16 needs one
// unit per two bytes; the others at most one per byte.
size_t unitsRoom(Charset charset, size_t bytes) { return isUtf16(charset) ? bytes / 2 + 1 : bytes + 1; }

// Decodes in bulk with an ICU converter.
Converted convertInOnePiece(Charset charset, std::string_view bytes) {
  Converted result;
  const ConverterRef converter = openConverter(charset, &result.replaced);
  if (!converter) return result;
  ZQText out;
  ZQMemory::resizeLarge(out, unitsRoom(charset, bytes.size()));
  const char* source = bytes.data();
  const char* sourceEnd = bytes.data() + bytes.size();
  size_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  for (;;) {
    UChar* target = out.data() + written;
    ucnv_toUnicode(converter.get(), &target, out.data() + out.size(), &source, sourceEnd, nullptr, true,
                   &status);
    written = static_cast<size_t>(target - out.data());
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    status = U_ZERO_ERROR;
    out.resize(out.size() + out.size() / 2 + 16);
  }
  if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
  if (U_FAILURE(status)) return result;
  out.resize(written);
  result.text = std::move(out);
  return result;
}

// One range decoded into the room given it (see convert).
struct RangeDecoding {
  enum class Outcome { Done, NoRoom, Failed };
  Outcome outcome = Outcome::Failed;
  size_t units = 0;
  int64_t replaced = 0;
};

RangeDecoding convertInto(Charset charset, std::string_view bytes, char16_t* out, size_t room) {
  RangeDecoding result;
  const ConverterRef converter = openConverter(charset, &result.replaced);
  if (!converter) return result;
  UChar* target = out;
  const char* source = bytes.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(converter.get(), &target, out + room, &source, bytes.data() + bytes.size(), nullptr, true,
                 &status);
  if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
  if (status == U_BUFFER_OVERFLOW_ERROR) result.outcome = RangeDecoding::Outcome::NoRoom;
  else if (U_SUCCESS(status)) result.outcome = RangeDecoding::Outcome::Done;
  result.units = static_cast<size_t>(target - out);
  return result;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Where ranges of UTF-16 bytes may start: at a unit boundary that is not
// just after a leading surrogate, so that no pair is split.
std::vector<size_t> unitStarts(std::string_view data, bool bigEndian) {
  return ZQParallel::rangeStarts(data.size(), kMinimumByteRange, [data, bigEndian](size_t position) {
    position += position % 2;
    auto byteAt = [data](size_t at) { return static_cast<unsigned char>(data[at]); };
    while (position < data.size()) {
      const unsigned before =
          bigEndian ? byteAt(position - 2) << 8 | byteAt(position - 1) : byteAt(position - 1) << 8 | byteAt(position - 2);
      if ((before & 0xFC00) != 0xD800) break;
      position += 2;
    }
    return std::min(position, data.size());
  });
}

// The ranges from `starts` decoded each on its own, then joined.
Converted convertPieces(Charset charset, std::string_view bytes, const std::vector<size_t>& starts) {
  std::vector<Converted> parts = ZQParallel::mapBetween(starts, [&](size_t, size_t begin, size_t end) {
    return convertInOnePiece(charset, bytes.substr(begin, end - begin));
  });
  Converted result;
  std::vector<ZQText> pieces;
  pieces.reserve(parts.size());
  for (Converted& part : parts) {
    if (!part.text) return result;
    pieces.push_back(std::move(*part.text));
    result.replaced += part.replaced;
  }
  result.text = ZQUnicode::joined(std::move(pieces));
  return result;
}

// The units a decoding of well-formed UTF-8 gives: one for each byte that
// is not a continuation byte, and a second for each lead byte of four.
// Sixteen bytes at a time (SIMD).
size_t wellFormedUtf8Units(std::string_view bytes) {
  size_t continuations = 0, fourByteLeads = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Each lane counts up to 255 of each, then the lanes are added.
  constexpr size_t kBlocksPerSum = 255;
  const auto laneSum = [](__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  };
  while (i + 16 <= bytes.size()) {
    __m128i continuationCounts = _mm_setzero_si128(), leadCounts = _mm_setzero_si128();
    for (size_t blocks = 0; blocks < kBlocksPerSum && i + 16 <= bytes.size(); ++blocks, i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      // As signed bytes 0x80..0xBF are -128..-65, and 0xF0..0xFF are -16..-1.
      continuationCounts = _mm_sub_epi8(continuationCounts, _mm_cmplt_epi8(block, _mm_set1_epi8(-0x40)));
      leadCounts = _mm_sub_epi8(leadCounts, _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(-0x11)),
                                                          _mm_cmplt_epi8(block, _mm_setzero_si128())));
    }
    continuations += laneSum(continuationCounts);
    fourByteLeads += laneSum(leadCounts);
  }
#endif
  for (size_t j = i; j < bytes.size(); ++j) {
    const auto b = static_cast<unsigned char>(bytes[j]);
    continuations += (b & 0xC0) == 0x80;
    fourByteLeads += b >= 0xF0;
  }
  return bytes.size() - continuations + fourByteLeads;
}

// The decoding of UTF-8 or a code page in ranges straight into their
// places in the one text, when the units each range gives are known
// beforehand: for UTF-8, what well-formed bytes give (see
// wellFormedUtf8Units); for a code page one unit per byte. Absent when a
// range gives other than that (ill-formed UTF-8, or a range that fails):
// convert() then decodes the bytes again.
std::optional<Converted> convertIntoKnownPlaces(Charset charset, std::string_view bytes,
                                                const std::vector<size_t>& starts) {
  const std::vector<size_t> units = ZQParallel::mapBetween(starts, [&](size_t, size_t begin, size_t end) {
    return charset == Charset::Utf8 ? wellFormedUtf8Units(bytes.substr(begin, end - begin)) : end - begin;
  });
  std::vector<size_t> places(starts.size(), 0);
  for (size_t range = 0; range < units.size(); ++range) places[range + 1] = places[range] + units[range];
  ZQText text;
  // Every unit is written, or the text is dropped (below).
  ZQMemory::resizeForOverwrite(text, places.back());
  const std::vector<RangeDecoding> ranges = ZQParallel::mapBetween(starts, [&](size_t range, size_t begin, size_t end) {
    return convertInto(charset, bytes.substr(begin, end - begin), text.data() + places[range], units[range]);
  });
  Converted result;
  for (size_t range = 0; range < ranges.size(); ++range) {
    if (ranges[range].outcome != RangeDecoding::Outcome::Done || ranges[range].units != units[range])
      return std::nullopt;
    result.replaced += ranges[range].replaced;
  }
  result.text = std::move(text);
  return result;
}

// Large texts are decoded in ranges side by side, each range as it would
// decode in one piece, and the texts and counts join in order. Every
// character set that comes here is UTF-8, UTF-16 or a one-byte code page:
// UTF-8 and the code pages are cut after a byte below 0x80, where no
// sequence is open; UTF-16 between pairs.
//
// Each range decodes straight into its place in the one text, a place as
// large as a decoding in one piece would take for it; the text then closes
// the gaps, range by range. A UTF-16 range gives a unit for each two bytes,
// so its place is that large and leaves no gap. A range that needs more
// room than its place has the ranges decoded each on its own and joined.
Converted convert(Charset charset, std::string_view bytes) {
  const std::vector<size_t> starts =
      isUtf16(charset) ? unitStarts(bytes, charset == Charset::Utf16BE) : sequenceStarts(bytes);
  if (starts.size() == 2) return convertInOnePiece(charset, bytes);
  // Nearly always the units are known, and the ranges need no moving after.
  if (!isUtf16(charset))
    if (std::optional<Converted> known = convertIntoKnownPlaces(charset, bytes, starts)) return std::move(*known);
  std::vector<size_t> places(starts.size(), 0);
  for (size_t range = 0; range + 1 < starts.size(); ++range) {
    const size_t bytesOfRange = starts[range + 1] - starts[range];
    // Only the last UTF-16 range may end in an odd byte, which takes a unit.
    const bool last = range + 2 == starts.size();
    places[range + 1] =
        places[range] + (isUtf16(charset) && !last ? bytesOfRange / 2 : unitsRoom(charset, bytesOfRange));
  }
  ZQText text;
  ZQMemory::resizeLarge(text, places.back());
  const std::vector<RangeDecoding> ranges = ZQParallel::mapBetween(starts, [&](size_t range, size_t begin, size_t end) {
    return convertInto(charset, bytes.substr(begin, end - begin), text.data() + places[range],
                       places[range + 1] - places[range]);
  });
  Converted result;
  for (const RangeDecoding& range : ranges) {
    if (range.outcome == RangeDecoding::Outcome::Failed) return result;
    if (range.outcome == RangeDecoding::Outcome::NoRoom) return convertPieces(charset, bytes, starts);
  }
  size_t length = 0;
  for (size_t range = 0; range < ranges.size(); ++range) {
    // Later ranges lie further on, so each moves down over what is done.
    if (places[range] != length)
      std::memmove(text.data() + length, text.data() + places[range], ranges[range].units * sizeof(char16_t));
    length += ranges[range].units;
    result.replaced += ranges[range].replaced;
  }
  text.resize(length);
  result.text = std::move(text);
  return result;
}

std::string_view withoutUtf8ByteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) bytes.remove_prefix(3);
  return bytes;
}

void logReplacements(Charset charset, int64_t replaced) {
  if (replaced == 0) return;
  ZQLog::write(fmt::format("{} decoding replaced {} ill-formed sequences with U+FFFD", charsetName(charset),
                           replaced));
}

ZQOptText decodeUtf8(std::string_view bytes, Reading* reading = nullptr) {
  Converted converted = convert(Charset::Utf8, withoutUtf8ByteOrderMark(bytes));
  logReplacements(Charset::Utf8, converted.replaced);
  if (reading) reading->replaced = converted.replaced;
  return std::move(converted.text);
}

// The 7-bit decoding; it only ever sees bytes below 0x80.
ZQText decodeAscii(std::string_view bytes) {
  ZQText text;
  ZQMemory::resizeForOverwrite(text, bytes.size());  // the ranges write every unit
  const size_t ranges = ZQParallel::rangeCount(bytes.size(), kMinimumByteRange);
  ZQParallel::runInRanges(bytes.size(), ranges, [&](size_t, size_t begin, size_t end) {
    char16_t* out = text.data();
    size_t i = begin;
#if defined(__SSE2__)
    // Sixteen bytes widened to sixteen units at a time (SIMD).
    for (; i + 16 <= end; i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(block, _mm_setzero_si128()));
    }
#endif
    for (; i < end; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  });
  return text;
}

// The byte order of UTF-16 data: from its byte-order mark (which is then
// skipped), else from the zero byte beside the "0" that every GEDCOM file
// starts with. Nothing when the bytes are not UTF-16.
std::optional<Charset> utf16ByteOrder(std::string_view& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  const auto first = static_cast<unsigned char>(bytes[0]);
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (first == 0xFF && second == 0xFE) {
    bytes.remove_prefix(2);
    return Charset::Utf16LE;
  }
  if (first == 0xFE && second == 0xFF) {
    bytes.remove_prefix(2);
    return Charset::Utf16BE;
  }
  if (first == '0' && second == 0) return Charset::Utf16LE;
  if (first == 0 && second == '0') return Charset::Utf16BE;
  return std::nullopt;
}

ZQOptText decodeAs(Charset charset, std::string_view bytes, Reading* reading = nullptr) {
  if (charset == Charset::Ansel) return ZQAnsel::stringFromData(bytes);
  if (charset == Charset::Utf8) return decodeUtf8(bytes, reading);
  Converted converted = convert(charset, bytes);
  logReplacements(charset, converted.replaced);
  if (reading) reading->replaced = converted.replaced;
  return std::move(converted.text);
}

// ---- the header ----------------------------------------------------------

bool isLevelZeroLine(ZQTextView line) {
  ZQOptText error;
  const ZQGedcomNodeRef node = ZQGedcomNode::initFromString(line, error);
  return node && node->level() == 0;
}

// The lines of a text up to and including the second level-0 line: all that
// grouping with a limit of one record reads. The units of a byte string are
// taken as Latin-1, enough to read the ASCII of a header.
template <typename Unit>
std::vector<ZQText> headRecordLines(std::basic_string_view<Unit> text) {
  std::vector<ZQText> lines;
  bool seenLevelZero = false;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !ZQUnicode::isLineEnd(static_cast<std::make_unsigned_t<Unit>>(text[i]))) continue;
    ZQText& line = lines.emplace_back(i - start, u'\0');
    for (size_t j = start; j < i; ++j) line[j - start] = static_cast<std::make_unsigned_t<Unit>>(text[j]);
    start = i + 1;
    if (!isLevelZeroLine(line)) continue;
    if (seenLevelZero) break;
    seenLevelZero = true;
  }
  return lines;
}

// The CHAR value of the first record when that record is HEAD.
ZQOptText headCharValue(const std::vector<ZQText>& lines, ZQGedcomErrors* errors) {
  const std::vector<ZQTextView> views(lines.begin(), lines.end());
  const std::optional<ZQGedcomRecordList> records = ZQGedcomRecord::gedcomRecordsFromStrings(&views, 1, errors);
  if (!records || records->empty()) return std::nullopt;
  const ZQGedcomRecord& head = *records->front();
  if (head.tag() != u"HEAD") return std::nullopt;
  const ZQNode* charNode = head.root()->nodeWithPath({ZQText(u"CHAR")});
  if (!charNode) return std::nullopt;
  return ownedText(charNode->value());
}

bool equalsIgnoringCase(ZQTextView a, ZQTextView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t x = (a[i] >= u'a' && a[i] <= u'z') ? a[i] - 32 : a[i];
    const char16_t y = (b[i] >= u'a' && b[i] <= u'z') ? b[i] - 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

// The character set a CHAR value names, when we can decode it.
std::optional<Charset> declaredCharset(const ZQOptText& value) {
  struct Name {
    const char16_t* declared;
    Charset charset;
  };
  static constexpr Name kNames[] = {
      {u"UTF-8", Charset::Utf8},          {u"UTF8", Charset::Utf8},
      {u"UNICODE", Charset::Utf8},        {u"ANSEL", Charset::Ansel},
      {u"ANSI", Charset::Windows1252},    {u"WINDOWS-1252", Charset::Windows1252},
      {u"CP1252", Charset::Windows1252},  {u"IBMPC", Charset::Ibm437},
      {u"IBM WINDOWS", Charset::Ibm437},  {u"MACINTOSH", Charset::Macintosh},
      {u"LATIN1", Charset::Latin1},       {u"ISO-8859-1", Charset::Latin1},
  };
  if (!value) return std::nullopt;
  for (const Name& name : kNames)
    if (equalsIgnoringCase(*value, name.declared)) return name.charset;
  return std::nullopt;
}

// A quiet look at the header of bytes not yet decoded: it reports nothing
// and logs nothing, since the full load reports the header's lines once.
ZQOptText charValueTheHeaderDeclares(std::string_view bytes) {
  const ZQLogCapture quiet;
  return headCharValue(headRecordLines(withoutUtf8ByteOrderMark(bytes)), nullptr);
}

// "declared ANSEL", or "nothing declared".
std::string declaredAs(const ZQOptText& charValue) {
  return charValue ? "declared " + toUtf8(*charValue) : std::string("nothing declared");
}

// For bytes that the decoding their classification picks cannot be: the
// character set the header declares; without one, UTF-8 when the bytes are
// well-formed UTF-8, else ANSEL.
ZQOptText decodeAsDeclared(std::string_view bytes, const char* notThis, Reading& reading) {
  const ZQOptText charValue = charValueTheHeaderDeclares(bytes);
  std::optional<Charset> charset = declaredCharset(charValue);
  Converted utf8;
  if (!charset) {
    utf8 = convert(Charset::Utf8, withoutUtf8ByteOrderMark(bytes));
    charset = utf8.text && utf8.replaced == 0 ? Charset::Utf8 : Charset::Ansel;
    reading.set(*charset, fmt::format("{}; the bytes are {}well-formed UTF-8", declaredAs(charValue),
                                      *charset == Charset::Utf8 ? "" : "not "));
  } else {
    reading.set(*charset, declaredAs(charValue));
  }
  ZQLog::write(fmt::format("Bytes are not {}: decoding as {}", notThis, charsetName(*charset)));
  if (utf8.text && *charset == Charset::Utf8) return std::move(utf8.text);
  return decodeAs(*charset, bytes, &reading);
}

// The number of the line that holds the first unit the decoding replaced.
int32_t lineOfFirstReplacement(const ZQOptText& text) {
  if (!text) return 0;
  const size_t at = text->find(u'\uFFFD');
  if (at == ZQText::npos) return 0;
  int32_t line = 1;
  for (size_t i = 0; i < at; ++i) line += ZQUnicode::isLineEnd((*text)[i]);
  return line;
}

// The bytes an ANSEL decoding leaves out: how many, and the line of the first.
std::pair<int64_t, int32_t> bytesNotAnsel(std::string_view bytes) {
  int64_t count = 0;
  int32_t line = 1, firstLine = 0;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b == '\n' || b == '\r') ++line;
    if (b < 0x80 || ZQAnsel::spacingCharacter(b) || ZQAnsel::nonSpacingDiacritic(b)) continue;
    if (count++ == 0) firstLine = line;
  }
  return {count, firstLine};
}

// Hands how the bytes were read to the problems list: the information,
// and a problem for what could not be decoded.
void reportReading(const Reading& reading, std::string_view bytes, const ZQOptText& text, ZQGedcomErrors* errors) {
  if (!errors) return;
  ZQProblemList& problems = errors->problems();
  problems.setDecoding(fmt::format("Read as {} ({})", charsetTitle(reading.charset), reading.why));
  if (reading.replaced > 0) {
    problems.add(ZQProblemSeverity::Error, "bad-bytes", lineOfFirstReplacement(text), {},
                 fmt::format("{} {} not valid {} and {} replaced by \uFFFD", reading.replaced,
                             reading.replaced == 1 ? "byte sequence is" : "byte sequences are",
                             charsetTitle(reading.charset), reading.replaced == 1 ? "was" : "were"));
  }
  if (reading.charset != Charset::Ansel) return;
  const auto [left, line] = bytesNotAnsel(bytes);
  if (left > 0)
    problems.add(ZQProblemSeverity::Error, "bad-bytes", line, {},
                 fmt::format("{} {} not valid ANSEL and {} left out", left, left == 1 ? "byte is" : "bytes are",
                             left == 1 ? "was" : "were"));
}

// The one problem of a file that gives no text: what was found before goes.
void reportCannotRead(ZQGedcomErrors& errors, const char* why) {
  errors.problems() = ZQProblemList();
  errors.problems().add(ZQProblemSeverity::Error, "cannot-read", 0, {}, why);
}

// See ZQGedcomFile::decideAnselOrUtf8; notes how the bytes were read.
ZQOptText decideReading(std::string_view data, ZQGedcomErrors* errors, Reading& reading) {
  Converted utf8 = convert(Charset::Utf8, withoutUtf8ByteOrderMark(data));
  ZQOptText charValue;
  if (utf8.text) {
    // The full load finds the header's problems again: only its count and
    // log lines are reported twice.
    const size_t problemsBefore = errors ? errors->problems().size() : 0;
    charValue = headCharValue(headRecordLines(ZQTextView(*utf8.text)), errors);
    if (errors) errors->problems().truncate(problemsBefore);
    if (declaredCharset(charValue) == Charset::Utf8) {
      logReplacements(Charset::Utf8, utf8.replaced);
      reading.set(Charset::Utf8, "the bytes fit ANSEL and UTF-8; " + declaredAs(charValue));
      reading.replaced = utf8.replaced;
      return std::move(utf8.text);
    }
  }
  reading.set(Charset::Ansel, "the bytes fit ANSEL and UTF-8; " + declaredAs(charValue));
  return ZQAnsel::stringFromData(data);
}

// See ZQGedcomFile::decodeData; notes how the bytes were read.
ZQOptText decodeReading(std::string_view data, ZQGedcomErrors* errors, Reading& reading) {
  const Classification c = classify(data);
  ZQLog::write(fmt::format("isAscii:{:d} isAnsel:{:d} isUtf8:{:d}", c.ascii, c.ansel, c.utf8));

  if (c.ascii) {
    // Only the near-UTF-8 rule lets bytes from 0x80 up get here.
    if (c.highBytes == 0) {
      reading.set(Charset::Ascii, "every byte is 7-bit; " + declaredAs(charValueTheHeaderDeclares(data)));
      return decodeAscii(data);
    }
    return decodeAsDeclared(data, "ASCII", reading);
  }
  if (!c.ansel && c.utf8) {
    ZQOptText text = decodeUtf8(data, &reading);
    ZQLog::write(fmt::format("THINK THIS IS THE BAD CASE::: string length is {}", text ? text->size() : 0));
    reading.charset = Charset::Utf8;
    reading.why = data.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark
                      ? std::string("byte-order mark")
                      : "the bytes are UTF-8 and not ANSEL; " + declaredAs(charValueTheHeaderDeclares(data));
    return text;
  }
  if (c.ansel && !c.utf8) {
    const ZQOptText charValue = charValueTheHeaderDeclares(data);
    const std::optional<Charset> declared = declaredCharset(charValue);
    if (declared && isCodePage(*declared)) {
      ZQLog::write(fmt::format("Decoding as code page {}, as the header declares", charsetName(*declared)));
      reading.set(*declared, declaredAs(charValue));
      return decodeAs(*declared, data, &reading);
    }
    reading.set(Charset::Ansel, "the bytes are not UTF-8; " + declaredAs(charValue));
    return ZQAnsel::stringFromData(data);
  }
  if (!c.ansel && !c.utf8) {
    std::string_view text = data;
    if (const std::optional<Charset> order = utf16ByteOrder(text)) {
      reading.set(*order, text.size() < data.size() ? "byte-order mark" : "zero bytes beside the text");
      return decodeAs(*order, text, &reading);
    }
    return decodeAsDeclared(data, "UTF-16", reading);
  }
  return decideReading(data, errors, reading);
}

}  // namespace

// ---- ZQGedcomFile ------------------------------------------------------------

ZQGedcomFile::ZQGedcomFile(const std::string& path, const std::atomic<bool>* stop, DecodedText decodedText) {
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  try {
    std::optional<ZQFileBytes> bytes = ZQFileReader::readBytes(path, &ranOutOfMemory_);
    if (!bytes) {
      errors()->addError(ZQGedcomErrorCantReadSource, 0);
      reportCannotRead(*errors(), "the file cannot be read");
      return;
    }
    if (stopped()) return;
    path_ = path;
    *string_ = decodeData(bytes->view(), errors());
    bytes.reset();  // the bytes are not needed while the records are built
    if (stopped()) {
      path_.reset();
      return;
    }
    const bool givenBack = decodedText == DecodedText::GivenBack;
    readString(*string_, string_, givenBack);
    if (givenBack) string_ = std::make_shared<ZQOptText>();
  } catch (const std::bad_alloc&) {
    // Too large for this machine: reported like any file that cannot be read.
    path_.reset();
    string_ = std::make_shared<ZQOptText>();  // the loaded lines may still hold the old one
    releaseRecordSet();
    ranOutOfMemory_ = true;
    errors()->addError(ZQGedcomErrorCantReadSource, 0);
    reportCannotRead(*errors(), "the file is too large to be read into this machine's memory");
  }
}

void ZQGedcomFile::checkData(std::string_view data, bool& ascii, bool& ansel, bool& utf8) {
  const Classification c = classify(data);
  ascii = c.ascii;
  ansel = c.ansel;
  utf8 = c.utf8;
}

ZQOptText ZQGedcomFile::decodeData(std::string_view data, ZQGedcomErrors* errors) {
  Reading reading;
  ZQOptText text = decodeReading(data, errors, reading);
  reportReading(reading, data, text, errors);
  return text;
}

ZQOptText ZQGedcomFile::decideAnselOrUtf8(std::string_view data, ZQGedcomErrors* errors) {
  Reading reading;
  return decideReading(data, errors, reading);
}


// ---- the byte dump -----------------------------------------------------------

namespace {

// Moves `at` over the blocks of 16 bytes from it that hold no byte from
// 0x80 up, up to `end` and at most to a block that holds one, and gives the
// number of LF and CR bytes passed; sixteen bytes at a time (SIMD).
size_t skipSevenBitBlocks(std::string_view bytes, size_t& at, size_t end) {
  size_t count = 0;
#if defined(__SSE2__)
  // Each lane counts up to 255, then the lanes are added into `count`.
  constexpr size_t kBlocksPerSum = 255;
  bool highByte = false;
  while (!highByte && at + 16 <= end) {
    __m128i counts = _mm_setzero_si128();
    for (size_t blocks = 0; blocks < kBlocksPerSum && at + 16 <= end; ++blocks, at += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
      if (_mm_movemask_epi8(block) != 0) {
        highByte = true;
        break;
      }
      const __m128i ends =
          _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
      counts = _mm_sub_epi8(counts, ends);
    }
    // Sums of each eight lanes, in the two halves.
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#else
  (void)bytes;
  (void)at;
  (void)end;
#endif
  return count;
}

}  // namespace

void histogram(std::string_view data, std::string_view label) { dumpBytes(data, label); }

namespace {

// The dump of histogram(), giving the counts of all the bytes.
ByteCounts dumpBytes(std::string_view data, std::string_view label) {
  // Counted in ranges side by side; a range with bytes above 0x80 is read a
  // second time for their lines, once it is known on which line it starts.
  const size_t ranges = ZQParallel::rangeCount(data.size(), kMinimumByteRange);
  const std::vector<ByteCounts> parts = countBytes(data, ranges);
  // With the log going nowhere the counts are all there is to it: the
  // second reading, most of the dump's time, is left out.
  if (!ZQLog::enabled()) return sumOf(parts);
  ZQLog::write(fmt::format("Histogram -- {}", label));
  const ZQLogTurns::Allowance allowance(kLogHeldPerByte * (data.size() / ranges));
  const std::vector<int64_t> firstLine = ZQParallel::firstLines(
      parts, int64_t{1}, [](const ByteCounts& counter) { return counter[0x0A] + counter[0x0D]; });
  ZQParallel::runInRanges(data.size(), ranges, [&](size_t range, size_t begin, size_t end) {
    int64_t high = 0;
    for (size_t b = 0x81; b < 256; ++b) high += parts[range][b];
    if (high == 0) return;
    int64_t line = firstLine[range];
    int64_t lineShown = line - 1;  // the line whose digits `lines` holds
    HighByteLines lines;
    size_t i = begin;
    auto logHighBytes = [&](size_t stop) {
      for (; i < stop; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b == 0x0A || b == 0x0D) {
          ++line;
        } else if (b > 0x80) {
          if (line != lineShown) lines.setLine(lineShown = line);
          lines.write(b);
        }
      }
    };
    // Most blocks of a text with a few accents have no byte from 0x80 up
    // and only count their line ends; the others are read byte by byte.
    while (i < end) {
      line += static_cast<int64_t>(skipSevenBitBlocks(data, i, end));
      logHighBytes(std::min(end, i + 16));
    }
  });
  const ByteCounts counter = sumOf(parts);
  for (int value = 0; value < 256; ++value) {
    if (counter[value] == 0) continue;
    const char16_t shown = static_cast<char16_t>(value);
    ZQLog::write(fmt::format("counter[{:2}] = {} {}", value, counter[value], toUtf8(ZQTextView(&shown, 1))));
  }
  return counter;
}

}  // namespace
