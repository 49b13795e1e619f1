/*
 * Sorts a family's level 1 lines into three lists by tag, either at construction from a finished
 * tree or later, when the tree is built from the line table.
 */
#include "ZQGedcomFamRecord.h"

ZQGedcomFamRecord::ZQGedcomFamRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(root), errors) {
  // The base constructor cannot reach this override, so the call is made here; `this->` avoids the
  // parameter, already moved from.
  collectLines(this->root().get());
}

ZQGedcomFamRecord::ZQGedcomFamRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                                     ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(lines), first, count, errors) {}

ZQGedcomFamRecord::~ZQGedcomFamRecord() = default;

void ZQGedcomFamRecord::collectLines(const ZQGedcomNode* root) const {
  // Made before the early return, so treeLines() can dereference it even without lines.
  treeLines_ = std::make_unique<TreeLines>();
  const ZQNodeList* lines = root ? root->children() : nullptr;
  if (!lines) return;
  for (const ZQNodeRef& line : *lines) {
    const ZQText& tag = line->name();
    if (tag == u"HUSB")
      treeLines_->husbs.push_back(gedcomNode(line));
    else if (tag == u"WIFE")
      treeLines_->wives.push_back(gedcomNode(line));
    else if (tag == u"CHIL")
      treeLines_->chils.push_back(gedcomNode(line));
  }
}
