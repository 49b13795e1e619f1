#pragma once
// Text across the edge between the model and Qt: both are UTF-16.

#include <QString>

#include "platform/ZQText.h"

inline QString toQString(ZQTextView text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline ZQText fromQString(const QString& text) {
  return ZQText(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}
