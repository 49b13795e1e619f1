// ANSEL bytes through the decoder.
#include "FuzzSupport.h"
#include "ZQAnsel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)ZQAnsel::stringFromData(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
