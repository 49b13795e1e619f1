#include "ZQDate.h"

#include <algorithm>
#include <array>

#include "platform/ZQUnicode.h"

namespace {

// Membership tables over ASCII, built from the two sets at compile time;
// both sets are ASCII only.
using AsciiSet = std::array<bool, 128>;

constexpr AsciiSet asciiSet(ZQTextView characters) {
  AsciiSet set{};
  for (char16_t c : characters) set[c] = true;
  return set;
}

constexpr AsciiSet kNumeric = asciiSet(ZQDate::numericCharacterSet());
constexpr AsciiSet kSeparators = asciiSet(ZQDate::partSeparatorCharacterSet());

bool inSet(const AsciiSet& set, char16_t c) { return c < set.size() && set[c]; }

// Lower-casing never turns any character into an ASCII digit, nor an ASCII
// digit into anything else, so a word is a year exactly when it already is
// four ASCII digits.
bool isYear(ZQTextView word) {
  return word.size() == 4 && std::all_of(word.begin(), word.end(), [](char16_t c) { return inSet(kNumeric, c); });
}

}  // namespace

std::optional<ZQDate> ZQDate::initFromString(ZQOptTextView value) {
  if (!value || value->empty()) return std::nullopt;
  // Trimmed of spaces and tabs only; line breaks stay.
  ZQTextView text = *value;
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && ZQUnicode::isWhite(text[begin])) ++begin;
  while (end > begin && ZQUnicode::isWhite(text[end - 1])) --end;
  if (begin == end) return std::nullopt;
  text = text.substr(begin, end - begin);

  ZQDate date;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !inSet(kSeparators, text[i])) continue;
    ZQTextView word = text.substr(start, i - start);
    if (isYear(word)) date.yearString_ = ZQText(word);
    start = i + 1;
  }
  return date;
}
