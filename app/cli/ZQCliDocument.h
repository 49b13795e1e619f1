#pragma once
// A GEDCOM file opened as the viewer opens it: its error list and, when the
// file could be read, its record set.

#include <memory>
#include <string>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomRecordSet.h"

class ZQCliDocument {
 public:
  // Never fails: an unreadable file gives a document without record set
  // whose error list holds the cantReadSource report.
  static std::unique_ptr<ZQCliDocument> open(const std::string& path);
  // The same as a command's first step: null, with "cannot read PATH" (or
  // "not enough memory to read PATH") written, when the file gives no
  // record set.
  static std::unique_ptr<ZQCliDocument> openOrReport(const std::string& path);

  bool readable() const { return file_.recordSet() != nullptr; }
  bool ranOutOfMemory() const { return file_.ranOutOfMemory(); }
  const ZQGedcomErrors& errors() const { return *file_.errors(); }
  const ZQProblemList& problems() const { return file_.errors()->problems(); }
  // Absent when the file could not be read.
  const ZQGedcomRecordSet* recordSet() const { return file_.recordSet(); }

 private:
  explicit ZQCliDocument(const std::string& path) : file_(path, nullptr, ZQGedcomFile::DecodedText::GivenBack) {}

  ZQGedcomFile file_;
};
