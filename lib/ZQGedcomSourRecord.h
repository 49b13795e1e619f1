#pragma once
// A source record (SOUR). It adds nothing to a plain record; its class lets
// the record set tell sources apart.

#include "ZQGedcomRecord.h"

class ZQGedcomSourRecord : public ZQGedcomRecord {
 public:
  using ZQGedcomRecord::ZQGedcomRecord;
};
