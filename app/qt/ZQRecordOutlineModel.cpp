#include "ZQRecordOutlineModel.h"

#include <QColor>

#include "ZQFernlowController.h"
#include "ZQPersonTableModel.h"
#include "ZQQtText.h"

ZQRecordOutlineModel::ZQRecordOutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

void ZQRecordOutlineModel::reload() {
  const ZQNode* top = controller_ ? controller_->outlineViewChildOfItem(0, nullptr) : nullptr;
  if (top && top == shownTop_) {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    return;
  }
  beginResetModel();
  rows_.clear();
  shownTop_ = top;
  endResetModel();
}

void ZQRecordOutlineModel::itemChanged(const QModelIndex& index) {
  if (index.isValid()) emit dataChanged(index, index, {Qt::DisplayRole});
}

const ZQNode* ZQRecordOutlineModel::itemOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<const ZQNode*>(index.internalPointer()) : nullptr;
}

int ZQRecordOutlineModel::rowOfItem(const ZQNode* item) const {
  auto found = rows_.find(item);
  if (found != rows_.end()) return found->second;
  const ZQNode* parent = item->parent();
  if (!parent || !parent->children()) return -1;
  const ZQNodeList& siblings = *parent->children();
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == item) return rows_[item] = static_cast<int>(i);
  }
  return -1;
}

QModelIndex ZQRecordOutlineModel::indexOfItem(const ZQNode* item) const {
  if (!item || !controller_) return QModelIndex();
  int row = rowOfItem(item);
  return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<ZQNode*>(item));
}

QModelIndex ZQRecordOutlineModel::index(int row, int column, const QModelIndex& parent) const {
  if (!controller_ || column != 0) return QModelIndex();
  const ZQNode* child = controller_->outlineViewChildOfItem(row, itemOf(parent));
  if (!child) return QModelIndex();
  rows_[child] = row;
  return createIndex(row, 0, const_cast<ZQNode*>(child));
}

QModelIndex ZQRecordOutlineModel::parent(const QModelIndex& index) const {
  const ZQNode* item = itemOf(index);
  if (!item || !controller_) return QModelIndex();
  const ZQNode* parent = item->parent();
  // The outline root is never shown: its children are the top level.
  if (!parent || parent == controller_->selectedRoot()) return QModelIndex();
  return indexOfItem(parent);
}

int ZQRecordOutlineModel::rowCount(const QModelIndex& parent) const {
  if (!controller_ || parent.column() > 0) return 0;
  return controller_->outlineViewNumberOfChildrenOfItem(itemOf(parent));
}

int ZQRecordOutlineModel::columnCount(const QModelIndex&) const { return 1; }

bool ZQRecordOutlineModel::hasChildren(const QModelIndex& parent) const {
  if (!controller_ || parent.column() > 0) return false;
  return controller_->outlineViewIsItemExpandable(itemOf(parent));
}

QVariant ZQRecordOutlineModel::data(const QModelIndex& index, int role) const {
  const ZQNode* item = itemOf(index);
  if (!item || !controller_) return QVariant();
  if (role == Qt::DisplayRole) {
    ZQOptText text = controller_->outlineViewObjectValueForTableColumn(item);
    return text ? QVariant(toQString(*text)) : QVariant();
  }
  if (role == Qt::ForegroundRole) return ZQPersonTableModel::colourOf(controller_->outlineViewWillDisplayCell(item));
  if (role == Qt::ToolTipRole) {
    ZQOptText reason = validationReason(item);
    return reason ? QVariant(toQString(*reason)) : QVariant();
  }
  return QVariant();
}

Qt::ItemFlags ZQRecordOutlineModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
