/*
 * Carries out outline commands on the tree view by turning items into model indexes, and manages
 * the banner about the depth limit. The model's signals drive the banner: reaching the limit shows
 * it, a reset hides it.
 */
#include "ZQQtOutlinePort.h"

#include <QLabel>

#include "ZQRecordOutlineModel.h"

ZQQtOutlinePort::ZQQtOutlinePort(QTreeView* view, ZQRecordOutlineModel* model)
    : view_(view), model_(model), depthBanner_(new QLabel(view)) {
  depthBanner_->setText(ZQRecordOutlineModel::depthNoteText());
  depthBanner_->setStyleSheet(QStringLiteral("QLabel { background: #fff6d5; color: #555; padding: 3px 6px; }"));
  depthBanner_->hide();
  QObject::connect(model_, &ZQRecordOutlineModel::depthLimitReached, view_, [this] { showDepthBanner(); });
  QObject::connect(model_, &QAbstractItemModel::modelReset, depthBanner_, &QWidget::hide);
}

void ZQQtOutlinePort::showDepthBanner() {
  const QRect area = view_->viewport()->geometry();
  const int height = depthBanner_->sizeHint().height();
  // bottom() is the last row inside the area, hence the + 1: with a top of 0, a height of 300 and
  // a banner of 24, the banner starts at 276 and ends at 299.
  depthBanner_->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
  depthBanner_->show();
  depthBanner_->raise();
}

void ZQQtOutlinePort::reloadData() { model_->reload(); }

const ZQNode* ZQQtOutlinePort::itemAtRow(int32_t row) const {
  if (row < 0) return nullptr;
  QModelIndex index = model_->index(0, 0);
  // Steps through the rows as displayed, so children of collapsed items are not counted and the
  // cost grows with the row number. Past the last row the index becomes invalid and the walk
  // stops.
  for (int32_t i = 0; i < row && index.isValid(); ++i) index = view_->indexBelow(index);
  return model_->itemOf(index);
}

void ZQQtOutlinePort::expandItem(const ZQNode* item) {
  QModelIndex index = model_->indexOfItem(item);
  if (index.isValid()) view_->expand(index);
}

void ZQQtOutlinePort::selectItem(const ZQNode* item) {
  QModelIndex index = model_->indexOfItem(item);
  if (!index.isValid()) return;
  view_->setCurrentIndex(index);
  view_->scrollTo(index);
}

bool ZQQtOutlinePort::isItemExpanded(const ZQNode* item) const {
  QModelIndex index = model_->indexOfItem(item);
  return index.isValid() && view_->isExpanded(index);
}
