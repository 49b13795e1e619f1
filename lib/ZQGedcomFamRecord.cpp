#include "ZQGedcomFamRecord.h"

ZQGedcomFamRecord::ZQGedcomFamRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(root), errors) {
  const ZQNodeList* lines = this->root()->children();
  if (!lines) return;
  for (const ZQNodeRef& line : *lines) {
    const ZQText& tag = line->name();
    if (tag == u"HUSB")
      husbArray_.push_back(gedcomNode(line));
    else if (tag == u"WIFE")
      wifeArray_.push_back(gedcomNode(line));
    else if (tag == u"CHIL")
      chilArray_.push_back(gedcomNode(line));
  }
}
