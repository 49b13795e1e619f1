#include "ZQGedcomName.h"

#include <algorithm>

#include <unicode/utf16.h>

#include "platform/ZQDeliverable.h"
#include "platform/ZQUnicode.h"

namespace {

bool isAscii(ZQTextView text) {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  return true;
}

// The ASCII units a name's parse takes for white; the fast paths below
// must cut values exactly where the parse does.
bool isAsciiWhite(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Each word upper-cases its first character (a whole surrogate pair) and
// lower-cases the rest.
ZQText capitalised(ZQTextView text) {
  ZQText out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (ZQUnicode::isWhiteOrNewline(text[i])) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && !ZQUnicode::isWhiteOrNewline(text[end])) ++end;
    size_t firstEnd = i + 1;
    if (U16_IS_LEAD(text[i]) && firstEnd < end && U16_IS_TRAIL(text[firstEnd])) ++firstEnd;
    out += ZQUnicode::upper(text.substr(i, firstEnd - i));
    out += ZQUnicode::lower(text.substr(firstEnd, end - firstEnd));
    i = end;
  }
  return out;
}

}  // namespace

ZQGedcomName::ZQGedcomName(ZQOptTextView value) : original_(ownedText(value)) {
  // The parts as partsInPlace reads them, each copied once into a list made
  // at its size: a large file has a name for every person.
  std::vector<ZQTextView> parts;
  ZQText joinedSurname;
  surnameIndex_ = partsInPlace(value, parts, joinedSurname);
  parts_.assign(parts.begin(), parts.end());
}

ZQOptText ZQGedcomName::surname() const {
  const ZQText* part = surnamePart();
  return part ? ZQOptText(*part) : std::nullopt;
}

std::vector<ZQText> ZQGedcomName::givenNames() const {
  std::vector<ZQText> names;
  for (size_t i = 0; i < parts_.size(); ++i)
    if (static_cast<int32_t>(i) != surnameIndex_) names.push_back(parts_[i]);
  return names;
}

char16_t ZQGedcomName::firstInitial() const {
  for (size_t i = 0; i < parts_.size(); ++i)
    if (static_cast<int32_t>(i) != surnameIndex_) return parts_[i][0];
  return u'0';
}

ZQText ZQGedcomName::soundex() const {
  const ZQText* part = surnamePart();
  if (!part) return u"Z999";
  // An ASCII surname is upper-cased character by character below.
  ZQText mapped;
  ZQTextView upper = *part;
  if (!isAscii(upper)) {
    mapped = ZQUnicode::upper(upper);
    upper = mapped;
  }
  if (upper.empty()) return u"Z999";
  ZQText code(1, asciiUpper(upper[0]));
  char16_t previous = 0;
  for (size_t i = 1; i < upper.size() && code.size() < 4; ++i)
    if (char16_t digit = codeof(asciiUpper(upper[i]), previous)) code += digit;
  code.resize(4, u'0');
  return code;
}

ZQText ZQGedcomName::key() const {
  ZQText key(1, firstInitial());
  key += soundex();
  if (!isAscii(key)) return ZQUnicode::upper(key);
  for (char16_t& c : key) c = asciiUpper(c);
  return key;
}

ZQText ZQGedcomName::keyOf(ZQOptTextView value) {
  if (!value || !isAscii(*value)) return ZQGedcomName(value).key();
  // The runs and the surname as the constructor finds them: the initial is
  // the first character of the first run outside the surname; the soundex
  // reads the surname's runs, and white between them (one space in the
  // joined surname) only ends a run of equal digits, as a space would.
  const ZQTextView text = *value;
  const size_t size = text.size();
  const auto isWhite = isAsciiWhite;
  char16_t initial = 0;
  size_t at = 0;
  while (at < size && text[at] != u'/' && isWhite(text[at])) ++at;
  if (at < size && text[at] != u'/') initial = text[at];
  while (at < size && text[at] != u'/') ++at;

  ZQText key(5, u'0');
  size_t written = 0;  // of the soundex, after the initial
  if (at < size) {
    ++at;  // the opening slash
    while (at < size && isWhite(text[at])) ++at;
    if (at < size && text[at] != u'/') {
      key[1] = asciiUpper(text[at++]);
      written = 1;
      char16_t previous = 0;
      for (; at < size && text[at] != u'/'; ++at)
        if (written < 4)
          if (char16_t digit = codeof(asciiUpper(text[at]), previous)) key[1 + written++] = digit;
    }
    if (at < size) ++at;  // the closing slash
    // A name with nothing before its surname takes its initial after it.
    while (!initial && at < size) {
      if (text[at] != u'/' && !isWhite(text[at])) initial = text[at];
      ++at;
    }
  }
  if (written == 0) key.replace(1, 4, u"Z999");
  key[0] = initial ? asciiUpper(initial) : u'0';
  return key;
}

