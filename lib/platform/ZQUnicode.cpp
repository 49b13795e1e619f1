#include "platform/ZQUnicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unorm.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ZQMemory.h"
#include "platform/ZQParallel.h"

namespace {

bool isAscii(ZQTextView text) {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  return true;
}

// ICU's full case mapping, sized by a first try and retried when too small.
template <typename Mapper>
ZQText mapCase(ZQTextView text, Mapper mapper) {
  ZQText out(text.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = mapper(out.data(), static_cast<int32_t>(out.size()), text.data(),
                            static_cast<int32_t>(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(length), u'\0');
      continue;
    }
    if (U_FAILURE(status)) return ZQText(text);
    out.resize(static_cast<size_t>(length));
    return out;
  }
  return ZQText(text);
}

const icu::Normalizer2& nfc() {
  static const icu::Normalizer2* instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
  }();
  return *instance;
}

}  // namespace

ZQText ZQUnicode::upper(ZQTextView text) {
  if (isAscii(text)) {
    ZQText out(text);
    for (char16_t& c : out)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return out;
  }
  return mapCase(text, u_strToUpper);
}

ZQText ZQUnicode::lower(ZQTextView text) {
  if (isAscii(text)) {
    ZQText out(text);
    for (char16_t& c : out)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
  }
  return mapCase(text, u_strToLower);
}

namespace {

ZQText precomposedPiece(ZQTextView text) {
  if (isAscii(text)) return ZQText(text);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
  if (nfc().isNormalized(source, status) && U_SUCCESS(status)) return ZQText(text);
  status = U_ZERO_ERROR;
  icu::UnicodeString result = nfc().normalize(source, status);
  if (U_FAILURE(status)) return ZQText(text);
  return ZQText(result.getBuffer(), static_cast<size_t>(result.length()));
}

// Texts shorter than this are composed in one piece.
constexpr size_t kMinimumComposeRange = 1 << 20;

}  // namespace

ZQText ZQUnicode::precomposed(ZQTextView text) {
  // A large text is composed in ranges side by side, cut before characters
  // that nothing before them composes with: there the pieces compose as
  // the whole would.
  const std::vector<size_t> starts =
      ZQParallel::rangeStarts(text.size(), kMinimumComposeRange, [text](size_t position) {
        while (position < text.size() &&
               (U16_IS_SURROGATE(text[position]) || !nfc().hasBoundaryBefore(text[position])))
          ++position;
        return position;
      });
  if (starts.size() == 2) return precomposedPiece(text);
  return joined(ZQParallel::mapBetween(
      starts, [text](size_t, size_t begin, size_t end) { return precomposedPiece(text.substr(begin, end - begin)); }));
}

ZQText ZQUnicode::joined(std::vector<ZQText>&& pieces) {
  if (pieces.size() == 1) return std::move(pieces.front());
  std::vector<size_t> offsets(pieces.size() + 1, 0);
  for (size_t i = 0; i < pieces.size(); ++i) offsets[i + 1] = offsets[i] + pieces[i].size();
  ZQText text;
  ZQMemory::resizeLarge(text, offsets.back());
  // Each piece is copied into place and let go on a thread of its own.
  ZQParallel::runBetween(offsets, [&](size_t range, size_t begin, size_t) {
    std::copy(pieces[range].begin(), pieces[range].end(), text.begin() + static_cast<std::ptrdiff_t>(begin));
    pieces[range] = ZQText();
  });
  return text;
}

