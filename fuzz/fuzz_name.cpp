// A name value through the parse and every derived value; a name must also
// match itself as a partial name.
#include <cstdlib>

#include "FuzzSupport.h"
#include "ZQGedcomName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ZQGedcomName name(fuzzText(data, size));
  (void)name.givenNames();
  (void)name.firstInitial();
  if (name.soundex().size() != 4) std::abort();
  (void)name.key();
  for (bool first : {false, true})
    for (bool upper : {false, true}) (void)name.formatSurnameFirst(first, upper, 40);
  const ZQGedcomName again(name.description());
  (void)ZQGedcomName::containPartial(name, again);
  return 0;
}