int32_t ZQGedcomName::partsInPlace(ZQOptTextView value, std::vector<ZQTextView>& parts, ZQText& joinedSurname) {
  parts.clear();
  if (!value) return -1;
  // The value is read run by run, a run being characters that are neither
  // white nor slashes. Before the first slash each run is a part; the runs
  // up to the next slash, joined by single spaces, are the surname (none
  // for "//"); after it, slashes only separate parts as white does.
  const ZQTextView text = *value;
  const size_t size = text.size();
  const auto isWhite = [](char16_t c) { return c < 0x80 ? isAsciiWhite(c) : ZQUnicode::isWhiteOrNewline(c); };
  const auto addRuns = [&](size_t from, size_t to) {
    while (from < to) {
      size_t end = from;
      while (end < to && text[end] != u'/' && !isWhite(text[end])) ++end;
      if (end > from) parts.push_back(text.substr(from, end - from));
      from = end == from ? from + 1 : end;
    }
  };
  const size_t opening = std::min(text.find(u'/'), size);
  addRuns(0, opening);
  if (opening == size) return -1;
  const size_t closing = std::min(text.find(u'/', opening + 1), size);
  const size_t surnameAt = parts.size();
  addRuns(opening + 1, closing);
  int32_t surnameIndex = -1;
  if (parts.size() > surnameAt) {
    surnameIndex = static_cast<int32_t>(surnameAt);
    if (parts.size() > surnameAt + 1) {
      joinedSurname.assign(parts[surnameAt]);
      for (size_t run = surnameAt + 1; run < parts.size(); ++run) {
        joinedSurname += u' ';
        joinedSurname += parts[run];
      }
      parts.resize(surnameAt);
      parts.push_back(joinedSurname);
    }
  }
  if (closing < size) addRuns(closing + 1, size);
  return surnameIndex;
}

ZQText ZQGedcomName::formatSurnameFirst(bool surnameFirst, bool surnameUpper, int32_t /*maxLength*/) const {
  const ZQText* part = surnamePart();
  ZQText shownSurname;
  if (!part) shownSurname = u"____";
  else if (surnameUpper) shownSurname = ZQUnicode::upper(*part);
  else if (ZQDeliverable::isPowerPC()) shownSurname = capitalised(*part);
  else shownSurname = *part;

  ZQText out;
  if (surnameFirst) {
    out = shownSurname;
    bool first = true;
    for (size_t i = 0; i < parts_.size(); ++i) {
      if (static_cast<int32_t>(i) == surnameIndex_) continue;
      out += first ? u", " : u" ";
      out += parts_[i];
      first = false;
    }
    return out;
  }
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (i > 0) out += u' ';
    out += static_cast<int32_t>(i) == surnameIndex_ ? shownSurname : parts_[i];
  }
  return out;
}

