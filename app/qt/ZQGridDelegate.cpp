/*
 * Paints each cell the standard way, then adds a line on its right edge if asked to; for tooltips
 * it measures the text and suppresses those that would only repeat it.
 */
#include "ZQGridDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ZQPersonTableModel.h"

void ZQGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!verticalLines_) return;
  painter->save();
  painter->setPen(colour_);
  painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
  painter->restore();
}

bool ZQGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const ZQText& column = ZQPersonTableModel::columnIdentifiers()[static_cast<size_t>(index.column())];
  const bool isPlace = column == u"birthPlace" || column == u"deathPlace";
  if (!isPlace) {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The text loses a margin on both sides: with a style margin of 2, a cell 100 pixels wide
    // leaves 100 - 2 * (2 + 1) = 94.
    const int room = option.rect.width() - 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    if (cell.fontMetrics.horizontalAdvance(cell.text) <= room) {
      // Removes a tip still showing from another cell; returning true then keeps the view from
      // handling the event further.
      QToolTip::hideText();
      event->ignore();
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}
