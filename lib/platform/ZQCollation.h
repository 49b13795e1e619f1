#pragma once
// Locale-aware, case-insensitive comparison in the user's locale (accents
// still count). In the C or POSIX locale the root collation is used, since
// ICU's POSIX collation would order upper case before lower case.

#include <string>
#include <vector>

#include "platform/ZQText.h"

class ZQCollation {
 public:
  // Negative, zero or positive.
  static int compareIgnoringCase(ZQTextView a, ZQTextView b);
  // A byte string whose plain byte order is the order of compareIgnoringCase;
  // computing it once per item makes large sorts cheap.
  static std::string sortKey(ZQTextView text);
  // The sort keys of many texts, in their order: a long list is cut into
  // ranges that are keyed side by side.
  static std::vector<std::string> sortKeys(const std::vector<ZQTextView>& texts);
  // Rebuilds the collator from the current environment (LC_ALL, LC_COLLATE,
  // LANG); tests use it after changing the locale.
  static void reset();
};
