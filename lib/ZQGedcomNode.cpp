#include "ZQGedcomNode.h"

#include <algorithm>

#include "ZQGedcomErrors.h"
#include "platform/ZQUnicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

ZQGedcomNode::ZQGedcomNode(int32_t level, ZQOptText key, ZQText tag, ZQOptText value, int32_t line)
    : ZQNode(std::move(tag), std::move(value)), lineNumber_(line) {
  if (level >= 0) level_ = level;
  setKey(std::move(key));
}

ZQGedcomNode::ZQGedcomNode(int32_t level, ZQText tag, ZQOptText value, int32_t line)
    : ZQGedcomNode(level, std::nullopt, std::move(tag), std::move(value), line) {}

ZQGedcomNode::ZQGedcomNode(const ZQText* tag, int32_t level, ZQOptTextView key, ZQOptTextView value, int32_t line)
    : ZQNode(tag, value), level_(level), lineNumber_(line) {
  if (key) {
    static constexpr char16_t kEmpty[] = u"";
    keyData_ = key->data() ? key->data() : kEmpty;
    keySize_ = static_cast<uint32_t>(key->size());
  }
}

ZQGedcomNode::~ZQGedcomNode() { setKey(std::nullopt); }

void ZQGedcomNode::setKey(ZQOptText key) {
  if (keyOwned_) delete[] keyData_;
  keyData_ = nullptr;
  keySize_ = 0;
  keyOwned_ = 0;
  if (!key) return;
  // One unit more, so that an empty key too has a place (null means none).
  auto* kept = new char16_t[key->size() + 1];
  std::copy(key->begin(), key->end(), kept);
  keyData_ = kept;
  keySize_ = static_cast<uint32_t>(key->size());
  keyOwned_ = 1;
}

namespace {

// parse() runs once for each of a file's million lines: it walks the line
// with pointers and its steps are inlined into it.

// ZQUnicode::isWhite, with printable ASCII (nearly every unit of a line)
// decided by one test.
[[gnu::always_inline]] inline bool isWhiteUnit(char16_t c) {
  if (static_cast<char16_t>(c - u'!') <= u'~' - u'!') return false;
  return ZQUnicode::isWhite(c);
}

[[gnu::always_inline]] inline const char16_t* skipWhite(const char16_t* at, const char16_t* end) {
  while (at != end && isWhiteUnit(*at)) ++at;
  return at;
}

[[gnu::always_inline]] inline const char16_t* tokenEnd(const char16_t* at, const char16_t* end) {
#if defined(__SSE2__)
  // Eight units at a time while eight are left: a key or a tag is mostly
  // printable ASCII, which is never white, and the first other unit is
  // tested as one at a time would. Printable is unsigned unit - '!' at most
  // '~' - '!', here a signed compare of both sides with their top bit flipped.
  const __m128i first = _mm_set1_epi16(u'!');
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i widest = _mm_set1_epi16(static_cast<short>(0x8000 | (u'~' - u'!')));
  while (end - at >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i outside = _mm_cmpgt_epi16(_mm_xor_si128(_mm_sub_epi16(units, first), flip), widest);
    const int bits = _mm_movemask_epi8(outside);
    if (bits == 0) {
      at += 8;
      continue;
    }
    at += __builtin_ctz(static_cast<unsigned>(bits)) / 2;
    if (ZQUnicode::isWhite(*at)) return at;
    ++at;
  }
#endif
  while (at != end && !isWhiteUnit(*at)) ++at;
  return at;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool ZQGedcomNode::parse(ZQTextView line, Parts& parts, ZQOptText& error) {
  // The slot says lineSyntax unless the line turns out blank or good; it is
  // filled only on the way out, which spares good lines an allocation.
  auto fail = [&error] {
    error = ZQText(ZQGedcomErrorLineSyntax);
    return false;
  };
  const char16_t* const begin = line.data();
  const char16_t* const end = begin + line.size();
  if (begin == end) return fail();
  const char16_t* at = skipWhite(begin, end);
  if (at == end) {  // a blank line is not an error
    error.reset();
    return false;
  }
  // The level as ZQUnicode::scanInt reads it; nearly every line's is one
  // digit, read here without the call. Into its field rather than through
  // an optional: the two ways of reading met in an optional on the stack,
  // whose read stalled on store forwarding (see parse in the header).
  if (end - at >= 2 && isDigit(at[0]) && !isDigit(at[1])) {
    parts.level = at[0] - u'0';
    ++at;
  } else {
    size_t pos = static_cast<size_t>(at - begin);
    const std::optional<int32_t> scanned = ZQUnicode::scanInt(line, pos);
    if (!scanned) return fail();
    parts.level = *scanned;
    at = begin + pos;
  }
  if (at == end) return fail();
  at = skipWhite(at, end);
  if (at == end) return fail();

  const char16_t* tokenStart = at;
  at = tokenEnd(at, end);
  parts.key.reset();
  parts.value.reset();
  ZQTextView token(tokenStart, static_cast<size_t>(at - tokenStart));
  if (isCrossReference(token)) {
    parts.key = token;
    at = skipWhite(at, end);
    if (at == end) return fail();
    tokenStart = at;
    at = tokenEnd(at, end);
    token = ZQTextView(tokenStart, static_cast<size_t>(at - tokenStart));
  }
  parts.tag = token;
  if (token.size() < 2) return fail();

  at = skipWhite(at, end);
  if (at != end) {
    const char16_t* last = end;
    while (last > at && isWhiteUnit(last[-1])) --last;
    parts.value = ZQTextView(at, static_cast<size_t>(last - at));
  }
  error.reset();
  return true;
}

std::optional<ZQGedcomNode::Parts> ZQGedcomNode::parse(ZQTextView line, ZQOptText& error) {
  Parts parts;
  if (!parse(line, parts, error)) return std::nullopt;
  return parts;
}

ZQGedcomNodeRef ZQGedcomNode::initFromString(const std::optional<ZQTextView>& line, ZQOptText& error) {
  if (!line) {
    error = ZQText(ZQGedcomErrorLineSyntax);
    return nullptr;
  }
  const std::optional<Parts> parts = parse(*line, error);
  if (!parts) return nullptr;
  auto node = std::make_shared<ZQGedcomNode>(0, ownedText(parts->key), ZQText(parts->tag), ownedText(parts->value));
  node->level_ = parts->level;  // kept as read, negative included, for the grouping to report
  return node;
}

ZQText ZQGedcomNode::description() const {
  ZQText text = fromUtf8(std::to_string(level_));
  text += u' ';
  if (key()) {
    text += *key();
    text += u' ';
  }
  text += name();
  if (value()) {
    text += u' ';
    text += *value();
  }
  return text;
}

ZQNodeRef ZQGedcomNode::shallowCopy() const {
  return std::make_shared<ZQGedcomNode>(level_, ownedText(key()), name(), ownedText(value()));
}

ZQOptText stripAts(const ZQOptText& text) {
  if (!isCrossReference(text)) return text;
  return text->substr(1, text->size() - 2);
}

bool isValidTag(const ZQOptText& tag) { return tag && tag->size() >= 2; }
