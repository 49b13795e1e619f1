#pragma once
// ANSEL (ANSI Z39.47 with the GEDCOM additions): byte classes for the
// character-set detection, and the decoder. Bytes 0x00 to 0x7F are ASCII;
// from 0xA1 up are letters, signs and non-spacing diacritics, the latter
// written before the letter they belong to.

#include <cstdint>
#include <string_view>

#include "platform/ZQText.h"

class ZQAnsel {
 public:
  // The classifiers take a byte value (any 16-bit value is accepted).
  static constexpr bool validAnselCharacter(uint16_t c) {
    return (c >= 0xA1 && c <= 0xAE) || (c >= 0xB0 && c <= 0xBA) || (c >= 0xBC && c <= 0xC8) ||
           (c >= 0xCD && c <= 0xCF) || nonSpacingDiacritic(c);
  }
  // Printable ASCII and the line ends LF, VT and CR; not TAB, not DEL.
  static constexpr bool validAsciiCharacter(uint16_t c) {
    return (c >= 0x20 && c <= 0x7E) || c == 0x0A || c == 0x0B || c == 0x0D;
  }
  static constexpr bool spacingCharacter(uint16_t c) {
    return (c >= 0xA1 && c <= 0xAE) || (c >= 0xB0 && c <= 0xBA) || c == 0xBC || c == 0xBD ||
           (c >= 0xC0 && c <= 0xC8);
  }
  static constexpr bool nonSpacingDiacritic(uint16_t c) { return (c >= 0xE0 && c <= 0xFB) || c == 0xFE; }

  // The code point of a byte from 0x80 to 0xFF, 0 where it has none; every
  // other value is returned unchanged.
  static uint16_t unicodeEquivalent(uint16_t c);

  // Decodes a whole block: each run of diacritics moves behind the letter
  // that follows it (at most 18 marks a run), bytes without a meaning are
  // dropped, and the result is composed to NFC. Never fails.
  static ZQText stringFromData(std::string_view data);

  // A run of diacritics keeps at most this many marks.
  static constexpr int kMaxPendingMarks = 18;
};
