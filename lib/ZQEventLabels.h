#pragma once
// The readable names of the event and attribute tags a person or family
// record may hold, across the GEDCOM releases 5.5, 5.5.1 and 7.0 (Birth for
// BIRT, Occupation for OCCU ...). The person page lists a record's events
// by these names; a user tag (one starting with "_") is shown as written.

#include <optional>

#include "platform/ZQText.h"

class ZQEventLabels {
 public:
  // The label of a standard event or attribute tag, or absent for any other
  // tag (NAME, FAMC, NOTE, user tags ...).
  static std::optional<ZQTextView> labelOf(ZQTextView tag);
  // True for a tag that labelOf knows.
  static bool isEvent(ZQTextView tag) { return labelOf(tag).has_value(); }
  // True for a tag of the file's own making ("_MILT").
  static bool isUserTag(ZQTextView tag) { return !tag.empty() && tag.front() == u'_'; }
};
