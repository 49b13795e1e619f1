#include "ZQGedcomRecordSet.h"

bool ZQGedcomRecordSet::validate() { return true; }
