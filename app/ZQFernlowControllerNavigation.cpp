// Selection, search, followed links and the back/forward history.

#include "ZQFernlowController.h"
#include "ZQAttributeKeys.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQNameWordSearch.h"
#include "ZQOutlinePort.h"
#include "ZQPersonPagePort.h"
#include "ZQSearchFieldPort.h"
#include "ZQSegmentedControlPort.h"
#include "ZQTablePort.h"
#include "ZQWindowPort.h"

// Persons are looked up first, so a key that a person and some other record both carry gives the
// person. With no document open the result is null, which makes showRecord return false.
const ZQGedcomRecord* ZQFernlowController::recordWithKey(const ZQText& key) const {
  if (!gedcomRecords_) return nullptr;
  if (const ZQGedcomIndiRecord* person = gedcomRecords_->indiWithKey(key)) return person;
  return gedcomRecords_->fullIndex().find(key);
}

// The history may hold the key of any record: a followed link shows
// families, notes and sources here as well as persons.
void ZQFernlowController::showPersonInOutline(const ZQText& key) {
  // A fresh root is made for each call, even when the key names no record: the outline is then
  // empty and showRelations gets null. The record's tree goes in as the root's first child, which
  // is where shownPersonKey looks for it.
  selectedRoot_ = std::make_shared<ZQGedcomNode>(-1, ZQText(u"top"), std::nullopt);
  const ZQGedcomRecord* record = recordWithKey(key);
  if (record && record->root()) selectedRoot_->addChild(record->root());
  views_.personOutline->reloadData();
  // The view must have reloaded before it is asked for its first row, or the row would not come
  // from the new root. No row means nothing to expand.
  if (const ZQNode* top = views_.personOutline->itemAtRow(0)) views_.personOutline->expandItem(top);
  const auto* person = dynamic_cast<const ZQGedcomIndiRecord*>(record);
  showRelations(person);
  if (record && !person && views_.personPage) views_.personPage->revealOutline();
}

bool ZQFernlowController::showRecord(const ZQText& key, std::optional<int32_t> lineNumber) {
  if (!recordWithKey(key)) return false;
  selectPerson(key, true, true);
  if (lineNumber) {
    // This has to follow selectPerson, which builds the tree that the line is searched in.
    selectOutlineLine(*lineNumber);
    if (views_.personPage) views_.personPage->revealOutline();
  }
  return true;
}

bool ZQFernlowController::followLink(const ZQNode* item) {
  if (!item || !gedcomRecords_) return false;
  ZQOptTextView value = item->value();
  if (!value || !isCrossReference(*value)) return false;
  // The item belongs to the tree about to be replaced: keep the key first.
  return showRecord(ZQText(*value));
}

void ZQFernlowController::selectOutlineLine(int32_t lineNumber) {
  const ZQNode* top = outlineViewChildOfItem(0, nullptr);
  if (!top) return;
  // Records may nest a line per level a million deep: an explicit stack.
  const ZQNode* found = nullptr;
  // Children are pushed last to first, so the first child is popped next and the lines are visited
  // in the tree's own order. If two lines had the same number, the earlier one would be found.
  std::vector<const ZQNode*> pending{top};
  while (!pending.empty() && !found) {
    const ZQNode* node = pending.back();
    pending.pop_back();
    const auto* line = dynamic_cast<const ZQGedcomNode*>(node);
    if (line && line->lineNumber() == lineNumber) found = node;
    if (const ZQNodeList* children = node->children())
      for (auto child = children->rbegin(); child != children->rend(); ++child) pending.push_back(child->get());
  }
  if (!found) return;
  std::vector<const ZQNode*> parents;
  // Collects the ancestors from the nearest up to and including top; the list stays empty when the
  // line found is top itself. For a DATE under a BIRT under the record it holds BIRT, then the
  // record, and the loop below expands them in reverse, outermost first.
  for (const ZQNode* parent = found; parent != top;) {
    parent = parent->parent();
    if (!parent) break;
    parents.push_back(parent);
  }
  for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent) views_.personOutline->expandItem(*parent);
  views_.personOutline->selectItem(found);
}

void ZQFernlowController::selectPerson(const ZQText& key, bool inTable, bool inQueue) {
  if (inTable) {
    int32_t row = rowOfPerson(key);
    if (row >= 0) {
      views_.personTable->scrollRowToVisible(row);
      views_.personTable->selectRow(row);
    }
  }
  showPersonInOutline(key);
  if (inQueue) addPersonQueue(key);
}

