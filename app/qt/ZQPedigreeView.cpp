/*
 * Lays a person's ancestors and descendants out as boxes in one graphics scene and handles
 * scrolling, zooming and clicks on it. setPedigree empties the scene, draws ancestors to the right
 * and descendants to the left, sets the scene rectangle and then asks scrollHome to position the
 * view. That last step may have to wait, so homePending_ and personBox_ carry the request over to
 * a later show or resize event. Boxes hold their key as item data, which keyAt reads back to turn
 * a click into personClicked.
 */
#include "ZQPedigreeView.h"

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "ZQQtText.h"

namespace {

// All sizes are scene units. A slot of 52 holds a box of 44, so neighbouring boxes in the last
// generation stand 8 apart.
constexpr double kBoxWidth = 180;
constexpr double kBoxHeight = 44;
constexpr double kColumnGap = 28;
constexpr double kSlotHeight = 52;  // the room of a box in the last generation
// These number the entries of QGraphicsItem::data. Lines and the overflow text have neither, which
// is how keyAt tells them from boxes.
constexpr int kKeyRole = 0;
constexpr int kNumberRole = 1;

// With one year known the dash stays, so a birth in 1850 alone reads "1850 – "; with neither the
// result is empty.
QString yearsText(const ZQOptText& birth, const ZQOptText& death) {
  if (!birth && !death) return QString();
  return QStringLiteral("%1 – %2").arg(birth ? toQString(*birth) : QString(), death ? toQString(*death) : QString());
}

// The box's top left corner: generation g is a column; its 2^g places
// share the height of the last generation's places evenly.
QPointF boxCorner(int32_t generation, uint64_t slot, int32_t generations) {
  // With 4 generations, place 3 of generation 2 has a share of 52 * 2 = 104, so its centre is at
  // 3.5 * 104 = 364 and its top at 342; its left edge is at 2 * 208 = 416. The generation must be
  // below the number of generations, or the share shrinks under one slot.
  const double share = kSlotHeight * std::ldexp(1.0, generations - 1 - generation);
  const double centre = (static_cast<double>(slot) + 0.5) * share;
  return {generation * (kBoxWidth + kColumnGap), centre - kBoxHeight / 2};
}

}  // namespace

// The scene is a child of the view, so Qt deletes it with the view.
ZQPedigreeView::ZQPedigreeView(QWidget* parent) : QGraphicsView(parent), scene_(new QGraphicsScene(this)) {
  setScene(scene_);
  setRenderHint(QPainter::Antialiasing);
  // Dragging scrolls only from presses that miss a box, because mousePressEvent keeps those on a
  // box from the base class.
  setDragMode(QGraphicsView::ScrollHandDrag);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFocusPolicy(Qt::StrongFocus);
}

void ZQPedigreeView::setPedigree(const std::vector<ZQPedigree::Ancestor>& ancestors, int32_t generations,
                                 const ZQDescendants& descendants) {
  // This deletes the old items, so no item pointer may be kept across a call.
  scene_->clear();
  if (ancestors.empty()) {
    scene_->setSceneRect(QRectF());
    return;
  }
  // Boxes by their place, so each ancestor's line finds its child's box.
  std::unordered_map<uint64_t, QRectF> placed;
  // The generation takes the top 8 bits and the place the lower 56, so two places share a key only
  // if a place number outgrows 56 bits.
  auto placeKey = [](int32_t generation, uint64_t slot) { return (static_cast<uint64_t>(generation) << 56) | slot; };
  for (const ZQPedigree::Ancestor& entry : ancestors) {
    if (entry.generation >= generations) continue;
    const QRectF box(boxCorner(entry.generation, entry.slot, generations), QSizeF(kBoxWidth, kBoxHeight));
    placed[placeKey(entry.generation, entry.slot)] = box;
    if (entry.generation > 0) {
      // Places 6 and 7 are the parents of place 3 one generation back, hence the halving. The
      // child has to come earlier in the list, or its box is not found and no line is drawn.
      auto child = placed.find(placeKey(entry.generation - 1, entry.slot / 2));
      if (child != placed.end())
        addJoin({child->second.right(), child->second.center().y()}, {box.left(), box.center().y()});
    }
    addBox(box, toQString(entry.key), QString::fromStdString(entry.number), entry.name,
           yearsText(entry.birthYear, entry.deathYear), entry.repeat, entry.generation == 0);
  }
  const QRectF person(boxCorner(0, 0, generations), QSizeF(kBoxWidth, kBoxHeight));
  addDescendants(descendants, person);
  // Taken after the descendants are added, since they lie at negative x, and before scrollHome,
  // since the scene rectangle limits how far the view can scroll.
  scene_->setSceneRect(scene_->itemsBoundingRect().adjusted(-12, -12, 12, 12));
  personBox_ = person;
  homePending_ = true;
  scrollHome();
}

