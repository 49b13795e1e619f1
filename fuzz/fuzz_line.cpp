// One line through the line parser; what it makes must print back.
#include "FuzzSupport.h"
#include "ZQGedcomNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ZQText line = fuzzText(data, size);
  ZQOptText error;
  ZQGedcomNodeRef node = ZQGedcomNode::initFromString(ZQTextView(line), error);
  if (node) {
    (void)node->description();
    (void)node->copy();
  }
  return 0;
}
