// A date value: any year found is four ASCII digits.
#include <cstdlib>

#include "FuzzSupport.h"
#include "ZQDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<ZQDate> date = ZQDate::initFromString(fuzzText(data, size));
  if (!date || !date->yearString()) return 0;
  const ZQText& year = *date->yearString();
  if (year.size() != 4) std::abort();
  for (char16_t c : year)
    if (c < u'0' || c > u'9') std::abort();
  return 0;
}
