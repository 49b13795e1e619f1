// Selection, search and the back/forward history.

#include "ZQFernlowController.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQNameWordSearch.h"
#include "ZQOutlinePort.h"
#include "ZQSearchFieldPort.h"
#include "ZQSegmentedControlPort.h"
#include "ZQTablePort.h"
#include "ZQWindowPort.h"

void ZQFernlowController::showPersonInOutline(const ZQText& key) {
  selectedRoot_ = std::make_shared<ZQGedcomNode>(-1, ZQText(u"top"), std::nullopt);
  const ZQGedcomIndiRecord* person = gedcomRecords_ ? gedcomRecords_->indiWithKey(key) : nullptr;
  if (person && person->root()) selectedRoot_->addChild(person->root());
  views_.personOutline->reloadData();
  if (const ZQNode* top = views_.personOutline->itemAtRow(0)) views_.personOutline->expandItem(top);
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
  if (column < 0 || column >= static_cast<int32_t>(columns.size())) return;
  const ZQText& identifier = columns[static_cast<size_t>(column)];

  ZQOptText key = person->key();
  auto parentKey = [person](const char16_t* attribute) -> ZQOptText {
    const ZQAttributeValue* value = person->attributeForKey(attribute);
    const ZQNodeRef* node = value ? std::get_if<ZQNodeRef>(value) : nullptr;
    if (!node || !*node) return std::nullopt;
    const auto* root = dynamic_cast<const ZQGedcomNode*>(node->get());
    return root ? ownedText(root->key()) : std::nullopt;
  };
  if (identifier == u"father") {
    if (ZQOptText father = parentKey(u"fatherRoot")) key = father;
  } else if (identifier == u"mother") {
    if (ZQOptText mother = parentKey(u"motherRoot")) key = mother;
  }
  if (key) selectPerson(*key, true, true);
}

void ZQFernlowController::controlTextDidEndEditing(const ZQSearchFieldPort* control) {
  if (!gedcomRecords_) return;
  if (control != views_.searchField) return;
  searchMatches_.clear();
  ZQOptText text = control->stringValue();
  if (!text || text->empty()) return;
  setSearchName(text);

  std::vector<ZQGedcomIndiRecord*> matches = fallsBackToWordSearch_
                                                 ? ZQNameWordSearch::indisWithNameOrWords(*gedcomRecords_, text)
                                                 : gedcomRecords_->indisWithName(text);
  for (const ZQGedcomIndiRecord* match : matches)
    if (match->key()) searchMatches_.push_back(*match->key());
  if (matches.empty()) return;
  ZQOptText key = matches.front()->key();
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
    buttons.setEnabled(personQueue_.index() > 0, 0);
    buttons.setEnabled(true, 1);
  } else if (segment == 1) {
    ZQOptText key = personQueue_.forward();
    if (!key) return;
    selectPerson(*key, true, false);
    buttons.setEnabled(true, 0);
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
  if (current && *current == key) return;
  personQueue_.addObject(key);
  views_.backForwardButton->setEnabled(personQueue_.count() > 1, 0);
  views_.backForwardButton->setEnabled(false, 1);
}
