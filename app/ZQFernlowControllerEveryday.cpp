// Everyday use of the window beyond the clicks: the selection moved by the
// keyboard, closing and reloading the file, and the cells' tooltips.

#include "ZQFernlowController.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQLabelPort.h"
#include "ZQTablePort.h"

ZQOptText ZQFernlowController::shownPersonKey() const {
  if (!selectedRoot_ || !selectedRoot_->children() || selectedRoot_->children()->empty()) return std::nullopt;
  const auto* root = dynamic_cast<const ZQGedcomNode*>(selectedRoot_->children()->front().get());
  return root ? ownedText(root->key()) : std::nullopt;
}

void ZQFernlowController::tableViewSelectionDidChange() {
  const ZQGedcomIndiRecord* person = personAtRow(views_.personTable->selectedRow());
  const ZQOptText key = person ? ownedText(person->key()) : std::nullopt;
  if (!key) return;
  if (shownPersonKey() == key) return;
  // The table already stands where the user put it; the history waits for
  // the selection to settle, so a run of arrow presses records one person.
  selectPerson(*key, false, false);
}

void ZQFernlowController::tableViewSelectionDidSettle() {
  const ZQGedcomIndiRecord* person = personAtRow(views_.personTable->selectedRow());
  const ZQOptText key = person ? ownedText(person->key()) : std::nullopt;
  if (!key) return;
  if (shownPersonKey() != key) selectPerson(*key, false, false);
  addPersonQueue(*key);
}

ZQOptText ZQFernlowController::openPath() const {
  if (!gedcomFile_ || !gedcomFile_->path()) return std::nullopt;
  return fromUtf8(*gedcomFile_->path());
}

void ZQFernlowController::closeDocument() {
  releaseDocument();
  views_.pathLabel->setStringValue(ZQText());
  refreshAfterOpen();
}

void ZQFernlowController::reloadDocument() {
  ZQOptText path = openPath();
  if (!path) return;
  ZQOptText shown = shownPersonKey();
  applicationOpenFile(path);
  if (shown && rowOfPerson(*shown) >= 0) selectPerson(*shown, true, true);
}

ZQOptText ZQFernlowController::tableViewToolTipForTableColumn(const ZQText& column, int32_t row) const {
  const ZQGedcomIndiRecord* person = personAtRow(row);
  if (!person) return std::nullopt;
  if (column == u"birthPlace" || column == u"deathPlace") {
    const ZQGedcomRecord::Line* event = person->firstChild(column == u"birthPlace" ? u"BIRT" : u"DEAT");
    const ZQGedcomRecord::Line* place = event ? person->firstChild(u"PLAC", event) : nullptr;
    const ZQOptTextView value = place ? person->valueOf(*place) : std::nullopt;
    if (value && !value->empty()) return ZQText(*value);
    return std::nullopt;
  }
  const ZQText* value = tableViewObjectValueForTableColumn(column, row);
  return value ? ZQOptText(*value) : std::nullopt;
}
