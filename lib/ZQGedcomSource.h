#pragma once
// The base of every GEDCOM source: it owns the error list into which reading
// and checking report, and the record set built from the source's text.

#include <memory>

#include "ZQGedcomErrors.h"
#include "platform/ZQText.h"

class ZQGedcomRecordSet;

class ZQGedcomSource {
 public:
  ZQGedcomSource();
  virtual ~ZQGedcomSource();
  // The record set keeps a pointer to the error list, so a source stays put.
  ZQGedcomSource(const ZQGedcomSource&) = delete;
  ZQGedcomSource& operator=(const ZQGedcomSource&) = delete;

  // Absent (nullptr) until a text was read.
  ZQGedcomRecordSet* recordSet() const { return recordSet_.get(); }
  ZQGedcomErrors* errors() { return &errors_; }
  const ZQGedcomErrors* errors() const { return &errors_; }

 protected:
  // Builds the record set from the whole text (absent gives a set without
  // records); it reports into this source's error list. With an owner that
  // keeps the text alive, the loaded lines refer into the text;
  // `releaseText`: see ZQGedcomRecord::gedcomRecordsFromText.
  void readString(const ZQOptText& text, std::shared_ptr<const void> textOwner = nullptr, bool releaseText = false);
  void releaseRecordSet();

 private:
  // Declared before the record set, so that it is destroyed after it.
  ZQGedcomErrors errors_;
  std::unique_ptr<ZQGedcomRecordSet> recordSet_;
};
