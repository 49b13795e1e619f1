#pragma once
// The Unicode services the model relies on, over ICU. Every operation is
// stateless for its caller; ICU objects are built once and kept.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ZQText.h"

class ZQUnicode {
 public:
  // Full case mapping in the root locale: "straße" upper-cases to "STRASSE".
  static ZQText upper(ZQTextView text);
  static ZQText lower(ZQTextView text);

  // Canonical composition (NFC).
  static ZQText precomposed(ZQTextView text);
  // The pieces one after the other, in one text; the pieces are used up.
  static ZQText joined(std::vector<ZQText>&& pieces);

  // The default comparison: code-unit order, with canonically equivalent
  // sequences equal. Answers negative, zero or positive.
  static int compare(ZQTextView a, ZQTextView b);

  // The white space of a GEDCOM line: TAB and every space separator (Zs).
  static bool isWhite(char16_t c) { return c < 0x80 ? c == u' ' || c == u'\t' : isSpaceSeparator(c); }
  // White space and newlines: the space separators, U+0009 to U+000D, U+0085,
  // U+2028 and U+2029.
  static bool isWhiteOrNewline(char16_t c);
  // The characters that end a line of text: LF, VT, FF, CR, NEL, LS, PS.
  static bool isLineEnd(char16_t c) {
    // Text between CR and NEL, nearly every character of a file, is decided by one test.
    if (static_cast<char16_t>(c - 0x0E) < 0x85 - 0x0E) return false;
    return static_cast<char16_t>(c - 0x0A) <= 3 || c == 0x85 || (c | 1) == 0x2029;
  }

  // The position of the first line end at or after `from`, or the text's
  // length; and the number of line ends in the text. A load runs both over
  // every character of a file, eight characters at a time (SIMD).
  static size_t findLineEnd(ZQTextView text, size_t from);
  static size_t countLineEnds(ZQTextView text);
  // Bit i set where at[i] is a line end, for the 64 units from `at`, which
  // must all be readable: a cutter of many short lines takes their ends
  // from one word instead of a search for each.
  static uint64_t lineEndBits(const char16_t* at);

  // Cuts the text at every line-end character; every such character ends a
  // piece, so CR LF leaves an empty piece and a final line end a last empty
  // piece. The pieces point into `text`.
  static std::vector<ZQTextView> splitLines(ZQTextView text);

  // Reads an integer at `pos`: an optional "+" or "-" followed by one or more
  // decimal digits, clamped to the 32-bit range. On success `pos` moves past
  // it; without digits nothing is read and `pos` stays.
  static std::optional<int32_t> scanInt(ZQTextView text, size_t& pos);

 private:
  static bool isSpaceSeparator(char16_t c);
};
