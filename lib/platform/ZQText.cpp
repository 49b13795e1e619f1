/*
 * Converts text between UTF-16 and UTF-8: toUtf8 encodes by hand, one code point per pass,
 * fromUtf8 leaves the decoding to ICU, and logText builds on toUtf8.
 */
#include "platform/ZQText.h"

#include <unicode/ustring.h>

std::string toUtf8(ZQTextView text) {
  std::string out;
  // Exact for ASCII only; a unit can need three bytes, so the string may still grow.
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    char32_t c = text[i++];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Testing i < n first keeps a high
    // surrogate at the end from reading past the view.
    if (c >= 0xD800 && c <= 0xDBFF && i < n && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // an unpaired surrogate has no UTF-8 form
    }
    if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

ZQText fromUtf8(std::string_view utf8) {
  ZQText out;
  if (utf8.empty()) return out;
  out.resize(utf8.size());  // UTF-16 never needs more units than UTF-8 has bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  // A failed conversion gives the same empty text as empty input.
  if (U_FAILURE(status)) return ZQText();
  // Drops the unused tail: C3 A9 is two bytes but one unit.
  out.resize(static_cast<size_t>(length));
  return out;
}

std::string logText(ZQOptTextView text) { return text ? toUtf8(*text) : std::string("(null)"); }
