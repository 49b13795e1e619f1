#include "ZQQtTablePort.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <algorithm>

#include "ZQFernlowController.h"
#include "ZQQtText.h"
#include "platform/ZQParallel.h"

#include "ZQGridDelegate.h"
#include "ZQPersonTableModel.h"

ZQQtTablePort::ZQQtTablePort(QTableView* view, ZQPersonTableModel* model, ZQGridDelegate* delegate)
    : view_(view), model_(model), delegate_(delegate) {}

void ZQQtTablePort::reloadData() {
  // A reset forgets the selection; a table keeps the selected row number
  // across a reload, so it is put back when it still exists.
  ++selecting_;
  int32_t selected = selectedRow();
  model_->reload();
  if (selected >= 0 && selected < model_->rowCount() && selectedRow() != selected) selectRow(selected);
  --selecting_;
  // Every open first empties the table, so a new file always changes the
  // number of rows; a sort or a validation keeps it and the width.
  if (model_->rowCount() != fittedRows_) fitKeyColumn();
}

void ZQQtTablePort::fitKeyColumn() {
  fittedRows_ = model_->rowCount();
  const ZQFernlowController* controller = model_->controller();
  if (!controller) return;
  // The widest key is among the longest ones: measure only those, the
  // first kMeasured of them. Ranges of rows find theirs side by side; the
  // first range with the longest length has the first of them.
  constexpr size_t kMeasured = 1000;
  constexpr size_t kMinimumRange = 1 << 14;
  const int32_t keyCell = ZQFernlowController::tableCellOfColumn(u"id");
  struct Longest {
    size_t length = 0;
    std::vector<ZQTextView> keys;  // the range's first keys of that length
  };
  const auto rows = static_cast<size_t>(fittedRows_);
  const std::vector<Longest> ranges = ZQParallel::mapRanges(
      rows, ZQParallel::rangeCount(rows, kMinimumRange), [&](size_t, size_t begin, size_t end) {
        Longest longest;
        for (size_t row = begin; row < end; ++row) {
          const ZQOptTextView key = controller->tableCellText(keyCell, static_cast<int32_t>(row));
          if (!key || key->size() < longest.length) continue;
          if (key->size() > longest.length) {
            longest.length = key->size();
            longest.keys.clear();
          }
          if (longest.keys.size() < kMeasured) longest.keys.push_back(*key);
        }
        return longest;
      });
  size_t longest = 0;
  for (const Longest& range : ranges) longest = std::max(longest, range.length);
  const QFontMetrics metrics(view_->font());
  int width = 0;
  size_t measured = 0;
  for (const Longest& range : ranges) {
    if (range.length != longest) continue;
    for (size_t i = 0; i < range.keys.size() && measured < kMeasured; ++i, ++measured)
      width = std::max(width, metrics.horizontalAdvance(toQString(range.keys[i])));
  }
  const int padding = 2 * view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 12;
  view_->setColumnWidth(0, std::max(width + padding, view_->horizontalHeader()->sectionSizeHint(0)));
}

std::vector<ZQText> ZQQtTablePort::tableColumns() const {
  std::vector<ZQText> columns;
  const QHeaderView* header = view_->horizontalHeader();
  const std::vector<ZQText>& identifiers = ZQPersonTableModel::columnIdentifiers();
  for (int visual = 0; visual < header->count(); ++visual) {
    int logical = header->logicalIndex(visual);
    if (logical >= 0 && logical < static_cast<int>(identifiers.size())) columns.push_back(identifiers[static_cast<size_t>(logical)]);
  }
  return columns;
}

int32_t ZQQtTablePort::selectedRow() const {
  const QItemSelectionModel* selection = view_->selectionModel();
  if (!selection) return -1;
  QModelIndexList rows = selection->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ZQQtTablePort::scrollRowToVisible(int32_t row) {
  // Keep the horizontal position: scroll to the row in the leftmost column
  // now in view.
  int column = view_->columnAt(0);
  QModelIndex index = model_->index(row, column < 0 ? 0 : column);
  if (index.isValid()) view_->scrollTo(index);
}

void ZQQtTablePort::selectRow(int32_t row) {
  // The keyboard's cell stays in its column, so Return on a father cell
  // again and again walks up the father's line.
  const QModelIndex current = view_->currentIndex();
  QModelIndex index = model_->index(row, current.isValid() ? current.column() : 0);
  if (!index.isValid() || !view_->selectionModel()) return;
  ++selecting_;
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  --selecting_;
}

void ZQQtTablePort::setAllowsColumnReordering(bool allows) { view_->horizontalHeader()->setSectionsMovable(allows); }

void ZQQtTablePort::setGridStyleMask(int32_t mask) {
  view_->setShowGrid(false);
  delegate_->setVerticalLines((mask & 1) != 0);
  view_->viewport()->update();
}

void ZQQtTablePort::setGridColor(double red, double green, double blue, double alpha) {
  delegate_->setGridColor(QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                                           static_cast<float>(alpha)));
  view_->viewport()->update();
}

void ZQQtTablePort::setHighlightedTableColumn(const ZQText& column) {
  model_->setHighlightedColumn(ZQPersonTableModel::columnOfIdentifier(column));
}

void ZQQtTablePort::setIndicatorImage(const ZQOptText& imageName, const ZQText& column) {
  int section = ZQPersonTableModel::columnOfIdentifier(column);
  if (section < 0) return;
  if (imageName) {
    indicatorSection_ = section;
    indicatorOrder_ = *imageName == u"NSDescendingSortIndicator" ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else if (indicatorSection_ == section) {
    indicatorSection_ = -1;
  }
  restoreIndicator();
}

void ZQQtTablePort::noteClick(const QModelIndex& index) {
  clickedRow_ = index.isValid() ? index.row() : -1;
  clickedColumn_ = index.isValid() ? view_->horizontalHeader()->visualIndex(index.column()) : -1;
}

void ZQQtTablePort::restoreIndicator() {
  view_->horizontalHeader()->setSortIndicator(indicatorSection_, indicatorOrder_);
}
