// A rule file through the parser, then a fixed person record through the
// matching with whatever rules it made.
#include "FuzzSupport.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomSpecification.h"
#include "platform/ZQUnicode.h"

namespace {

ZQGedcomNodeRef fixedRecord() {
  const char16_t* lines[] = {u"0 @I1@ INDI", u"1 NAME John /Smith/", u"2 GIVN John", u"1 SEX M",
                             u"1 BIRT",      u"2 DATE 1 JAN 1900",   u"2 PLAC Ely",  u"1 _UID x",
                             u"1 FAMC @F1@", u"2 PEDI birth"};
  ZQGedcomNodeRef root;
  std::vector<ZQGedcomNode*> open;
  for (const char16_t* text : lines) {
    ZQOptText error;
    ZQGedcomNodeRef node = ZQGedcomNode::initFromString(ZQTextView(text), error);
    const auto level = static_cast<size_t>(node->level());
    open.resize(level);
    if (level == 0)
      root = node;
    else
      open.back()->addChild(node);
    open.push_back(node.get());
  }
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<ZQGedcomSpecification> rules = ZQGedcomSpecification::initFromSpecification(fuzzText(data, size));
  if (!rules) return 0;
  ZQGedcomNodeRef record = fixedRecord();
  rules->validateRecord(record.get());
  return 0;
}
