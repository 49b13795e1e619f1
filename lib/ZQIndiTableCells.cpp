/*
 * Stores one person's table row compactly and answers each cell from wherever its value lives. Two
 * bits per cell in held_ choose the source: no value, the nothing marker, the row's fields, or an
 * attribute set by hand. setNumber, setTexts and setParents fill the fields, and the readers look
 * at those bits first. Parents' names come from the parents' rows when these are of the same
 * table, otherwise from copies made once in the Lazy part that the pool keeps.
 */
#include "ZQIndiTableCells.h"

#include <algorithm>

#include "ZQAttributeKeys.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQIndiTableCellsPool.h"

namespace {

// In the order of Cell, because cellOfKey returns the index of the match as the cell.
constexpr std::array<std::u16string_view, ZQIndiTableCells::Count> kKeys = {
    u"id",        u"key",        u"name",   u"birthYear",  u"birthPlace", u"deathYear",
    u"deathPlace", ZQAttributeFatherRoot, u"father", ZQAttributeMotherRoot, u"mother"};

// Where each text cell, Key to DeathPlace, keeps its text: among the views
// or among the composed texts, and which of them.
struct Slot {
  bool composed;
  // Place in viewed_ and viewedSizes_, or in composedEnds_ for a composed text.
  uint8_t index;
};
// Indexed by cell - Key: BirthYear is entry 2 and so composed text 1, between the display name and
// the death year.
constexpr std::array<Slot, ZQIndiTableCells::kTextCells> kSlots = {
    Slot{false, 0}, Slot{true, 0}, Slot{true, 1}, Slot{false, 1}, Slot{true, 2}, Slot{false, 2}};

bool isTextCell(ZQIndiTableCells::Cell cell) {
  return cell >= ZQIndiTableCells::Key && cell <= ZQIndiTableCells::DeathPlace;
}

// As the table's name column forms it.
ZQOptText displayName(const ZQGedcomIndiRecord& person) { return person.nameSurnameFirst(true, false, 64); }

}  // namespace

std::optional<ZQIndiTableCells::Cell> ZQIndiTableCells::cellOfKey(ZQTextView key) {
  for (size_t cell = 0; cell < kKeys.size(); ++cell)
    if (kKeys[cell] == key) return static_cast<Cell>(cell);
  return std::nullopt;
}

// The row lies in its pool's array, so it is not deleted alone; only its share is given back.
void ZQIndiTableCells::Release::operator()(ZQIndiTableCells* cells) const { cells->pool_->release(); }

// The temporary pool owner drops its share at the end of the statement; the share taken for the
// row keeps the pool alive.
ZQIndiTableCells::Owner ZQIndiTableCells::make() { return ZQIndiTableCellsPool::create(1)->take(0); }

ZQIndiTableCells::Lazy& ZQIndiTableCells::lazy() const { return pool_->lazyOf(*this); }

void ZQIndiTableCells::setNumber(int32_t number) {
  number_ = number;
  setHeld(Id, Held::Own);
}

void ZQIndiTableCells::setTexts(const Texts& texts, ZQIndiTableCellsPool& pool) {
  size_t composedSize = 0;
  for (size_t i = 0; i < kTextCells; ++i) {
    const ZQOptTextView& text = texts[i];
    setHeld(static_cast<Cell>(Key + i), text ? Held::Own : Held::Nothing);
    const Slot slot = kSlots[i];
    if (slot.composed) composedSize += text ? text->size() : 0;
    else if (text) {
      viewed_[slot.index] = text->data();
      viewedSizes_[slot.index] = static_cast<uint32_t>(text->size());
    }
  }
  // The composed texts take one piece of the pool, in the order of their slots.
  char16_t* composed = composedSize > 0 ? pool.room(composedSize) : nullptr;
  composed_ = composed;
  uint32_t end = 0;
  for (size_t i = 0; i < kTextCells; ++i) {
    const Slot slot = kSlots[i];
    if (!slot.composed) continue;
    const ZQOptTextView& text = texts[i];
    if (text && !text->empty()) std::copy(text->begin(), text->end(), composed + end);
    end += static_cast<uint32_t>(text ? text->size() : 0);
    // An absent text repeats the previous end: a name of 10 characters, a birth year of 4 and no
    // death year give ends 10, 14 and 14.
    composedEnds_[slot.index] = end;
  }
}

ZQTextView ZQIndiTableCells::ownText(Cell cell) const {
  const Slot slot = kSlots[cell - Key];
  if (!slot.composed) return ZQTextView(viewed_[slot.index], viewedSizes_[slot.index]);
  const uint32_t first = slot.index == 0 ? 0 : composedEnds_[slot.index - 1];
  return ZQTextView(composed_ + first, composedEnds_[slot.index] - first);
}

void ZQIndiTableCells::setParents(const ZQGedcomIndiRecord* father, const ZQGedcomIndiRecord* mother) {
  father_ = father;
  mother_ = mother;
  for (Cell cell : {FatherRoot, Father, MotherRoot, Mother}) setHeld(cell, parent(cell) ? Held::Own : Held::Nothing);
}

// The cell must be held as Own, since the parent is dereferenced unchecked. Table 0 means no
// table, so two rows without one do not match. A parent's name set by hand is not followed: the
// child then shows the display name formed from the parent's record.
bool ZQIndiTableCells::readsParentCells(Cell cell) const {
  const ZQIndiTableCells* cells = parent(cell)->tableCells();
  return cells && cells->table_ == table_ && table_ != 0 && cells->held(Name) != Held::Attribute &&
         cells->held(Name) != Held::Unset;
}

