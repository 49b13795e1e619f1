#include "ZQGridDelegate.h"

#include <QPainter>

void ZQGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!verticalLines_) return;
  painter->save();
  painter->setPen(colour_);
  painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
  painter->restore();
}
