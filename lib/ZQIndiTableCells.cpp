#include "ZQIndiTableCells.h"

#include "ZQAttributeKeys.h"
#include "ZQGedcomIndiRecord.h"

namespace {

constexpr std::array<std::u16string_view, ZQIndiTableCells::Count> kKeys = {
    u"id",        u"key",        u"name",   u"birthYear",  u"birthPlace", u"deathYear",
    u"deathPlace", ZQAttributeFatherRoot, u"father", ZQAttributeMotherRoot, u"mother"};

constexpr uint32_t bit(ZQIndiTableCells::Cell cell) { return uint32_t{1} << cell; }

}  // namespace

std::optional<ZQIndiTableCells::Cell> ZQIndiTableCells::cellOfKey(ZQTextView key) {
  for (size_t cell = 0; cell < kKeys.size(); ++cell)
    if (kKeys[cell] == key) return static_cast<Cell>(cell);
  return std::nullopt;
}

const ZQAttributeValue* ZQIndiTableCells::value(Cell cell) const {
  if (!(present_ & bit(cell))) return nullptr;
  if (rootsFromParents_ && (cell == FatherRoot || cell == MotherRoot))
    std::call_once(rootsTaken_, [this] { takeParentRoots(); });
  return &values_[cell];
}

const ZQText* ZQIndiTableCells::text(Cell cell) const {
  const ZQAttributeValue* stored = value(cell);
  return stored ? std::get_if<ZQText>(stored) : nullptr;
}

void ZQIndiTableCells::set(Cell cell, ZQAttributeValue value) {
  if (cell == FatherRoot || cell == MotherRoot) {
    // A root set by hand replaces both taken from the parents.
    if (rootsFromParents_) takeParentRoots();
    rootsFromParents_ = false;
  }
  values_[cell] = std::move(value);
  present_ |= bit(cell);
}

void ZQIndiTableCells::setParents(const ZQGedcomIndiRecord* father, const ZQGedcomIndiRecord* mother) {
  father_ = father;
  mother_ = mother;
  rootsFromParents_ = true;
  present_ |= bit(FatherRoot) | bit(MotherRoot);
}

void ZQIndiTableCells::takeParentRoots() const {
  values_[FatherRoot] = father_ ? ZQAttributeValue(ZQNodeRef(father_->root())) : ZQNothing{};
  values_[MotherRoot] = mother_ ? ZQAttributeValue(ZQNodeRef(mother_->root())) : ZQNothing{};
}
