/*
 * Keeps a person's name in two stages and routes table values away from the general attributes.
 * Construction packs the first NAME value's key into one word, whose top byte then decides how
 * nameKey() answers and whether gedcomName() may reach makeName(). The full parse is published
 * through an atomic pointer that the destructor frees. Attribute keys that name a table cell go to
 * the cells, the others to the base record.
 */
#include "ZQGedcomIndiRecord.h"

#include <algorithm>

ZQGedcomIndiRecord::ZQGedcomIndiRecord(ZQGedcomNodeRef root, ZQGedcomErrors*)
    : ZQGedcomRecord(std::move(root), std::make_unique<TreeLines>()) {
  keepNameKey();
}

ZQGedcomIndiRecord::ZQGedcomIndiRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                                       ZQGedcomErrors* errors)
    : ZQGedcomRecord(std::move(lines), first, count, errors) {
  keepNameKey();
}

ZQGedcomIndiRecord::~ZQGedcomIndiRecord() { delete gedcomName_.load(std::memory_order_acquire); }

void ZQGedcomIndiRecord::setAttribute(ZQAttributeValue value, const ZQOptText& key) {
  const std::optional<ZQIndiTableCells::Cell> cell = key ? ZQIndiTableCells::cellOfKey(*key) : std::nullopt;
  if (!cell) return ZQGedcomRecord::setAttribute(std::move(value), key);
  if (!tableCells_) tableCells_ = ZQIndiTableCells::make();
  tableCells_->set(*cell, std::move(value));
}

const ZQAttributeValue* ZQGedcomIndiRecord::attributeForKey(const ZQOptText& key) const {
  const std::optional<ZQIndiTableCells::Cell> cell = key ? ZQIndiTableCells::cellOfKey(*key) : std::nullopt;
  if (!cell) return ZQGedcomRecord::attributeForKey(key);
  return tableCells_ ? tableCells_->value(*cell) : nullptr;
}

void ZQGedcomIndiRecord::keepNameKey() {
  const Line* name = firstChild(u"NAME");
  if (!name) return;
  const uint64_t packed = packedKey(ZQGedcomName::keyOf(valueOf(*name)));
  // A key that does not pack leaves only the state byte, so nameKey() works it out again from the
  // NAME value; a zero word is left to mean no NAME line.
  nameKey_ = packed ? packed : uint64_t{kKeyWhenAsked} << 56;
}

uint64_t ZQGedcomIndiRecord::packedKey(ZQTextView key) {
  if (key.size() != 5) return 0;
  // The state byte keeps the result nonzero whatever the characters: "A1234" packs to
  // 0x0100003433323141, its first character lowest.
  uint64_t packed = uint64_t{kShortKey} << 56;
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] > 0xFF) return 0;
    packed |= uint64_t{key[i]} << (8 * i);
  }
  return packed;
}

ZQText ZQGedcomIndiRecord::unpackedKey(uint64_t packed) {
  ZQText key(5, u'\0');
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<char16_t>((packed >> (8 * i)) & 0xFF);
  return key;
}

const ZQGedcomName* ZQGedcomIndiRecord::makeName() const {
  auto made = std::make_unique<ZQGedcomName>(firstChildValue(u"NAME"));
  const ZQGedcomName* expected = nullptr;
  // Whoever is first keeps theirs; the others take it.
  if (gedcomName_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return made.release();
  // The failed exchange has loaded the winner's pointer into expected, and this thread's own parse
  // is freed with made.
  return expected;
}

ZQText ZQGedcomIndiRecord::nameKey() const {
  switch (nameKeyState()) {
    case kShortKey:
      return unpackedKey(nameKey_);
    case kKeyWhenAsked:
      return ZQGedcomName::keyOf(firstChildValue(u"NAME"));
    default:
      return ZQText();
  }
}

void ZQGedcomIndiRecord::TreeLines::collectLines() {
  // Emptied first, so that collecting again neither doubles the lists nor keeps an earlier SEX
  // line.
  names.clear();
  famcs.clear();
  famss.clear();
  sex = nullptr;
  const ZQNodeList* lines = root ? root->children() : nullptr;
  if (!lines) return;
  for (const ZQNodeRef& line : *lines) {
    const ZQText& tag = line->name();
    if (tag == u"NAME")
      names.push_back(gedcomNode(line));
    else if (tag == u"FAMC")
      famcs.push_back(gedcomNode(line));
    else if (tag == u"FAMS")
      famss.push_back(gedcomNode(line));
    else if (!sex && tag == u"SEX")
      sex = gedcomNode(line);
  }
}