void ZQFernlowController::tableCellClicked() {
  const ZQTablePort& table = *views_.personTable;
  const ZQGedcomIndiRecord* person = personAtRow(table.clickedRow());
  if (!person) return;
  std::vector<ZQText> columns = table.tableColumns();
  int32_t column = table.clickedColumn();
  // A click that falls on no column changes nothing.
  if (column < 0 || column >= static_cast<int32_t>(columns.size())) return;
  const ZQText& identifier = columns[static_cast<size_t>(column)];

  // The row's own person is the default. An empty father or mother cell, or a parent without a
  // key, therefore selects the person clicked on.
  ZQOptText key = ownedText(person->key());
  auto parentKey = [person](const char16_t* attribute) -> ZQOptText {
    const ZQAttributeValue* value = person->attributeForKey(attribute);
    const ZQNodeRef* node = value ? std::get_if<ZQNodeRef>(value) : nullptr;
    if (!node || !*node) return std::nullopt;
    const auto* root = dynamic_cast<const ZQGedcomNode*>(node->get());
    return root ? ownedText(root->key()) : std::nullopt;
  };
  if (identifier == u"father") {
    if (ZQOptText father = parentKey(ZQAttributeFatherRoot)) key = father;
  } else if (identifier == u"mother") {
    if (ZQOptText mother = parentKey(ZQAttributeMotherRoot)) key = mother;
  }
  if (key) selectPerson(*key, true, true);
}

void ZQFernlowController::controlTextDidEndEditing(const ZQSearchFieldPort* control) {
  if (!gedcomRecords_) return;
  if (control != views_.searchField) return;
  // Cleared before the text is examined, so an empty search also drops the earlier matches, while
  // the search name keeps its last non-empty value.
  searchMatches_.clear();
  ZQOptText text = control->stringValue();
  if (!text || text->empty()) return;
  setSearchName(text);

  std::vector<ZQGedcomIndiRecord*> matches = fallsBackToWordSearch_
                                                 ? ZQNameWordSearch::indisWithNameOrWords(*gedcomRecords_, text)
                                                 : gedcomRecords_->indisWithName(text);
  // Every match with a key is kept here, although only the first match is shown below.
  for (const ZQGedcomIndiRecord* match : matches)
    if (const ZQOptTextView key = match->key()) searchMatches_.emplace_back(*key);
  if (matches.empty()) return;
  ZQOptText key = ownedText(matches.front()->key());
  if (!key) return;
  int32_t row = rowOfPerson(*key);
  if (row < 0) return;
  views_.personTable->scrollRowToVisible(row);
  views_.personTable->selectRow(row);
  showPersonInOutline(*key);
  addPersonQueue(*key);
  views_.window->makeTableFirstResponder();
}

void ZQFernlowController::navigate() {
  ZQSegmentedControlPort& buttons = *views_.backForwardButton;
  int32_t segment = buttons.selectedSegment();
  if (segment == 0) {
    ZQOptText key = personQueue_.back();
    if (!key) return;
    selectPerson(*key, true, false);
    // The index is read after the move. With three entries and the last one current, going back
    // gives index 1 and Back stays enabled; going back again gives 0 and disables it.
    buttons.setEnabled(personQueue_.index() > 0, 0);
    buttons.setEnabled(true, 1);
  } else if (segment == 1) {
    ZQOptText key = personQueue_.forward();
    if (!key) return;
    selectPerson(*key, true, false);
    buttons.setEnabled(true, 0);
    // With three entries, Forward is disabled on reaching index 2.
    buttons.setEnabled(personQueue_.index() < personQueue_.count() - 1, 1);
  }
}

void ZQFernlowController::clearPersonQueue() {
  views_.backForwardButton->setEnabled(false, 0);
  views_.backForwardButton->setEnabled(false, 1);
  personQueue_.clear();
}

void ZQFernlowController::addPersonQueue(const ZQText& key) {
  ZQOptText current = personQueue_.currentObject();
  // Showing the current entry again adds no step and leaves both buttons as they are, Forward
  // included.
  if (current && *current == key) return;
  personQueue_.addObject(key);
  // Back needs an earlier entry: it stays disabled after the first key and is enabled by the
  // second.
  views_.backForwardButton->setEnabled(personQueue_.count() > 1, 0);
  views_.backForwardButton->setEnabled(false, 1);
}
