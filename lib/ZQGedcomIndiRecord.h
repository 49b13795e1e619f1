#pragma once
// A person record (INDI): its NAME, FAMC and FAMS lines and its first SEX
// line, all level-1 lines collected once at construction, and the parse of
// its first name. The derived values shown in the person table live in files
// of their own.

#include <memory>

#include "ZQGedcomRecord.h"

class ZQGedcomName;

class ZQGedcomIndiRecord : public ZQGedcomRecord {
 public:
  ZQGedcomIndiRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);
  ~ZQGedcomIndiRecord() override;

  // The parse of the first NAME value; absent without a NAME line.
  const ZQGedcomName* gedcomName() const { return gedcomName_.get(); }
  const ZQGedcomNodes& nameArray() const { return nameArray_; }
  const ZQGedcomNodes& famcArray() const { return famcArray_; }
  const ZQGedcomNodes& famsArray() const { return famsArray_; }
  ZQGedcomNode* sex() const { return sex_; }

  // The first line of each list, or absent.
  ZQGedcomNode* name() const { return nameArray_.empty() ? nullptr : nameArray_.front(); }
  ZQGedcomNode* famc() const { return famcArray_.empty() ? nullptr : famcArray_.front(); }
  ZQGedcomNode* fams() const { return famsArray_.empty() ? nullptr : famsArray_.front(); }

 private:
  std::unique_ptr<ZQGedcomName> gedcomName_;
  ZQGedcomNodes nameArray_;
  ZQGedcomNodes famcArray_;
  ZQGedcomNodes famsArray_;
  ZQGedcomNode* sex_ = nullptr;
};
