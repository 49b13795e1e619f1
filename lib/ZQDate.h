#pragma once
// A GEDCOM date value ("12 JAN 1850", "BET 1850 AND 1860", ...), kept only
// for its year: the last word of exactly four ASCII digits. Every date form
// is accepted without judging it.

#include <optional>

#include "platform/ZQText.h"

class ZQDate {
 public:
  // No date for an absent, empty or blank value; otherwise a date, with or
  // without a year.
  static std::optional<ZQDate> initFromString(ZQOptTextView value);

  // The year as written, or absent when the value has no four-digit word.
  const ZQOptText& yearString() const { return yearString_; }
  void setYearString(ZQOptText year) { yearString_ = std::move(year); }

  // The characters a year is made of, and those that cut a value into words.
  static constexpr ZQTextView numericCharacterSet() { return u"0123456789"; }
  static constexpr ZQTextView partSeparatorCharacterSet() { return u" \t,-_/.()[]{}<>"; }

 private:
  ZQOptText yearString_;
};