// Works in two passes: the first groups the entries and counts the rows, so that the whole block
// can be centred on the person; the second places the boxes from top to bottom.
void ZQPedigreeView::addDescendants(const ZQDescendants& descendants, const QRectF& person) {
  const std::vector<ZQDescendants::Descendant>& entries = descendants.entries;
  if (entries.empty()) return;
  // Each child takes the rows of its own children, or one row without any.
  std::unordered_map<int32_t, std::vector<size_t>> childrenOf;
  std::vector<size_t> children;
  for (size_t i = 0; i < entries.size(); ++i) {
    // A parent is an index into the same list, so grandchildren are grouped under their child's
    // index. Any generation other than 1 counts as a grandchild here.
    if (entries[i].generation == 1) children.push_back(i);
    else childrenOf[entries[i].parent].push_back(i);
  }
  size_t rows = 0;
  for (size_t child : children) rows += std::max<size_t>(1, childrenOf[static_cast<int32_t>(child)].size());
  const double columnStep = kBoxWidth + kColumnGap;
  // With two children, the first having three children and the second none, there are 4 rows and
  // the block starts 104 above the person's centre. The first child is then centred 26 above it
  // and the second 78 below.
  double rowTop = person.center().y() - static_cast<double>(rows) * kSlotHeight / 2;
  auto boxAt = [&](int32_t generation, double centreY) {
    return QRectF(person.left() - generation * columnStep, centreY - kBoxHeight / 2, kBoxWidth, kBoxHeight);
  };
  auto add = [&](size_t index, const QRectF& box) {
    const ZQDescendants::Descendant& entry = entries[index];
    // The "d" prefix keeps these numbers, such as d0, apart from the ancestors' numbers when
    // boxCentre searches.
    addBox(box, toQString(entry.key), QStringLiteral("d%1").arg(index), entry.name,
           yearsText(entry.birthYear, entry.deathYear), entry.repeat, false);
  };
  for (size_t child : children) {
    const std::vector<size_t>& grandchildren = childrenOf[static_cast<int32_t>(child)];
    const size_t taken = std::max<size_t>(1, grandchildren.size());
    const QRectF childBox = boxAt(1, rowTop + static_cast<double>(taken) * kSlotHeight / 2);
    addJoin({childBox.right(), childBox.center().y()}, {person.left(), person.center().y()});
    add(child, childBox);
    for (size_t i = 0; i < grandchildren.size(); ++i) {
      const QRectF box = boxAt(2, rowTop + (static_cast<double>(i) + 0.5) * kSlotHeight);
      addJoin({box.right(), box.center().y()}, {childBox.left(), childBox.center().y()});
      add(grandchildren[i], box);
    }
    rowTop += static_cast<double>(taken) * kSlotHeight;
  }
  if (descendants.truncated) {
    // By now rowTop is the bottom of the last row, so the text stands under the block.
    auto* more = scene_->addSimpleText(tr("… more descendants than the chart shows"));
    more->setPos(person.left() - 2 * columnStep, rowTop + 4);
  }
}

// Left to right: a right angle half way between the two boxes.
void ZQPedigreeView::addJoin(const QPointF& from, const QPointF& to) {
  // Neighbouring columns are one gap apart, so half a gap past the left box is the middle.
  const double middle = from.x() + kColumnGap / 2;
  QPainterPath path(from);
  path.lineTo(middle, from.y());
  path.lineTo(middle, to.y());
  path.lineTo(to);
  scene_->addPath(path, QPen(palette().color(QPalette::Mid), 1.2));
}

