#pragma once
// The years and places of one person that the person table shows, exactly
// as birthYear(), birthPlace(), deathYear() and deathPlace() give them and
// with the same log lines in that order, read in one pass over the
// person's lines for the events they look at. The places are views into
// the person's lines. Made in ZQGedcomIndiRecordSummaries.cpp, beside the
// accessors.

#include "platform/ZQText.h"

class ZQGedcomIndiRecord;

struct ZQIndiTableValues {
  ZQOptText birthYear;
  ZQOptTextView birthPlace;
  ZQOptText deathYear;
  ZQOptTextView deathPlace;

  static ZQIndiTableValues of(const ZQGedcomIndiRecord& person);
};
