// The record outline: children, row texts and colours, the mode switch.

#include "ZQAttributeKeys.h"
#include "ZQCheckBoxPort.h"
#include "ZQFernlowController.h"
#include "ZQGedcomSpecification.h"
#include "ZQOutlinePort.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQUnicode.h"

namespace {

using LabelMap = std::unordered_map<ZQText, ZQText>;

LabelMap buildLabelMap(bool powerPC) {
  LabelMap labels = {
      {u"ADDR", u"Address"}, {u"AGE", u"Age"},       {u"BCHL", u"Child"},     {u"BIRT", u"Birth"},
      {u"BURI", u"Burial"},  {u"CEME", u"Cemetery"}, {u"CENS", u"Census"},    {u"CHAN", u"Changed"},
      {u"CHIL", u"Child"},   {u"CHR", u"Baptize"},   {u"COUR", u"Court"},     {u"DATE", u"Date"},
      {u"DEAT", u"Death"},   {u"DEGR", u"Degree"},   {u"EMPL", u"Employed"},  {u"EVEN", u"Event"},
      {u"FAM", u"Family"},   {u"FATH", u"Father"},   {u"GRAD", u"Graduate"},  {u"HOSP", u"Hospital"},
      {u"HUSB", u"Husband"}, {u"INDI", u"Person"},   {u"INFO", u"Info"},      {u"LAND", u"Land"},
      {u"MARR", u"Marriage"}, {u"MOTH", u"Mother"},  {u"NAME", u"Name"},      {u"NATU", u"Naturalize"},
      {u"NOTE", u"Note"},    {u"OCCU", u"Occupation"}, {u"PLAC", u"Place"},   {u"REMV", u"Remove"},
      {u"RESI", u"Reside"},  {u"SEX", u"Sex"},       {u"SOUR", u"Source"},    {u"SPOU", u"Spouse"},
      {u"SSN", u"SSN"},      {u"TEXT", u"Text"},     {u"TIME", u"Time"},      {u"WIFE", u"Wife"},
  };
  // Only this variant names the two family links. In the other table they are absent, so
  // labelOfNode falls back to lower case and shows FAMC as "famc" instead of "FamAsChild".
  if (powerPC) {
    labels.emplace(u"FAMC", u"FamAsChild");
    labels.emplace(u"FAMS", u"FamAsSpouse");
  }
  return labels;
}

// Gives nullopt both when no child has the tag and when the child has no value, so callers can't
// tell the two apart.
ZQOptText childValue(const ZQNode& node, ZQTextView tag) {
  const ZQNode* child = node.childWithName(tag);
  return child ? ownedText(child->value()) : std::nullopt;
}

// "%@: %@" and "%@, %@" of the label texts.
ZQText joined(ZQTextView first, const char16_t* separator, ZQTextView second) {
  ZQText text(first);
  text += separator;
  text += second;
  return text;
}

}  // namespace

ZQOptText nameString(const ZQNode& node) { return childValue(node, u"NAME"); }
ZQOptText placeString(const ZQNode& node) { return childValue(node, u"PLAC"); }
ZQOptText dateString(const ZQNode& node) { return childValue(node, u"DATE"); }

const std::unordered_map<ZQText, ZQText>& ZQFernlowController::gedcomLabelMap() {
  // Both tables are built once; the deliverable is fixed before any lookup in
  // the programs, while tests switch it between cases.
  static const LabelMap intel = buildLabelMap(false);
  static const LabelMap powerPC = buildLabelMap(true);
  return ZQDeliverable::isPowerPC() ? powerPC : intel;
}

// A tag missing from the table is still shown, in lower case, so the result doesn't depend on the
// table being complete.
ZQText ZQFernlowController::labelOfNode(const ZQNode& node) const {
  const LabelMap& labels = gedcomLabelMap();
  auto found = labels.find(node.name());
  return found == labels.end() ? ZQUnicode::lower(node.name()) : found->second;
}

