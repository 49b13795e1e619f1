#include "ZQGedcomIndiRecord.h"

#include <algorithm>

ZQGedcomIndiRecord::ZQGedcomIndiRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(root), errors) {
  collectLines(this->root().get());
  parseName();
}

ZQGedcomIndiRecord::ZQGedcomIndiRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                                       ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(lines), first, count, errors) {
  parseName();
}

ZQGedcomIndiRecord::~ZQGedcomIndiRecord() = default;

void ZQGedcomIndiRecord::setAttribute(ZQAttributeValue value, const ZQOptText& key) {
  const std::optional<ZQIndiTableCells::Cell> cell = key ? ZQIndiTableCells::cellOfKey(*key) : std::nullopt;
  if (!cell) return ZQGedcomRecord::setAttribute(std::move(value), key);
  if (!tableCells_) tableCells_ = std::make_unique<ZQIndiTableCells>();
  tableCells_->set(*cell, std::move(value));
}

const ZQAttributeValue* ZQGedcomIndiRecord::attributeForKey(const ZQOptText& key) const {
  const std::optional<ZQIndiTableCells::Cell> cell = key ? ZQIndiTableCells::cellOfKey(*key) : std::nullopt;
  if (!cell) return ZQGedcomRecord::attributeForKey(key);
  return tableCells_ ? tableCells_->value(*cell) : nullptr;
}

void ZQGedcomIndiRecord::parseName() {
  const Line* name = firstChild(u"NAME");
  if (!name) return;
  gedcomName_.emplace(name->valueText());
  const ZQText key = gedcomName_->key();
  if (key.size() > nameKey_.size()) return;
  std::copy(key.begin(), key.end(), nameKey_.begin());
  nameKeySize_ = static_cast<uint8_t>(key.size());
}

ZQText ZQGedcomIndiRecord::nameKey() const {
  if (nameKeySize_ != kNoKey) return ZQText(nameKey_.data(), nameKeySize_);
  return gedcomName_ ? gedcomName_->key() : ZQText();
}

void ZQGedcomIndiRecord::collectLines(const ZQGedcomNode* root) const {
  treeLines_ = std::make_unique<TreeLines>();
  const ZQNodeList* lines = root ? root->children() : nullptr;
  if (!lines) return;
  for (const ZQNodeRef& line : *lines) {
    const ZQText& tag = line->name();
    if (tag == u"NAME")
      treeLines_->names.push_back(gedcomNode(line));
    else if (tag == u"FAMC")
      treeLines_->famcs.push_back(gedcomNode(line));
    else if (tag == u"FAMS")
      treeLines_->famss.push_back(gedcomNode(line));
    else if (!treeLines_->sex && tag == u"SEX")
      treeLines_->sex = gedcomNode(line);
  }
}
