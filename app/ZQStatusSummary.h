#pragma once
// The status bar's line about the open file: "3,010 persons · 1,422
// families · 2 errors · 5 warnings".

#include <string>

class ZQGedcomRecordSet;
class ZQProblemList;

class ZQStatusSummary {
 public:
  // UTF-8; empty without a record set.
  static std::string line(const ZQGedcomRecordSet* recordSet, const ZQProblemList& problems);
  // 3010 as "3,010".
  static std::string grouped(long long number);
};
