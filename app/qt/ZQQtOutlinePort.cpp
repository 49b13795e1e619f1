#include "ZQQtOutlinePort.h"

#include "ZQRecordOutlineModel.h"

void ZQQtOutlinePort::reloadData() { model_->reload(); }

const ZQNode* ZQQtOutlinePort::itemAtRow(int32_t row) const {
  if (row < 0) return nullptr;
  QModelIndex index = model_->index(0, 0);
  for (int32_t i = 0; i < row && index.isValid(); ++i) index = view_->indexBelow(index);
  return model_->itemOf(index);
}

void ZQQtOutlinePort::expandItem(const ZQNode* item) {
  QModelIndex index = model_->indexOfItem(item);
  if (index.isValid()) view_->expand(index);
}

bool ZQQtOutlinePort::isItemExpanded(const ZQNode* item) const {
  QModelIndex index = model_->indexOfItem(item);
  return index.isValid() && view_->isExpanded(index);
}

void ZQQtOutlinePort::selectItem(const ZQNode* item) {
  QModelIndex index = model_->indexOfItem(item);
  if (!index.isValid()) return;
  view_->setCurrentIndex(index);
  view_->scrollTo(index);
}
