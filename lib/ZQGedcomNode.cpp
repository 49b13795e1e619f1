#include "ZQGedcomNode.h"

#include <algorithm>

#include "ZQGedcomErrors.h"
#include "platform/ZQUnicode.h"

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

// parse() runs once for each of a file's million lines: its steps are
// inlined into it.
[[gnu::always_inline]] inline void skipWhite(ZQTextView line, size_t& pos) {
  while (pos < line.size() && ZQUnicode::isWhite(line[pos])) ++pos;
}

[[gnu::always_inline]] inline ZQTextView readToken(ZQTextView line, size_t& pos) {
  const size_t start = pos;
  while (pos < line.size() && !ZQUnicode::isWhite(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads the level at `pos` as ZQUnicode::scanInt reads it; nearly every
// line's is one digit, read here without the call. Into `level` rather
// than an optional: the two ways of reading met in an optional on the
// stack, whose read stalled on store forwarding (see parse in the header).
[[gnu::always_inline]] inline bool readLevel(ZQTextView line, size_t& pos, int32_t& level) {
  if (pos + 1 < line.size() && isDigit(line[pos]) && !isDigit(line[pos + 1])) {
    level = line[pos++] - u'0';
    return true;
  }
  const std::optional<int32_t> scanned = ZQUnicode::scanInt(line, pos);
  if (!scanned) return false;
  level = *scanned;
  return true;
}

}  // namespace

bool ZQGedcomNode::parse(ZQTextView line, Parts& parts, ZQOptText& error) {
  // The slot says lineSyntax unless the line turns out blank or good; it is
  // filled only on the way out, which spares good lines an allocation.
  auto fail = [&error] {
    error = ZQText(ZQGedcomErrorLineSyntax);
    return false;
  };
  if (line.empty()) return fail();
  size_t pos = 0;
  skipWhite(line, pos);
  if (pos == line.size()) {  // a blank line is not an error
    error.reset();
    return false;
  }
  if (!readLevel(line, pos, parts.level) || pos == line.size()) return fail();
  skipWhite(line, pos);
  if (pos == line.size()) return fail();

  parts.key.reset();
  parts.tag = readToken(line, pos);
  parts.value.reset();
  if (isCrossReference(parts.tag)) {
    parts.key = parts.tag;
    skipWhite(line, pos);
    if (pos == line.size()) return fail();
    parts.tag = readToken(line, pos);
  }
  if (parts.tag.size() < 2) return fail();

  skipWhite(line, pos);
  if (pos < line.size()) {
    size_t end = line.size();
    while (end > pos && ZQUnicode::isWhite(line[end - 1])) --end;
    parts.value = line.substr(pos, end - pos);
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

bool isCrossReference(ZQTextView text) { return text.size() >= 3 && text.front() == u'@' && text.back() == u'@'; }

bool isCrossReference(ZQOptTextView text) { return text && isCrossReference(*text); }

ZQOptText stripAts(const ZQOptText& text) {
  if (!isCrossReference(text)) return text;
  return text->substr(1, text->size() - 2);
}

bool isValidTag(const ZQOptText& tag) { return tag && tag->size() >= 2; }