int ZQUnicode::compare(ZQTextView a, ZQTextView b) {
  if (isAscii(a) && isAscii(b)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  int32_t result = unorm_compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                 static_cast<int32_t>(b.size()), 0, &status);
  if (U_FAILURE(status)) return a.compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool ZQUnicode::isSpaceSeparator(char16_t c) { return u_charType(c) == U_SPACE_SEPARATOR; }

bool ZQUnicode::isWhiteOrNewline(char16_t c) {
  if (c < 0x80) return c == u' ' || (c >= 0x09 && c <= 0x0D);
  return c == 0x85 || c == 0x2028 || c == 0x2029 || u_charType(c) == U_SPACE_SEPARATOR;
}


#if defined(__SSE2__)
namespace {

// 0xFFFF in each of the eight units that is a line end (see isLineEnd),
// 0 in the others.
__m128i lineEndMask(const char16_t* at) {
  const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // LF to CR: unit - 0x0A is at most 3, unsigned, when subtracting 3 with
  // saturation leaves 0.
  const __m128i fromLineFeed = _mm_sub_epi16(units, _mm_set1_epi16(0x0A));
  const __m128i controls = _mm_cmpeq_epi16(_mm_subs_epu16(fromLineFeed, _mm_set1_epi16(3)), _mm_setzero_si128());
  const __m128i nextLine = _mm_cmpeq_epi16(units, _mm_set1_epi16(0x85));
  const __m128i separators =
      _mm_cmpeq_epi16(_mm_or_si128(units, _mm_set1_epi16(1)), _mm_set1_epi16(0x2029));
  return _mm_or_si128(controls, _mm_or_si128(nextLine, separators));
}

}  // namespace
#endif

size_t ZQUnicode::findLineEnd(ZQTextView text, size_t from) {
  size_t i = from;
#if defined(__SSE2__)
  for (; i + 8 <= text.size(); i += 8) {
    const int bits = _mm_movemask_epi8(lineEndMask(text.data() + i));
    if (bits != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(bits))) / 2;
  }
#endif
  while (i < text.size() && !isLineEnd(text[i])) ++i;
  return i;
}

uint64_t ZQUnicode::lineEndBits(const char16_t* at) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  // Two masks of eight units packed to sixteen bytes give sixteen bits.
  for (int part = 0; part < 4; ++part) {
    const char16_t* from = at + part * 16;
    const __m128i packed = _mm_packs_epi16(lineEndMask(from), lineEndMask(from + 8));
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(packed))} << (part * 16);
  }
#else
  for (int i = 0; i < 64; ++i) bits |= uint64_t{isLineEnd(at[i])} << i;
#endif
  return bits;
}

size_t ZQUnicode::countLineEnds(ZQTextView text) {
  size_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Eight counts of 16 bits, added into `count` before any can overflow.
  constexpr size_t kBlocksPerSum = 0xFFFF;
  while (i + 8 <= text.size()) {
    __m128i counts = _mm_setzero_si128();
    for (size_t blocks = 0; blocks < kBlocksPerSum && i + 8 <= text.size(); ++blocks, i += 8)
      counts = _mm_sub_epi16(counts, lineEndMask(text.data() + i));
    alignas(16) uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
    for (const uint16_t lane : lanes) count += lane;
  }
#endif
  for (; i < text.size(); ++i) count += isLineEnd(text[i]);
  return count;
}

std::vector<ZQTextView> ZQUnicode::splitLines(ZQTextView text) {
  // Counted first: a large text has millions of lines, and growing the list
  // step by step would copy it again and again and leave it half empty.
  size_t count = 1;
  for (char16_t c : text) count += isLineEnd(c);
  std::vector<ZQTextView> pieces;
  pieces.reserve(count);
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isLineEnd(text[i])) continue;
    pieces.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::optional<int32_t> ZQUnicode::scanInt(ZQTextView text, size_t& pos) {
  size_t i = pos;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return std::nullopt;
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (magnitude < kLimit) magnitude = magnitude * 10 + (text[i] - u'0');
  pos = i;
  if (negative) return static_cast<int32_t>(std::max(-magnitude, int64_t{std::numeric_limits<int32_t>::min()}));
  return static_cast<int32_t>(std::min(magnitude, int64_t{std::numeric_limits<int32_t>::max()}));
}
