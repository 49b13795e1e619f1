#include "ZQGedcomSource.h"

#include "ZQGedcomRecordSet.h"

ZQGedcomSource::ZQGedcomSource() = default;

ZQGedcomSource::~ZQGedcomSource() = default;

void ZQGedcomSource::readString(const ZQOptText& text) {
  std::optional<ZQTextView> view;
  if (text) view = ZQTextView(*text);
  recordSet_ = std::make_unique<ZQGedcomRecordSet>(view, &errors_);
}

void ZQGedcomSource::releaseRecordSet() { recordSet_.reset(); }
