#pragma once
// A person record (INDI): its NAME, FAMC and FAMS lines and its first SEX
// line, all level-1 lines collected once at construction, and the parse of
// its first name. The derived values shown in the person table live in files
// of their own.

#include <cstdint>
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

  // Summaries for the person table (ZQGedcomIndiRecordSummaries.cpp). Years
  // fall back from BIRT to BAPT, CHR, BAPM and from DEAT to BURI; places are
  // the last part of the event's PLAC, the region before a trailing Canada
  // or United States.
  ZQOptText birthYear() const;
  ZQOptText deathYear() const;
  ZQOptText birthPlace() const;
  ZQOptText deathPlace() const;
  // The name's display form; absent without a NAME line.
  ZQOptText nameSurnameFirst(bool surnameFirst, bool surnameUpper, int32_t maxLength) const;
  // compareIndisByName of this person and the other.
  int compareByName(const ZQGedcomIndiRecord& other) const;
  // The decimal number inside the key (@I12@ gives 12), the name order's
  // last tie-break; 0 without one.
  int32_t keyNumber() const;

 private:
  std::unique_ptr<ZQGedcomName> gedcomName_;
  ZQGedcomNodes nameArray_;
  ZQGedcomNodes famcArray_;
  ZQGedcomNodes famsArray_;
  ZQGedcomNode* sex_ = nullptr;
};

// Orderings in the form sort routines take (the context is ignored):
// negative, zero or positive. By surname, given names, their number and the
// key number, case ignored in the user's locale; by birth year, persons
// without one last, then by name. ZQIndiSorter sorts large lists in the
// same orders.
int compareIndisByName(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, void* context);
int compareIndisByBirthYear(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, void* context);
