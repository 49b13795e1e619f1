#pragma once
// The search the viewer falls back to when the name search (indisWithName)
// finds nobody: the persons for whom every typed word is the start of a
// word of one of their NAME values, case and accents ignored, in name
// order. "J /Sm/" finds John Smith and Jane Smythe, "/Windsor/" every
// Windsor. Slashes, spaces and punctuation separate words on both sides.

#include <vector>

#include "platform/ZQText.h"

class ZQGedcomIndiRecord;
class ZQGedcomRecordSet;

class ZQNameWordSearch {
 public:
  explicit ZQNameWordSearch(ZQTextView typed);

  // No word typed: nothing matches.
  bool empty() const { return words_.empty(); }
  // Every typed word starts a word of the name value.
  bool matches(ZQTextView nameValue) const;
  // The persons with a NAME value that matches, in name order.
  std::vector<ZQGedcomIndiRecord*> indisIn(const ZQGedcomRecordSet& records) const;

  // The name search of the record set; the word search only when it finds nobody.
  static std::vector<ZQGedcomIndiRecord*> indisWithNameOrWords(const ZQGedcomRecordSet& records,
                                                               const ZQOptText& typed);

  // The text's words, case-folded and without accents, each followed by
  // one space: "Ångström /Dü-Pré/" gives "angstrom du pre ".
  static void foldWords(ZQTextView text, ZQText& folded);

 private:
  std::vector<ZQText> words_;  // folded, without the trailing space
  mutable ZQText scratch_;     // one name's folded words, reused from name to name
};
