#pragma once
// Why a file cannot be opened at all, told before the open document is
// given up: missing, a folder, not readable, empty, or no GEDCOM text.

#include <QString>

class ZQFileOpenCheck {
 public:
  // Empty when the file may be opened; else a sentence for the user.
  static QString reason(const QString& path);
};
