#pragma once
// Draws the table's cells with solid vertical grid lines only: Qt's own grid
// always draws horizontal lines too.

#include <QColor>
#include <QStyledItemDelegate>

class ZQGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ZQGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  void setVerticalLines(bool on) { verticalLines_ = on; }
  void setGridColor(const QColor& colour) { colour_ = colour; }
  const QColor& gridColor() const { return colour_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A cell's tooltip only where the cell is cut short, and always for the
  // place cells, whose tooltip is the whole PLAC value.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  bool verticalLines_ = false;
  QColor colour_ = Qt::lightGray;
};
