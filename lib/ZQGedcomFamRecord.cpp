#include "ZQGedcomFamRecord.h"

ZQGedcomFamRecord::ZQGedcomFamRecord(ZQGedcomNodeRef root, ZQGedcomErrors*)
    : ZQGedcomRecord(std::move(root), std::make_unique<TreeLines>()) {}

ZQGedcomFamRecord::ZQGedcomFamRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                                     ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(lines), first, count, errors) {}

ZQGedcomFamRecord::~ZQGedcomFamRecord() = default;

void ZQGedcomFamRecord::TreeLines::collectLines() {
  husbs.clear();
  wives.clear();
  chils.clear();
  const ZQNodeList* lines = root ? root->children() : nullptr;
  if (!lines) return;
  for (const ZQNodeRef& line : *lines) {
    const ZQText& tag = line->name();
    if (tag == u"HUSB")
      husbs.push_back(gedcomNode(line));
    else if (tag == u"WIFE")
      wives.push_back(gedcomNode(line));
    else if (tag == u"CHIL")
      chils.push_back(gedcomNode(line));
  }
}
