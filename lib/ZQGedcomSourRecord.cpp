#include "ZQGedcomSourRecord.h"
