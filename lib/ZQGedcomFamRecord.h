#pragma once
// A family record (FAM): its HUSB, WIFE and CHIL lines, level 1 only,
// collected once at construction in file order.

#include "ZQGedcomRecord.h"

class ZQGedcomFamRecord : public ZQGedcomRecord {
 public:
  ZQGedcomFamRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);

  const ZQGedcomNodes& husbArray() const { return husbArray_; }
  const ZQGedcomNodes& wifeArray() const { return wifeArray_; }
  const ZQGedcomNodes& chilArray() const { return chilArray_; }

  // The first line of each list, or absent.
  ZQGedcomNode* husb() const { return husbArray_.empty() ? nullptr : husbArray_.front(); }
  ZQGedcomNode* wife() const { return wifeArray_.empty() ? nullptr : wifeArray_.front(); }
  ZQGedcomNode* chil() const { return chilArray_.empty() ? nullptr : chilArray_.front(); }

 private:
  ZQGedcomNodes husbArray_;
  ZQGedcomNodes wifeArray_;
  ZQGedcomNodes chilArray_;
};
