#include "ZQPedigreeView.h"

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPen>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <unordered_map>

#include "ZQQtText.h"

namespace {

constexpr double kBoxWidth = 180;
constexpr double kBoxHeight = 44;
constexpr double kColumnGap = 28;
constexpr double kSlotHeight = 52;  // the room of a box in the last generation
constexpr int kKeyRole = 0;
constexpr int kNumberRole = 1;

QString yearsText(const ZQPedigree::Ancestor& entry) {
  if (!entry.birthYear && !entry.deathYear) return QString();
  return QStringLiteral("%1 – %2").arg(entry.birthYear ? toQString(*entry.birthYear) : QString(),
                                       entry.deathYear ? toQString(*entry.deathYear) : QString());
}

// The box's top left corner: generation g is a column; its 2^g places
// share the height of the last generation's places evenly.
QPointF boxCorner(int32_t generation, uint64_t slot, int32_t generations) {
  const double share = kSlotHeight * std::ldexp(1.0, generations - 1 - generation);
  const double centre = (static_cast<double>(slot) + 0.5) * share;
  return {generation * (kBoxWidth + kColumnGap), centre - kBoxHeight / 2};
}

}  // namespace

ZQPedigreeView::ZQPedigreeView(QWidget* parent) : QGraphicsView(parent), scene_(new QGraphicsScene(this)) {
  setScene(scene_);
  setRenderHint(QPainter::Antialiasing);
  setDragMode(QGraphicsView::ScrollHandDrag);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFocusPolicy(Qt::StrongFocus);
}

void ZQPedigreeView::setPedigree(const std::vector<ZQPedigree::Ancestor>& ancestors, int32_t generations) {
  scene_->clear();
  if (ancestors.empty()) {
    scene_->setSceneRect(QRectF());
    return;
  }
  const QPalette colours = palette();
  const QPen linePen(colours.color(QPalette::Mid), 1.2);
  QPen framePen(colours.color(QPalette::Dark), 1.2);
  QPen repeatPen(colours.color(QPalette::Dark), 1.2, Qt::DashLine);
  const QBrush repeatBrush(colours.color(QPalette::Window));
  const QBrush boxBrush(colours.color(QPalette::Base));
  const QBrush personBrush(colours.color(QPalette::AlternateBase));
  QFont nameFont = font();
  nameFont.setBold(true);

  // Boxes by their place, so each ancestor's line finds its child's box.
  std::unordered_map<uint64_t, QRectF> placed;
  auto placeKey = [](int32_t generation, uint64_t slot) { return (static_cast<uint64_t>(generation) << 56) | slot; };
  for (const ZQPedigree::Ancestor& entry : ancestors) {
    if (entry.generation >= generations) continue;
    const QRectF box(boxCorner(entry.generation, entry.slot, generations), QSizeF(kBoxWidth, kBoxHeight));
    placed[placeKey(entry.generation, entry.slot)] = box;

    if (entry.generation > 0) {
      auto child = placed.find(placeKey(entry.generation - 1, entry.slot / 2));
      if (child != placed.end()) {
        const QPointF from(child->second.right(), child->second.center().y());
        const QPointF to(box.left(), box.center().y());
        const double middle = from.x() + kColumnGap / 2;
        QPainterPath path(from);
        path.lineTo(middle, from.y());
        path.lineTo(middle, to.y());
        path.lineTo(to);
        scene_->addPath(path, linePen);
      }
    }

    const QBrush& fill = entry.repeat ? repeatBrush : entry.generation == 0 ? personBrush : boxBrush;
    auto* item = scene_->addRect(box, entry.repeat ? repeatPen : framePen, fill);
    item->setData(kKeyRole, toQString(entry.key));
    item->setData(kNumberRole, QString::fromStdString(entry.number));
    item->setCursor(Qt::PointingHandCursor);
    QString name = entry.name ? toQString(*entry.name) : toQString(entry.key);
    item->setToolTip(QStringLiteral("%1 %2").arg(name, toQString(entry.key)));
    auto* title = new QGraphicsSimpleTextItem(item);
    title->setFont(nameFont);
    title->setText(QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, static_cast<int>(kBoxWidth - 12)));
    title->setPos(box.left() + 6, box.top() + 4);
    QString second = yearsText(entry);
    if (entry.repeat) second = second.isEmpty() ? tr("repeat, see above") : tr("%1 · repeat").arg(second);
    auto* detail = new QGraphicsSimpleTextItem(second, item);
    detail->setBrush(colours.color(QPalette::Text));
    detail->setPos(box.left() + 6, box.top() + 4 + QFontMetrics(nameFont).height());
  }
  scene_->setSceneRect(scene_->itemsBoundingRect().adjusted(-12, -12, 12, 12));
  // A new person starts at the zoom the user chose, the person's box in view.
  const QRectF person(boxCorner(0, 0, generations), QSizeF(kBoxWidth, kBoxHeight));
  centerOn(person.center());
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

QString ZQPedigreeView::keyAt(const QPoint& point) const {
  for (QGraphicsItem* item = itemAt(point); item; item = item->parentItem()) {
    const QVariant key = item->data(kKeyRole);
    if (key.isValid()) return key.toString();
  }
  return QString();
}

QPoint ZQPedigreeView::boxCentre(const QString& number) const {
  for (QGraphicsItem* item : scene_->items()) {
    if (item->data(kNumberRole).toString() == number) return mapFromScene(item->sceneBoundingRect().center());
  }
  return QPoint(-1, -1);
}

void ZQPedigreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QString key = keyAt(event->position().toPoint());
    if (!key.isEmpty()) {
      emit personClicked(key);
      event->accept();
      return;
    }
  }
  QGraphicsView::mousePressEvent(event);
}

void ZQPedigreeView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return QGraphicsView::wheelEvent(event);
  zoomBy(std::pow(1.15, steps));
  event->accept();
}

void ZQPedigreeView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      zoomBy(1.25);
      return;
    case Qt::Key_Minus:
      zoomBy(0.8);
      return;
    case Qt::Key_0:
      fitInView(scene_->sceneRect(), Qt::KeepAspectRatio);
      return;
    default:
      QGraphicsView::keyPressEvent(event);
  }
}

void ZQPedigreeView::zoomBy(double factor) {
  const double next = zoom() * factor;
  if (next < 0.05 || next > 8) return;
  scale(factor, factor);
}
