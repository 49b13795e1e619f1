#include "ZQGedcomIndiRecord.h"

#include "ZQGedcomName.h"

ZQGedcomIndiRecord::ZQGedcomIndiRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(root), errors) {
  const ZQNodeList* lines = this->root()->children();
  if (!lines) return;
  for (const ZQNodeRef& line : *lines) {
    const ZQText& tag = line->name();
    if (tag == u"NAME")
      nameArray_.push_back(gedcomNode(line));
    else if (tag == u"FAMC")
      famcArray_.push_back(gedcomNode(line));
    else if (tag == u"FAMS")
      famsArray_.push_back(gedcomNode(line));
    else if (!sex_ && tag == u"SEX")
      sex_ = gedcomNode(line);
  }
  if (!nameArray_.empty()) gedcomName_ = std::make_unique<ZQGedcomName>(nameArray_.front()->value());
}

ZQGedcomIndiRecord::~ZQGedcomIndiRecord() = default;
