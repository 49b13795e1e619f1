#pragma once
// One personal name, the value of a NAME line such as "John Henry /Smith/ Jr",
// split into its parts with the slashed part as the surname. Immutable once
// built; every derived value is computed on request.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ZQText.h"

class ZQGedcomName {
 public:
  // Never fails; an absent value counts as empty.
  explicit ZQGedcomName(ZQOptTextView value);

  // The value exactly as given, absent or not.
  const ZQOptText& original() const { return original_; }
  // Absent (nullptr) when the value holds no part; never holds an empty part.
  const std::vector<ZQText>* parts() const { return parts_.empty() ? nullptr : &parts_; }
  // Position of the surname in parts(), or -1.
  int32_t surnameIndex() const { return surnameIndex_; }

  ZQOptText surname() const;
  std::vector<ZQText> givenNames() const;
  // First character of the first part that is not the surname, else u'0'.
  char16_t firstInitial() const;
  // Always 4 characters; "Z999" without a surname.
  ZQText soundex() const;
  // The first initial and the soundex, upper-cased: "JS530". Never absent.
  ZQText key() const;
  // ZQGedcomName(value).key(), read straight from an ASCII value without
  // splitting it into parts (a large file has a name for every person);
  // other values are parsed.
  static ZQText keyOf(ZQOptTextView value);
  // The parts and the surnameIndex() of ZQGedcomName(value), read in place:
  // each part is a view of the value, but a surname of several runs, which
  // is joined into `joinedSurname` and viewed there. `parts` is cleared
  // first. A sort reads every person's name once and need keep none.
  static int32_t partsInPlace(ZQOptTextView value, std::vector<ZQTextView>& parts, ZQText& joinedSurname);

  // "SMITH, John Henry Jr" or "John Henry SMITH Jr". maxLength is kept from
  // the original interface and never shortens the result.
  ZQText formatSurnameFirst(bool surnameFirst, bool surnameUpper, int32_t maxLength) const;
  // ZQGedcomName(value).formatSurnameFirst(...), written straight from an
  // ASCII value: the person table shows every person's name once.
  static ZQText formatSurnameFirst(ZQOptTextView value, bool surnameFirst, bool surnameUpper, int32_t maxLength);
  // The name written back with slashes: "John Henry/Smith/Jr".
  ZQText description() const;

  // Whether a typed partial name fits a full name: the surnames and then the
  // given names, in order, match as abbreviations (pieceMatch).
  static bool containPartial(const ZQGedcomName& partial, const ZQGedcomName& full);

 private:
  const ZQText* surnamePart() const {
    return surnameIndex_ >= 0 ? &parts_[static_cast<size_t>(surnameIndex_)] : nullptr;
  }

  ZQOptText original_;
  std::vector<ZQText> parts_;
  int32_t surnameIndex_ = -1;
};

// The soundex digit of c ('1' to '6'), or 0 when nothing is to be written;
// `previous` carries the last digit from one character to the next.
char16_t codeof(char16_t c, char16_t& previous);

// Whether a abbreviates b: same first character, and the rest of a occurs in
// the rest of b in order. Exact comparison; an absent a never matches.
bool pieceMatch(std::optional<ZQTextView> a, std::optional<ZQTextView> b);