const std::array<ZQOptText, 2>& ZQIndiTableCells::parentNames() const {
  Lazy& made = lazy();
  // The once flag lets several readers arrive together. The names do not change afterwards, so
  // views and pointers into them stay valid.
  std::call_once(made.parentNamesCopied, [this, &made] {
    if (father_) made.parentNames[0] = displayName(*father_);
    if (mother_) made.parentNames[1] = displayName(*mother_);
  });
  return made.parentNames;
}

void ZQIndiTableCells::keepParentNames() {
  // The parents' rows must be in place by now, because a parent without a row counts as one
  // outside this table. A single call copies both names.
  for (Cell cell : {Father, Mother})
    if (held(cell) == Held::Own && !readsParentCells(cell)) parentNames();
}

ZQOptTextView ZQIndiTableCells::view(Cell cell) const {
  switch (held(cell)) {
    case Held::Unset:
    case Held::Nothing: return std::nullopt;
    case Held::Attribute: {
      const ZQText* text = std::get_if<ZQText>(&lazy().attributes[cell]);
      return text ? ZQOptTextView(*text) : std::nullopt;
    }
    case Held::Own: break;
  }
  if (isTextCell(cell)) return ownText(cell);
  if (cell != Father && cell != Mother) return std::nullopt;
  // Name is a text cell, so this goes one row up and no further.
  if (readsParentCells(cell)) return parent(cell)->tableCells()->view(Name);
  const ZQOptText& copied = parentNames()[cell == Father ? 0 : 1];
  return copied ? ZQOptTextView(*copied) : std::nullopt;
}

const std::array<ZQText, ZQIndiTableCells::kTextCells>& ZQIndiTableCells::shownTexts() const {
  Lazy& made = lazy();
  std::call_once(made.shownTextsMade, [this, &made] {
    // Cells without a text get empty copies here, but text() returns null for those before it
    // looks at the copies.
    for (size_t i = 0; i < kTextCells; ++i) made.shownTexts[i] = ZQText(ownText(static_cast<Cell>(Key + i)));
  });
  return made.shownTexts;
}

const ZQText* ZQIndiTableCells::text(Cell cell) const {
  switch (held(cell)) {
    case Held::Unset:
    case Held::Nothing: return nullptr;
    case Held::Attribute: return std::get_if<ZQText>(&lazy().attributes[cell]);
    case Held::Own: break;
  }
  if (isTextCell(cell)) return &shownTexts()[cell - Key];
  if (cell != Father && cell != Mother) return nullptr;
  if (readsParentCells(cell)) return parent(cell)->tableCells()->text(Name);
  const ZQOptText& copied = parentNames()[cell == Father ? 0 : 1];
  return copied ? &*copied : nullptr;
}

int32_t ZQIndiTableCells::number() const {
  if (held(Id) == Held::Own) return number_;
  // An attribute of another kind makes get_if return null, which reads as 0.
  const int32_t* number = held(Id) == Held::Attribute ? std::get_if<int32_t>(&lazy().attributes[Id]) : nullptr;
  return number ? *number : 0;
}

const ZQNode* ZQIndiTableCells::parentRoot(Cell cell) const {
  if (cell != FatherRoot && cell != MotherRoot) return nullptr;
  if (held(cell) == Held::Own) return parent(cell)->root().get();
  const ZQNodeRef* root = held(cell) == Held::Attribute ? std::get_if<ZQNodeRef>(&lazy().attributes[cell]) : nullptr;
  return root ? root->get() : nullptr;
}

const ZQGedcomIndiRecord* ZQIndiTableCells::parentOfRoot(Cell cell) const {
  if (cell != FatherRoot && cell != MotherRoot) return nullptr;
  return held(cell) == Held::Own ? parent(cell) : nullptr;
}

ZQAttributeValue ZQIndiTableCells::attributeOf(Cell cell) const {
  if (held(cell) != Held::Own) return ZQNothing{};
  if (cell == Id) return number_;
  if (cell == FatherRoot || cell == MotherRoot) return ZQNodeRef(parent(cell)->root());
  const ZQOptTextView shown = view(cell);
  if (!shown) return ZQNothing{};
  return ZQText(*shown);
}

std::array<ZQAttributeValue, ZQIndiTableCells::Count>& ZQIndiTableCells::attributes() const {
  // A cell set by hand keeps its value; the others are made from the fields.
  Lazy& made = lazy();
  // This runs once per row, so the fields should be written before the first value() of a cell
  // that is not set by hand.
  std::call_once(made.attributesMade, [this, &made] {
    for (size_t cell = 0; cell < Count; ++cell)
      if (held(static_cast<Cell>(cell)) != Held::Attribute) made.attributes[cell] = attributeOf(static_cast<Cell>(cell));
  });
  return made.attributes;
}

const ZQAttributeValue* ZQIndiTableCells::value(Cell cell) const {
  // Unset gives null, while Nothing gives a pointer to a ZQNothing value.
  if (held(cell) == Held::Unset) return nullptr;
  if (held(cell) == Held::Attribute) return &lazy().attributes[cell];
  return &attributes()[cell];
}

void ZQIndiTableCells::set(Cell cell, ZQAttributeValue value) {
  // The slot is overwritten in place, so a pointer from an earlier value() call sees the new
  // value. The Attribute mark keeps a later attributes() from replacing it.
  lazy().attributes[cell] = std::move(value);
  setHeld(cell, Held::Attribute);
}
