/*
 * Turns an optional text into a record set that replaces the previous one; the error list is not
 * emptied in between.
 */
#include "ZQGedcomSource.h"

#include "ZQGedcomRecordSet.h"

ZQGedcomSource::ZQGedcomSource() = default;

// Defined here because destroying the unique_ptr needs the complete ZQGedcomRecordSet.
ZQGedcomSource::~ZQGedcomSource() = default;

void ZQGedcomSource::readString(const ZQOptText& text, std::shared_ptr<const void> textOwner, bool releaseText) {
  std::optional<ZQTextView> view;
  if (text) view = ZQTextView(*text);
  recordSet_ = std::make_unique<ZQGedcomRecordSet>(view, &errors_, std::move(textOwner), releaseText);
}

void ZQGedcomSource::releaseRecordSet() { recordSet_.reset(); }
