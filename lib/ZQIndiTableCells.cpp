/*
 * Each cell has a state in held_, and the readers branch on it before they turn to the row's
 * buffer, a parent's cells or the lazily made block. setNumber, setTexts and setParents fill plain
 * fields without a lock, so they must be finished before another thread reads the row. Readers are
 * const yet may create the Lazy block, whose parts are each filled once under a once_flag. A part
 * already filled is not made again, so fields written later do not reach its copies.
 */
#include "ZQIndiTableCells.h"

#include <algorithm>

#include "ZQAttributeKeys.h"
#include "ZQGedcomIndiRecord.h"

namespace {

// Indexed by Cell, so the entries must stand in the order of the enum: cellOfKey casts a position
// found here straight to a Cell.
constexpr std::array<std::u16string_view, ZQIndiTableCells::Count> kKeys = {
    u"id",        u"key",        u"name",   u"birthYear",  u"birthPlace", u"deathYear",
    u"deathPlace", ZQAttributeFatherRoot, u"father", ZQAttributeMotherRoot, u"mother"};

// Relies on the enum keeping Key to DeathPlace next to each other.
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

ZQIndiTableCells::ZQIndiTableCells() = default;

// lazy_ owns its block through a raw pointer; it is still null for a row that never needed one,
// and deleting null does nothing.
ZQIndiTableCells::~ZQIndiTableCells() { delete lazy_.load(std::memory_order_acquire); }

ZQIndiTableCells::Lazy& ZQIndiTableCells::lazy() const {
  Lazy* made = lazy_.load(std::memory_order_acquire);
  if (made) return *made;
  // Two threads may make one at once; the first to store it wins.
  auto fresh = std::make_unique<Lazy>();
  // A failed exchange puts the winner's pointer into made, and fresh then frees the spare block.
  // On success release() leaves the block to lazy_, for the destructor to delete.
  if (lazy_.compare_exchange_strong(made, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
  return *made;
}

void ZQIndiTableCells::setNumber(int32_t number) {
  number_ = number;
  held_[Id] = Held::Own;
}

void ZQIndiTableCells::setTexts(const Texts& texts) {
  // The sizes are summed first so that a single allocation holds all the texts; with no characters
  // at all there is no buffer, and every range in ends_ is empty.
  size_t size = 0;
  for (const ZQOptTextView& text : texts) size += text ? text->size() : 0;
  chars_ = size > 0 ? std::make_unique_for_overwrite<char16_t[]>(size) : nullptr;
  size_t first = 0;
  for (size_t i = 0; i < kTextCells; ++i) {
    const ZQOptTextView& text = texts[i];
    // An empty text and an absent one both take no characters; only the state tells them apart
    // afterwards.
    held_[Key + i] = text ? Held::Own : Held::Nothing;
    const size_t length = text ? text->size() : 0;
    if (length > 0) std::copy(text->begin(), text->end(), chars_.get() + first);
    first += length;
    // Written for absent texts too, because the next cell starts at this end. "I1", "Ann", none,
    // "Ulm", none, none give the ends 2, 5, 5, 8, 8, 8, so the name is the units 2 to 4.
    ends_[i] = static_cast<uint32_t>(first);
  }
}

// The records are kept as plain pointers and read again at later calls, so they must outlive the
// use of this row. The states are set last because parent() reads father_ and mother_.
void ZQIndiTableCells::setParents(const ZQGedcomIndiRecord* father, const ZQGedcomIndiRecord* mother) {
  father_ = father;
  mother_ = mother;
  for (Cell cell : {FatherRoot, Father, MotherRoot, Mother}) held_[cell] = parent(cell) ? Held::Own : Held::Nothing;
}

// Call it only for a cell in state Own, since the parent is dereferenced unchecked. Table 0 stands
// for no table and never matches. A parent whose name is the nothing marker still qualifies, and
// the cell then reads as absent.
bool ZQIndiTableCells::readsParentCells(Cell cell) const {
  const ZQIndiTableCells* cells = parent(cell)->tableCells();
  return cells && cells->table_ == table_ && table_ != 0 && cells->held_[Name] != Held::Attribute &&
         cells->held_[Name] != Held::Unset;
}

const std::array<ZQOptText, 2>& ZQIndiTableCells::parentNames() const {
  Lazy& made = lazy();
  std::call_once(made.parentNamesCopied, [this, &made] {
    if (father_) made.parentNames[0] = displayName(*father_);
    if (mother_) made.parentNames[1] = displayName(*mother_);
  });
  return made.parentNames;
}

// One parentNames() call copies both names, so a second one finds the work done. A parent whose
// cells are readable may be copied as well, but view() and text() still prefer its cell.
void ZQIndiTableCells::keepParentNames() {
  for (Cell cell : {Father, Mother})
    if (held_[cell] == Held::Own && !readsParentCells(cell)) parentNames();
}

ZQOptTextView ZQIndiTableCells::view(Cell cell) const {
  switch (held_[cell]) {
    case Held::Unset:
    case Held::Nothing: return std::nullopt;
    case Held::Attribute: {
      // get_if gives null for a value of another kind, so a number set by hand reads as no text.
      const ZQText* text = std::get_if<ZQText>(&lazy().attributes[cell]);
      return text ? ZQOptTextView(*text) : std::nullopt;
    }
    case Held::Own: break;
  }
  if (isTextCell(cell)) return ownText(cell);
  if (cell != Father && cell != Mother) return std::nullopt;
  // This goes up one generation at most: the parent's Name is a text cell of its own or the
  // nothing marker.
  if (readsParentCells(cell)) return parent(cell)->tableCells()->view(Name);
  const ZQOptText& copied = parentNames()[cell == Father ? 0 : 1];
  return copied ? ZQOptTextView(*copied) : std::nullopt;
}

const std::array<ZQText, ZQIndiTableCells::kTextCells>& ZQIndiTableCells::shownTexts() const {
  Lazy& made = lazy();
  // All the text cells are copied together, absent ones as empty texts; text() returns null for
  // those before it gets here.
  std::call_once(made.shownTextsMade, [this, &made] {
    for (size_t i = 0; i < kTextCells; ++i) made.shownTexts[i] = ZQText(ownText(static_cast<Cell>(Key + i)));
  });
  return made.shownTexts;
}

const ZQText* ZQIndiTableCells::text(Cell cell) const {
  switch (held_[cell]) {
    case Held::Unset:
    case Held::Nothing: return nullptr;
    case Held::Attribute: return std::get_if<ZQText>(&lazy().attributes[cell]);
    case Held::Own: break;
  }
  // The pointer leads into the Lazy block, whose copies are made once, so it holds as long as the
  // row does.
  if (isTextCell(cell)) return &shownTexts()[cell - Key];
  if (cell != Father && cell != Mother) return nullptr;
  if (readsParentCells(cell)) return parent(cell)->tableCells()->text(Name);
  const ZQOptText& copied = parentNames()[cell == Father ? 0 : 1];
  return copied ? &*copied : nullptr;
}

int32_t ZQIndiTableCells::number() const {
  if (held_[Id] == Held::Own) return number_;
  const int32_t* number = held_[Id] == Held::Attribute ? std::get_if<int32_t>(&lazy().attributes[Id]) : nullptr;
  return number ? *number : 0;
}

const ZQNode* ZQIndiTableCells::parentRoot(Cell cell) const {
  if (cell != FatherRoot && cell != MotherRoot) return nullptr;
  if (held_[cell] == Held::Own) return parent(cell)->root().get();
  const ZQNodeRef* root = held_[cell] == Held::Attribute ? std::get_if<ZQNodeRef>(&lazy().attributes[cell]) : nullptr;
  return root ? root->get() : nullptr;
}

const ZQGedcomIndiRecord* ZQIndiTableCells::parentOfRoot(Cell cell) const {
  if (cell != FatherRoot && cell != MotherRoot) return nullptr;
  return held_[cell] == Held::Own ? parent(cell) : nullptr;
}

// Unset and Nothing both become ZQNothing here; value() tells them apart by returning null for
// Unset first.
ZQAttributeValue ZQIndiTableCells::attributeOf(Cell cell) const {
  if (held_[cell] != Held::Own) return ZQNothing{};
  if (cell == Id) return number_;
  if (cell == FatherRoot || cell == MotherRoot) return ZQNodeRef(parent(cell)->root());
  const ZQOptTextView shown = view(cell);
  if (!shown) return ZQNothing{};
  return ZQText(*shown);
}

std::array<ZQAttributeValue, ZQIndiTableCells::Count>& ZQIndiTableCells::attributes() const {
  // A cell set by hand keeps its value; the others are made from the fields.
  Lazy& made = lazy();
  std::call_once(made.attributesMade, [this, &made] {
    // Skipping cells set by hand matters when set() came before the first value(): filling them
    // here would overwrite the caller's value.
    for (size_t cell = 0; cell < Count; ++cell)
      if (held_[cell] != Held::Attribute) made.attributes[cell] = attributeOf(static_cast<Cell>(cell));
  });
  return made.attributes;
}

const ZQAttributeValue* ZQIndiTableCells::value(Cell cell) const {
  if (held_[cell] == Held::Unset) return nullptr;
  if (held_[cell] == Held::Attribute) return &lazy().attributes[cell];
  return &attributes()[cell];
}

// The value is in place before the state points to it, but no lock is taken, so no other thread
// may be using the row. Setting Name also makes readsParentCells false for this person's children,
// which then use their copied names.
void ZQIndiTableCells::set(Cell cell, ZQAttributeValue value) {
  lazy().attributes[cell] = std::move(value);
  held_[cell] = Held::Attribute;
}