ZQText ZQGedcomName::formatSurnameFirst(ZQOptTextView value, bool surnameFirst, bool surnameUpper,
                                        int32_t maxLength) {
  // A surname as written is capitalised on the PowerPC deliverable.
  const bool capitalises = !surnameUpper && ZQDeliverable::isPowerPC();
  if (!value || capitalises || !isAscii(*value))
    return ZQGedcomName(value).formatSurnameFirst(surnameFirst, surnameUpper, maxLength);
  // The value is read run by run, a run being characters that are neither
  // white nor slashes. Before the first slash each run is a part; the runs
  // up to the next slash, joined by single spaces, are the surname (none
  // for "//"); after it, slashes only separate parts as white does.
  const ZQTextView text = *value;
  const size_t size = text.size();
  const auto isWhite = isAsciiWhite;
  const auto forEachRun = [&](size_t from, size_t to, auto visit) {
    while (from < to) {
      if (text[from] == u'/' || isWhite(text[from])) {
        ++from;
        continue;
      }
      size_t end = from;
      while (end < to && text[end] != u'/' && !isWhite(text[end])) ++end;
      visit(text.substr(from, end - from));
      from = end;
    }
  };
  const size_t opening = std::min(text.find(u'/'), size);
  const size_t closing = opening < size ? std::min(text.find(u'/', opening + 1), size) : size;
  const size_t after = std::min(closing + 1, size);

  ZQText out;
  out.reserve(size + 4);
  // Appends the surname, after a space when something is written already;
  // whether there is one.
  const auto appendSurname = [&] {
    bool any = false;
    forEachRun(std::min(opening + 1, size), closing, [&](ZQTextView run) {
      if (!out.empty()) out += u' ';
      any = true;
      const size_t start = out.size();
      out += run;
      if (surnameUpper)
        for (size_t i = start; i < out.size(); ++i) out[i] = asciiUpper(out[i]);
    });
    return any;
  };
  if (surnameFirst) {
    if (!appendSurname()) out = u"____";
    bool first = true;
    const auto given = [&](ZQTextView run) {
      out += first ? u", " : u" ";
      out += run;
      first = false;
    };
    forEachRun(0, opening, given);
    forEachRun(after, size, given);
    return out;
  }
  const auto part = [&](ZQTextView run) {
    if (!out.empty()) out += u' ';
    out += run;
  };
  forEachRun(0, opening, part);
  appendSurname();
  forEachRun(after, size, part);
  return out;
}

ZQText ZQGedcomName::description() const {
  ZQText out;
  for (size_t i = 0; i < parts_.size(); ++i) {
    int32_t index = static_cast<int32_t>(i);
    if (index == surnameIndex_) {
      out += u'/';
      out += parts_[i];
      out += u'/';
      continue;
    }
    if (i > 0 && index - 1 != surnameIndex_) out += u' ';
    out += parts_[i];
  }
  return out;
}

bool ZQGedcomName::containPartial(const ZQGedcomName& partial, const ZQGedcomName& full) {
  const ZQText* partialSurname = partial.surnamePart();
  const ZQText* fullSurname = full.surnamePart();
  if (!partialSurname || !fullSurname) return false;
  if (!pieceMatch(ZQUnicode::upper(*partialSurname), ZQUnicode::upper(*fullSurname))) return false;

  // One position in the full name's given names, shared by every typed one,
  // so the typed names must fit distinct names in the same order.
  size_t j = 0;
  for (size_t p = 0; p < partial.parts_.size(); ++p) {
    if (static_cast<int32_t>(p) == partial.surnameIndex_) continue;
    ZQText typed = ZQUnicode::lower(partial.parts_[p]);
    bool matched = false;
    while (!matched && j < full.parts_.size()) {
      size_t tried = j++;
      if (static_cast<int32_t>(tried) == full.surnameIndex_) continue;
      matched = pieceMatch(typed, ZQUnicode::lower(full.parts_[tried]));
    }
    if (!matched) return false;
  }
  return true;
}

char16_t codeof(char16_t c, char16_t& previous) {
  static constexpr char kDigits[] = "01230120022455012623010202";  // A to Z
  char16_t digit = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(kDigits[c - u'A']) : u'0';
  if (digit == u'0') {
    previous = 0;
    return 0;
  }
  if (digit == previous) return 0;
  previous = digit;
  return digit;
}

bool pieceMatch(std::optional<ZQTextView> a, std::optional<ZQTextView> b) {
  // A missing or empty string reads as first character 0 and length 0.
  ZQTextView first = a.value_or(ZQTextView());
  ZQTextView second = b.value_or(ZQTextView());
  char16_t firstA = first.empty() ? 0 : first[0];
  char16_t firstB = second.empty() ? 0 : second[0];
  if (firstA != firstB) return false;
  size_t i = 1;
  for (size_t j = 1; i < first.size() && j < second.size(); ++j)
    if (first[i] == second[j]) ++i;
  return i == first.size();
}