// A null item stands for the selected root, here and in the child and text lookups; with no root
// selected the outline has no rows.
int32_t ZQFernlowController::outlineViewNumberOfChildrenOfItem(const ZQNode* item) const {
  if (!item) item = selectedRoot_.get();
  return item ? item->numChildren() : 0;
}

bool ZQFernlowController::outlineViewIsItemExpandable(const ZQNode* item) const {
  return outlineViewNumberOfChildrenOfItem(item) > 0;
}

const ZQNode* ZQFernlowController::outlineViewChildOfItem(int32_t index, const ZQNode* item) const {
  if (!item) item = selectedRoot_.get();
  // A childless node has a count of 0, so every index is refused here and children() is
  // dereferenced only when there is a child to return.
  if (!item || index < 0 || index >= item->numChildren()) return nullptr;
  return (*item->children())[static_cast<size_t>(index)].get();
}

// In mode 0 a row is the node's own description. Otherwise it is the label plus the first detail
// found: own value, then date and place, then name. A collapsed BIRT without a value but with DATE
// 1900 and PLAC Boston reads "Birth: 1900, Boston"; with PLAC alone, "Birth: Boston".
ZQOptText ZQFernlowController::outlineViewObjectValueForTableColumn(const ZQNode* item) const {
  if (!item) item = selectedRoot_.get();
  if (!item) return std::nullopt;
  if (outlineMode_ == 0) return item->description();

  ZQText label = labelOfNode(*item);
  if (item->value()) return joined(label, u": ", *item->value());
  // An expanded row shows its children beneath it, so repeating their date, place or name here
  // would be redundant. The test comes after the value check, so a node's own value stays visible
  // either way.
  if (views_.personOutline->isItemExpanded(item)) return label;
  ZQOptText date = dateString(*item);
  ZQOptText place = placeString(*item);
  if (date) {
    ZQText text = joined(label, u": ", *date);
    return place ? joined(text, u", ", *place) : text;
  }
  if (place) return joined(label, u": ", *place);
  // Reached only when there is neither date nor place; a name is never combined with them.
  if (ZQOptText name = nameString(*item)) return joined(label, u": ", *name);
  return label;
}

namespace {

// Black covers the good code, an unknown code and a line that was never validated alike.
ZQTextColour colourOfCode(const ZQText* code) {
  if (!code) return ZQTextColour::Black;
  if (*code == ZQValidCodeBadChild) return ZQTextColour::Orange;
  if (*code == ZQValidCodeBad) return ZQTextColour::Red;
  return ZQTextColour::Black;
}

}  // namespace

ZQTextColour validationColour(const ZQNode* node) { return colourOfCode(ZQGedcomSpecification::codeOf(node)); }

// A built tree carries its line table's codes (ZQLineMarks::markTree), and
// whatever was set on it since; without a tree the table's code is the mark.
ZQTextColour validationColour(const ZQGedcomRecord& record) {
  if (const ZQGedcomNode* root = record.builtRoot()) return validationColour(root);
  return colourOfCode(ZQGedcomSpecification::codeOf(record, 0));
}

ZQOptText validationReason(const ZQNode* node) {
  const ZQAttributeValue* reason = node ? node->attributeForKey(ZQAttributeValidReason) : nullptr;
  // An attribute of another type than text yields null from get_if and counts as no reason.
  const ZQText* text = reason ? std::get_if<ZQText>(reason) : nullptr;
  return text ? ZQOptText(*text) : std::nullopt;
}

// Unlike the text lookup, a null item is not replaced by the selected root; it has no code and
// comes out black.
ZQTextColour ZQFernlowController::outlineViewWillDisplayCell(const ZQNode* item) const {
  return validationColour(item);
}

void ZQFernlowController::changeMode() {
  // The mode is derived from the box, not flipped, so a repeated call changes nothing: state 0
  // selects labelled rows (1), any other state descriptions (0).
  outlineMode_ = views_.checkBox->state() == 0 ? 1 : 0;
  views_.personOutline->reloadData();
}
