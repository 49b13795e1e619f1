#include "ZQAnsel.h"

#include <array>

#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"
#include "platform/ZQUnicode.h"

namespace {

// Bytes 0x80 to 0xFF; 0 for a byte without a meaning.
constexpr std::array<uint16_t, 128> kUnicodeEquivalents = {
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0, 0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,
    // 0xB0
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,
    0x0131, 0x00A3, 0x00F0, 0, 0x01A1, 0x01B0, 0x0020, 0x0020,
    // 0xC0
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,
    0x20AC, 0, 0, 0, 0, 0x0065, 0x006F, 0x00DF,
    // 0xD0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xE0
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
    // 0xF0
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,
    0x031C, 0x032E, 0xFE22, 0xFE23, 0, 0, 0x0313, 0,
};

}  // namespace

uint16_t ZQAnsel::unicodeEquivalent(uint16_t c) {
  if (c < 0x80 || c > 0xFF) return c;
  return kUnicodeEquivalents[c - 0x80];
}

ZQText ZQAnsel::stringFromData(std::string_view data) {
  // Each byte gives at most one unit, so the output never grows.
  ZQText out;
  ZQMemory::resizeLarge(out, data.size());
  size_t length = 0;
  std::array<char16_t, kMaxPendingMarks> marks{};
  int numMarks = 0;
  bool pending = false;
  bool anyMarks = false;

  for (const char byte : data) {
    const auto b = static_cast<unsigned char>(byte);
    if (!pending) {
      if (b < 0x80) {
        out[length++] = b;
      } else if (spacingCharacter(b)) {
        out[length++] = unicodeEquivalent(b);
      } else if (nonSpacingDiacritic(b)) {
        marks[0] = unicodeEquivalent(b);
        numMarks = 1;
        pending = true;
      } else {
        ZQLog::write("impossible case in stringFromAnselString:");
      }
      continue;
    }
    if (nonSpacingDiacritic(b)) {
      if (numMarks < kMaxPendingMarks) marks[numMarks++] = unicodeEquivalent(b);
      continue;
    }
    // The run ends here: its marks follow the character that carries them.
    if (b < 0x80)
      out[length++] = b;
    else if (spacingCharacter(b))
      out[length++] = unicodeEquivalent(b);
    for (int i = 0; i < numMarks; ++i) out[length++] = marks[i];
    anyMarks = true;
    numMarks = 0;
    pending = false;
  }
  // Marks still pending at the end have no letter and are dropped.
  out.resize(length);
  // Without marks nothing can compose (ASCII and the spacing letters are
  // all in composed form already), which spares large files a copy.
  if (!anyMarks) return out;
  return ZQUnicode::precomposed(out);
}
