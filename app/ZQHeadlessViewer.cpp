/*
 * Connects the controller to the viewer's own views and turns user actions into controller calls.
 * Each action first puts its new state into the view and then calls the controller, so that the
 * state is there to be read. The table and outline texts are asked of the controller at each call,
 * not stored.
 */
#include "ZQHeadlessViewer.h"

namespace {

// The pointers lead to members of this one viewer, so they hold only while it lives; its copy
// operations are deleted.
ZQFernlowViews viewsOf(ZQHeadlessViewer& viewer) {
  ZQFernlowViews views;
  views.personTable = &viewer.table;
  views.personOutline = &viewer.outline;
  views.searchField = &viewer.searchField;
  views.checkBox = &viewer.checkBox;
  views.pathLabel = &viewer.pathLabel;
  views.backForwardButton = &viewer.backForward;
  views.window = &viewer.window;
  views.openPanel = &viewer.openPanel;
  views.recentDocuments = &viewer.recentDocuments;
  views.personPage = &viewer.personPage;
  return views;
}

}  // namespace

// The controller is the last member declared, so the views exist before it receives their
// addresses and outlive it on destruction.
ZQHeadlessViewer::ZQHeadlessViewer(std::vector<ZQText> columns) : table(std::move(columns)), controller(viewsOf(*this)) {
  // The data source comes before awakeFromNib, since an outline reloaded without it would find no
  // items.
  outline.setDataSource(&controller);
  controller.awakeFromNib();
}

void ZQHeadlessViewer::clickCell(int32_t row, int32_t column) {
  table.setClicked(row, column);
  // A click selects the row before the action runs, as a table view does.
  if (row >= 0 && row < controller.numberOfRowsInTableView()) table.setSelectedRow(row);
  // The action runs even for a click outside the rows, such as row -1; the selection then stays as
  // it was.
  controller.tableCellClicked();
}

void ZQHeadlessViewer::clickSegment(int32_t segment) {
  backForward.setSelectedSegment(segment);
  controller.navigate();
}

void ZQHeadlessViewer::search(const ZQOptText& text) {
  // Focus leaves the table first, so tableHasFocus shows afterwards whether the controller gave it
  // back.
  window.moveFocusAway();
  searchField.setStringValue(text);
  controller.controlTextDidEndEditing(&searchField);
}

void ZQHeadlessViewer::setCheckBox(bool on) {
  checkBox.setState(on ? 1 : 0);
  controller.changeMode();
}

std::vector<std::vector<ZQOptText>> ZQHeadlessViewer::cells() const {
  std::vector<std::vector<ZQOptText>> rows;
  std::vector<ZQText> columns = table.tableColumns();
  for (int32_t row = 0; row < controller.numberOfRowsInTableView(); ++row) {
    std::vector<ZQOptText>& cellsOfRow = rows.emplace_back();
    for (const ZQText& column : columns)
      cellsOfRow.push_back(ownedText(controller.tableCellText(ZQFernlowController::tableCellOfColumn(column), row)));
  }
  return rows;
}

std::vector<ZQText> ZQHeadlessViewer::outlineRows() const {
  std::vector<ZQText> rows;
  for (const ZQNode* item : outline.visibleItems()) {
    // An item without text gives an empty string, which keeps this list in step with visibleItems.
    rows.push_back(controller.outlineViewObjectValueForTableColumn(item).value_or(ZQText()));
  }
  return rows;
}
