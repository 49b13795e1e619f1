#pragma once
// The pedigree chart: the shown person, each generation of ancestors a
// column further right, a box per ancestor (display name, birth and death
// years) and lines from each child to its parents. A missing parent leaves
// its place blank; a repeated ancestor is drawn with a dashed frame and
// marked, its ancestors not drawn again. The children and grandchildren
// stand in two columns on the left, each child beside its own children.
// One graphics scene of plain items, not a widget per box.
//
// A click on a box asks for that person (personClicked). The wheel and the
// keys + and - zoom, 0 fits the chart, the arrows scroll.

#include <QGraphicsView>
#include <vector>

#include "ZQDescendants.h"
#include "ZQPedigree.h"

class ZQPedigreeView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit ZQPedigreeView(QWidget* parent = nullptr);

  // Draws the chart of the ancestors (the first entry the person) over
  // `generations` generations, and the descendants; no ancestors clears it.
  void setPedigree(const std::vector<ZQPedigree::Ancestor>& ancestors, int32_t generations,
                   const ZQDescendants& descendants = ZQDescendants());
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
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void zoomBy(double factor);
  // One person's box with its two lines of text; the key and number go in
  // the item's data.
  QGraphicsRectItem* addBox(const QRectF& box, const QString& key, const QString& number, const ZQOptText& name,
                            const QString& detail, bool repeat, bool isPerson);
  void addJoin(const QPointF& from, const QPointF& to);
  void addDescendants(const ZQDescendants& descendants, const QRectF& person);

  // Brings the person's box into view once the chart is visible.
  void scrollHome();

  QGraphicsScene* scene_;
  QRectF personBox_;
  bool homePending_ = false;
};
