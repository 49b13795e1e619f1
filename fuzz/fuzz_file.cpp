// Raw bytes as a file's content: detection, decoding and the whole load.
#include "FuzzSupport.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomRecordSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZQGedcomErrors errors;
  const ZQOptText text =
      ZQGedcomFile::decodeData(std::string_view(reinterpret_cast<const char*>(data), size), &errors);
  ZQGedcomRecordSet set(text ? std::optional<ZQTextView>(*text) : std::nullopt, &errors);
  return 0;
}
