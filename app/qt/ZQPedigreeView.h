#pragma once
// The pedigree chart: the shown person on the left, each generation of
// ancestors a column further right, a box per ancestor (display name,
// birth and death years) and lines from each child to its parents. A
// missing parent leaves its place blank; a repeated ancestor is drawn with
// a dashed frame and marked, its ancestors not drawn again. One graphics
// scene of plain items, not a widget per box.
//
// A click on a box asks for that person (personClicked). The wheel and the
// keys + and - zoom, 0 fits the chart, the arrows scroll.

#include <QGraphicsView>
#include <vector>

#include "ZQPedigree.h"

class ZQPedigreeView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit ZQPedigreeView(QWidget* parent = nullptr);

  // Draws the chart of the ancestors (the first entry the person) over
  // `generations` generations; an empty list clears it.
  void setPedigree(const std::vector<ZQPedigree::Ancestor>& ancestors, int32_t generations);
  // The key of the box at a point of the viewport, or empty.
  QString keyAt(const QPoint& point) const;
  // The centre of the box of an Ahnentafel number, in viewport coordinates
  // (tests click there); an invalid point when it has no box.
  QPoint boxCentre(const QString& number) const;
  // The scale factor of the zoom.
  double zoom() const { return transform().m11(); }

 signals:
  void personClicked(const QString& key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void zoomBy(double factor);

  QGraphicsScene* scene_;
};
