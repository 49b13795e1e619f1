/*
 * Turns typed text and NAME values into the same folded form, lower-case words without accents and
 * each closed by one space, so that a plain substring search can compare them. The constructor
 * splits the folded typed text into words once; indisIn then runs matches over the persons' NAME
 * values and sorts the hits. Since matches writes the shared scratch_ buffer even though it is
 * const, one object serves one thread at a time.
 */
#include "ZQNameWordSearch.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQIndiSorter.h"

namespace {

// A code point that continues a word: letters, digits and the marks an
// accent is written with.
bool isWordPart(UChar32 c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  if (u_isalnum(c)) return true;
  const int8_t type = u_charType(c);
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

// Folds one code point to one, so "ß" stays "ß" and is not found by "ss".
void appendFolded(UChar32 c, ZQText& out) {
  c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  if (U_IS_BMP(c)) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(U16_LEAD(c));
    out += static_cast<char16_t>(U16_TRAIL(c));
  }
}

}  // namespace

void ZQNameWordSearch::foldWords(ZQTextView text, ZQText& folded) {
  // ICU's canonical decomposition splits a letter from its accents, which
  // are dropped; case folding then makes "É" and "e" the same.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  folded.clear();
  bool inWord = false;
  icu::UnicodeString decomposition;
  for (size_t i = 0; i < text.size();) {
    UChar32 c;
    // Moves i on by one or two units; an unpaired surrogate comes out as itself and, being no word
    // part, separates words.
    U16_NEXT(text.data(), i, text.size(), c);
    if (!isWordPart(c)) {
      if (inWord) folded += u' ';
      inWord = false;
      continue;
    }
    inWord = true;
    if (c < 0x80) {
      folded += static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
      continue;
    }
    // A code point without a decomposition is folded as it is. A mark standing alone is dropped,
    // so "e" followed by U+0301 gives "e", just as "é" does.
    if (!U_SUCCESS(status) || !nfd->getDecomposition(c, decomposition)) {
      if (u_charType(c) != U_NON_SPACING_MARK) appendFolded(c, folded);
      continue;
    }
    for (int32_t j = 0; j < decomposition.length();) {
      UChar32 part = decomposition.char32At(j);
      j += U16_LENGTH(part);
      if (u_charType(part) != U_NON_SPACING_MARK) appendFolded(part, folded);
    }
  }
  if (inWord) folded += u' ';
}

ZQNameWordSearch::ZQNameWordSearch(ZQTextView typed) {
  ZQText folded;
  foldWords(typed, folded);
  size_t start = 0;
  for (size_t space; (space = folded.find(u' ', start)) != ZQText::npos; start = space + 1) {
    // A run of nothing but dropped accents leaves a bare space; the empty word it would give
    // starts every word, so it is skipped.
    if (space > start) words_.emplace_back(folded.substr(start, space - start));
  }
}

bool ZQNameWordSearch::matches(ZQTextView nameValue) const {
  if (words_.empty()) return false;
  foldWords(nameValue, scratch_);
  for (const ZQText& word : words_) {
    bool found = false;
    // In "joann ann " the word "ann" is met first at 2, inside a word, then at 6 after a space,
    // which counts.
    for (size_t at = scratch_.find(word); at != ZQText::npos; at = scratch_.find(word, at + 1)) {
      if (at == 0 || scratch_[at - 1] == u' ') {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

std::vector<ZQGedcomIndiRecord*> ZQNameWordSearch::indisIn(const ZQGedcomRecordSet& records) const {
  std::vector<ZQGedcomIndiRecord*> found;
  if (words_.empty()) return found;
  for (ZQGedcomIndiRecord* person : records.indiRecords()) {
    bool fits = false;
    // All typed words must fit the same NAME value; words spread over two NAME lines don't add up.
    person->forEachChild(u"NAME", [&](const ZQGedcomRecord::Line& line) {
      if (!fits && line.hasValue()) fits = matches(*person->valueOf(line));
    });
    if (fits) found.push_back(person);
  }
  ZQIndiSorter::sortByName(found);
  return found;
}

std::vector<ZQGedcomIndiRecord*> ZQNameWordSearch::indisWithNameOrWords(const ZQGedcomRecordSet& records,
                                                                        const ZQOptText& typed) {
  std::vector<ZQGedcomIndiRecord*> found = records.indisWithName(typed);
  if (!found.empty() || !typed) return found;
  return ZQNameWordSearch(*typed).indisIn(records);
}
