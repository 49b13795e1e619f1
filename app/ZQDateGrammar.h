#pragma once
// Whether a DATE value is a date of a GEDCOM version's grammar: 5.5 and
// 5.5.1 (calendar escapes such as @#DJULIAN@, dual years, B.C., FROM/TO,
// BEF/AFT/BET..AND, ABT/CAL/EST, INT with a phrase, a phrase alone) or 7.0
// (calendar names, BCE, the same ranges and periods, no phrases). Month
// names and keywords are taken in any case for 5.5 and 5.5.1, which the
// programs of that time wrote both ways; 7.0 is upper case.

#include "platform/ZQText.h"

class ZQDateGrammar {
 public:
  static bool isDateValue(ZQTextView value, bool gedcom7);
};