QGraphicsRectItem* ZQPedigreeView::addBox(const QRectF& box, const QString& key, const QString& number,
                                          const ZQOptText& name, const QString& detail, bool repeat, bool isPerson) {
  const QPalette colours = palette();
  const QPen frame(colours.color(QPalette::Dark), 1.2, repeat ? Qt::DashLine : Qt::SolidLine);
  // A repeat takes precedence over the person's own colour.
  const QBrush fill(colours.color(repeat ? QPalette::Window : isPerson ? QPalette::AlternateBase : QPalette::Base));
  auto* item = scene_->addRect(box, frame, fill);
  item->setData(kKeyRole, key);
  item->setData(kNumberRole, number);
  item->setCursor(Qt::PointingHandCursor);
  const QString shownName = name ? toQString(*name) : key;
  item->setToolTip(QStringLiteral("%1 %2").arg(shownName, key));
  QFont nameFont = font();
  nameFont.setBold(true);
  // The rectangle item itself stays at position (0, 0) with its box in scene coordinates, so its
  // child texts are placed in scene coordinates too.
  auto* title = new QGraphicsSimpleTextItem(item);
  title->setFont(nameFont);
  title->setText(QFontMetrics(nameFont).elidedText(shownName, Qt::ElideRight, static_cast<int>(kBoxWidth - 12)));
  title->setPos(box.left() + 6, box.top() + 4);
  QString second = detail;
  if (repeat) second = second.isEmpty() ? tr("repeat") : tr("%1 · repeat").arg(second);
  auto* text = new QGraphicsSimpleTextItem(second, item);
  text->setBrush(colours.color(QPalette::Text));
  text->setPos(box.left() + 6, box.top() + 4 + QFontMetrics(nameFont).height());
  return item;
}

// Does nothing unless a new chart is pending, so later resizes leave the user's scrolling alone.
void ZQPedigreeView::scrollHome() {
  // A hidden tab has no size of its own yet: wait until it is shown.
  if (!homePending_ || !isVisible() || viewport()->width() < 2 * kBoxWidth) return;
  homePending_ = false;
  // A new person starts at the zoom the user chose, the person's box near
  // the left edge: the ancestors to the right in view, the children's
  // column begun on the left.
  const double viewWidth = viewport()->width() / zoom();
  // The viewport width is divided by the zoom to get scene units: 800 pixels at zoom 2 show 400.
  // The left edge lands 28 + 60 = 88 units before the person's box, which shows the last 60 units
  // of the children's column, as far as the scroll range allows.
  centerOn(QPointF(personBox_.left() - kColumnGap - kBoxWidth / 3 + viewWidth / 2, personBox_.center().y()));
}

void ZQPedigreeView::showEvent(QShowEvent* event) {
  QGraphicsView::showEvent(event);
  scrollHome();
}

void ZQPedigreeView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  scrollHome();
}

QString ZQPedigreeView::keyAt(const QPoint& point) const {
  // The item hit may be a text inside the box, which has no key, so the search climbs to the
  // rectangle.
  for (QGraphicsItem* item = itemAt(point); item; item = item->parentItem()) {
    const QVariant key = item->data(kKeyRole);
    if (key.isValid()) return key.toString();
  }
  return QString();
}

QPoint ZQPedigreeView::boxCentre(const QString& number) const {
  for (QGraphicsItem* item : scene_->items()) {
    // Items without a number read as an empty string, so the number asked for must not be empty.
    if (item->data(kNumberRole).toString() == number) return mapFromScene(item->sceneBoundingRect().center());
  }
  return QPoint(-1, -1);
}

void ZQPedigreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QString key = keyAt(event->position().toPoint());
    if (!key.isEmpty()) {
      // The key is a copy and the event ends here, so a receiver may redraw the chart and delete
      // the clicked box.
      emit personClicked(key);
      event->accept();
      return;
    }
  }
  QGraphicsView::mousePressEvent(event);
}

void ZQPedigreeView::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120 units and scales by 1.15; half a notch scales by its square root. A
  // purely horizontal turn goes to the base class.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return QGraphicsView::wheelEvent(event);
  zoomBy(std::pow(1.15, steps));
  event->accept();
}

void ZQPedigreeView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards the plus sign shares a key with "=", so this spares the user Shift.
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
  // A step that would leave the range is dropped, not shortened: at zoom 7, a factor of 1.25 would
  // give 8.75, so the zoom stays 7.
  if (next < 0.05 || next > 8) return;
  scale(factor, factor);
}
