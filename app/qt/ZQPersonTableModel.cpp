/*
 * Answers the table view's questions about people by asking the controller, naming each column by
 * its identifier rather than its number. The row count is the exception: it is kept in rows_ and
 * changes only in reload(), so reload() has to run after a controller is set or its number of rows
 * changes. Columns come from one shared identifier list, which the titles match by position.
 * Without a controller the columns and titles remain, but cells have no values.
 */
#include "ZQPersonTableModel.h"

#include <QColor>
#include <QFont>

#include "ZQFernlowController.h"
#include "ZQQtText.h"
#include "ZQTablePort.h"

ZQPersonTableModel::ZQPersonTableModel(QObject* parent) : QAbstractTableModel(parent) {}

const std::vector<ZQText>& ZQPersonTableModel::columnIdentifiers() { return ZQTablePort::standardColumns(); }

QString ZQPersonTableModel::columnTitle(int logicalColumn) {
  // Must stay in the order of columnIdentifiers(): a column added or moved there needs the same
  // change here, or titles end up over the wrong columns.
  static const char* const titles[] = {"Key",   "Name",        "Birth",  "Birth place",
                                       "Death", "Death place", "Father", "Mother"};
  if (logicalColumn < 0 || logicalColumn >= static_cast<int>(std::size(titles))) return QString();
  return QString::fromLatin1(titles[logicalColumn]);
}

int ZQPersonTableModel::columnOfIdentifier(const ZQText& identifier) {
  const std::vector<ZQText>& identifiers = columnIdentifiers();
  for (size_t i = 0; i < identifiers.size(); ++i) {
    if (identifiers[i] == identifier) return static_cast<int>(i);
  }
  return -1;
}

QColor ZQPersonTableModel::colourOf(ZQTextColour colour) {
  switch (colour) {
    case ZQTextColour::Orange: return QColor::fromRgbF(1.0f, 0.5f, 0.0f);
    case ZQTextColour::Red: return QColor::fromRgbF(1.0f, 0.0f, 0.0f);
    case ZQTextColour::Black: break;
  }
  return QColor(Qt::black);
}

void ZQPersonTableModel::reload() {
  // No controller counts as zero rows, so a reload then empties the table.
  int rows = controller_ ? controller_->numberOfRowsInTableView() : 0;
  if (rows == rows_) {
    // The last row is rows - 1, so a table that was empty and stays empty has no range to
    // announce.
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    return;
  }
  // The count changes only inside the reset, because views and selections must drop their indexes
  // of the old rows.
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void ZQPersonTableModel::setHighlightedColumn(int logicalColumn) {
  highlighted_ = logicalColumn;
  // The old bold title and the new one both change, so the whole header is announced instead of
  // one section.
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ZQPersonTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ZQPersonTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columnIdentifiers().size());
}

QVariant ZQPersonTableModel::data(const QModelIndex& index, int role) const {
  if (!controller_ || !index.isValid()) return QVariant();
  // A valid index of this model has a column below columnCount(), which is the size of this list,
  // so no range check is needed.
  const ZQText& column = columnIdentifiers()[static_cast<size_t>(index.column())];
  if (role == Qt::DisplayRole) {
    const ZQOptTextView value =
        controller_->tableCellText(ZQFernlowController::tableCellOfColumn(column), index.row());
    return value ? QVariant(toQString(*value)) : QVariant();
  }
  if (role == Qt::ForegroundRole) return colourOf(controller_->tableViewWillDisplayCell(column, index.row()));
  if (role == Qt::ToolTipRole) {
    // Asked for only when the pointer rests on a cell; ZQGridDelegate shows
    // it for cut cells and the place cells.
    ZQOptText tip = controller_->tableViewToolTipForTableColumn(column, index.row());
    return tip ? QVariant(toQString(*tip)) : QVariant();
  }
  return QVariant();
}

QVariant ZQPersonTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::DisplayRole) return columnTitle(section);
  if (role == Qt::FontRole && section == highlighted_) {
    QFont font;
    font.setBold(true);
    return font;
  }
  return QVariant();
}

Qt::ItemFlags ZQPersonTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const ZQText& column = columnIdentifiers()[static_cast<size_t>(index.column())];
  // Editing is decided for each cell, by column and row; without a controller cells can be
  // selected but not edited.
  if (controller_ && controller_->tableViewShouldEditTableColumn(column, index.row())) flags |= Qt::ItemIsEditable;
  return flags;
}
