#include "ZQAnsel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"
#include "platform/ZQParallel.h"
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

namespace {

// Bytes shorter than this are decoded in one piece.
constexpr size_t kMinimumDecodeRange = 1 << 20;

// Decodes bytes that start where no run of diacritics is open into `out`;
// gives whether any mark was placed.
bool decodeRange(std::string_view data, ZQText& out) {
  // Each byte gives at most one unit, so the output never grows.
  ZQMemory::resizeLarge(out, data.size());
  size_t length = 0;
  std::array<char16_t, ZQAnsel::kMaxPendingMarks> marks{};
  int numMarks = 0;
  bool pending = false;
  bool anyMarks = false;

  for (const char byte : data) {
    const auto b = static_cast<unsigned char>(byte);
    if (!pending) {
      if (b < 0x80) {
        out[length++] = b;
      } else if (ZQAnsel::spacingCharacter(b)) {
        out[length++] = ZQAnsel::unicodeEquivalent(b);
      } else if (ZQAnsel::nonSpacingDiacritic(b)) {
        marks[0] = ZQAnsel::unicodeEquivalent(b);
        numMarks = 1;
        pending = true;
      } else {
        ZQLog::write("impossible case in stringFromAnselString:");
      }
      continue;
    }
    if (ZQAnsel::nonSpacingDiacritic(b)) {
      if (numMarks < ZQAnsel::kMaxPendingMarks) marks[numMarks++] = ZQAnsel::unicodeEquivalent(b);
      continue;
    }
    // The run ends here: its marks follow the character that carries them.
    if (b < 0x80)
      out[length++] = b;
    else if (ZQAnsel::spacingCharacter(b))
      out[length++] = ZQAnsel::unicodeEquivalent(b);
    for (int i = 0; i < numMarks; ++i) out[length++] = marks[i];
    anyMarks = true;
    numMarks = 0;
    pending = false;
  }
  // Marks still pending at the end have no letter and are dropped.
  out.resize(length);
  return anyMarks;
}

}  // namespace

ZQText ZQAnsel::stringFromData(std::string_view data) {
  // A large block is decoded in ranges side by side. A range may start
  // after any byte that is not a diacritic: no run is open there, so the
  // pieces join into exactly what one pass makes.
  const std::vector<size_t> starts =
      ZQParallel::rangeStarts(data.size(), kMinimumDecodeRange, [data](size_t position) {
        while (position < data.size() && nonSpacingDiacritic(static_cast<unsigned char>(data[position - 1])))
          ++position;
        return position;
      });
  struct Piece {
    ZQText text;
    bool placedMarks = false;
  };
  std::vector<Piece> decoded = ZQParallel::mapBetween(starts, [data](size_t, size_t begin, size_t end) {
    Piece piece;
    piece.placedMarks = decodeRange(data.substr(begin, end - begin), piece.text);
    return piece;
  });
  std::vector<ZQText> pieces;
  pieces.reserve(decoded.size());
  bool placedMarks = false;
  for (Piece& piece : decoded) {
    pieces.push_back(std::move(piece.text));
    placedMarks = placedMarks || piece.placedMarks;
  }
  ZQText out = ZQUnicode::joined(std::move(pieces));
  // Without marks nothing can compose (ASCII and the spacing letters are
  // all in composed form already), which spares large files a copy.
  if (!placedMarks) return out;
  return ZQUnicode::precomposed(out);
}
