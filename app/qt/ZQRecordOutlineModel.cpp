/*
 * Answers a tree view's questions by turning the controller's nodes into model indexes and back. A
 * line's index carries the node's address, so going from index to node costs nothing, while going
 * from node to index needs the row and the level. Both are put into two maps by index() as the
 * view walks down, and parent(), rowCount() and indexOfItem() read them on the way up. The maps
 * are keyed by address and hold only for the record shown, so reload() empties them when the top
 * node changes.
 */
#include "ZQRecordOutlineModel.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <vector>

#include "ZQFernlowController.h"
#include "ZQPersonTableModel.h"
#include "ZQQtText.h"

namespace {

// The note below a line at the deepest level is an index whose internal id
// is that line's node address with the lowest bit set: nodes are aligned,
// so no node has such an address, and the note needs no object of its own.
constexpr quintptr kNoteBit = 1;

quintptr noteIdOf(const ZQNode* above) { return reinterpret_cast<quintptr>(above) | kNoteBit; }
const ZQNode* lineAboveNote(const QModelIndex& note) {
  return reinterpret_cast<const ZQNode*>(note.internalId() & ~kNoteBit);
}

}  // namespace

ZQRecordOutlineModel::ZQRecordOutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

void ZQRecordOutlineModel::reload() {
  const ZQNode* top = controller_ ? controller_->outlineViewChildOfItem(0, nullptr) : nullptr;
  // The same top node means the same record, so the remembered rows and levels still hold. A
  // layout change makes the view read its rows again without losing what is expanded, which a
  // reset would.
  if (top && top == shownTop_) {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    return;
  }
  beginResetModel();
  rows_.clear();
  levels_.clear();
  // Cleared with the maps, so the next record can report its own depth limit.
  depthLimitReached_ = false;
  shownTop_ = top;
  endResetModel();
}

void ZQRecordOutlineModel::itemChanged(const QModelIndex& index) {
  if (index.isValid()) emit dataChanged(index, index, {Qt::DisplayRole});
}

QString ZQRecordOutlineModel::depthNoteText() {
  // The locale is fixed, so the number reads the same on every system: 5000 gives "5,000".
  const QString level = QLocale(QLocale::English, QLocale::UnitedStates).toString(kDeepestLevel);
  return tr("Levels below %1 are not expanded").arg(level);
}

bool ZQRecordOutlineModel::isDepthNote(const QModelIndex& index) {
  return index.isValid() && (index.internalId() & kNoteBit) != 0;
}

// The note is ruled out first: its id has the lowest bit set and must not be used as a node
// pointer.
const ZQNode* ZQRecordOutlineModel::itemOf(const QModelIndex& index) const {
  if (!index.isValid() || isDepthNote(index)) return nullptr;
  return static_cast<const ZQNode*>(index.internalPointer());
}

// Answers from the map where it can. The scan is for an item whose index was not made yet, such as
// one reached through indexOfItem(), and its result is remembered. Gives -1 for an item without a
// parent or not among its parent's children.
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

int ZQRecordOutlineModel::levelOf(const ZQNode* item) const {
  // Up to the top, or to an ancestor whose level is known; then down again.
  const ZQNode* root = controller_ ? controller_->selectedRoot() : nullptr;
  // A loop with its own list, not recursion, because the nesting may be far deeper than the stack
  // allows.
  std::vector<const ZQNode*> path;
  int level = -1;
  for (const ZQNode* node = item; node && node != root; node = node->parent()) {
    auto found = levels_.find(node);
    if (found != levels_.end()) {
      level = found->second;
      break;
    }
    path.push_back(node);
  }
  // The list runs from the item upwards, so it is read backwards. With nothing known, a line two
  // below the top gives 0, 1, 2; under an ancestor known to be at level 7, the next two get 8 and
  // 9. A known item leaves the list empty and returns its own level.
  for (auto node = path.rbegin(); node != path.rend(); ++node) levels_[*node] = ++level;
  return level;
}

QModelIndex ZQRecordOutlineModel::indexOfItem(const ZQNode* item) const {
  if (!item || !controller_ || levelOf(item) > kDeepestLevel) return QModelIndex();
  int row = rowOfItem(item);
  return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<ZQNode*>(item));
}

QModelIndex ZQRecordOutlineModel::index(int row, int column, const QModelIndex& parent) const {
  if (!controller_ || column != 0 || isDepthNote(parent)) return QModelIndex();
  const ZQNode* above = itemOf(parent);
  const int level = above ? levelOf(above) + 1 : 0;
  // A parent at level 5000 puts its children at 5001, so their place is taken by the single note
  // in row 0. The line above is never null here, since without one the level is 0.
  if (level > kDeepestLevel) {
    if (row != 0) return QModelIndex();
    if (!depthLimitReached_) {
      depthLimitReached_ = true;
      // Queued: the view asks while it lays out its rows.
      auto* self = const_cast<ZQRecordOutlineModel*>(this);
      // The signal is not const while index() is, hence the cast. With the model as the call's
      // context, a queued call is dropped if the model is destroyed first.
      QMetaObject::invokeMethod(self, [self] { emit self->depthLimitReached(); }, Qt::QueuedConnection);
    }
    return createIndex(0, 0, noteIdOf(above));
  }
  const ZQNode* child = controller_->outlineViewChildOfItem(row, above);
  if (!child) return QModelIndex();
  // Remembered while both numbers are at hand, so parent() later needs neither a scan nor a climb.
  rows_[child] = row;
  levels_[child] = level;
  return createIndex(row, 0, const_cast<ZQNode*>(child));
}

QModelIndex ZQRecordOutlineModel::parent(const QModelIndex& index) const {
  // The note's id still holds the address of the line above it, which is its parent.
  if (isDepthNote(index)) return indexOfItem(lineAboveNote(index));
  const ZQNode* item = itemOf(index);
  if (!item || !controller_) return QModelIndex();
  const ZQNode* parent = item->parent();
  // The outline root is never shown: its children are the top level.
  if (!parent || parent == controller_->selectedRoot()) return QModelIndex();
  return indexOfItem(parent);
}

// Must agree with index(): a line at the deepest level reports one row however many children it
// has, and the note reports none. Only column 0 has children, as Qt expects of a tree.
int ZQRecordOutlineModel::rowCount(const QModelIndex& parent) const {
  if (!controller_ || parent.column() > 0 || isDepthNote(parent)) return 0;
  const ZQNode* item = itemOf(parent);
  const int32_t children = controller_->outlineViewNumberOfChildrenOfItem(item);
  if (item && children > 0 && levelOf(item) >= kDeepestLevel) return 1;  // the note
  return children;
}

int ZQRecordOutlineModel::columnCount(const QModelIndex&) const { return 1; }

bool ZQRecordOutlineModel::hasChildren(const QModelIndex& parent) const {
  if (!controller_ || parent.column() > 0 || isDepthNote(parent)) return false;
  return controller_->outlineViewIsItemExpandable(itemOf(parent));
}

QVariant ZQRecordOutlineModel::data(const QModelIndex& index, int role) const {
  if (isDepthNote(index)) {
    if (role == Qt::DisplayRole) return depthNoteText();
    if (role == Qt::ForegroundRole) return QColor(Qt::darkGray);
    if (role == Qt::FontRole) {
      QFont font;
      font.setItalic(true);
      return font;
    }
    return QVariant();
  }
  const ZQNode* item = itemOf(index);
  // An invalid index, or a model without a controller, gives an empty value for every role.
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

// The note is enabled but not selectable, so a selection holds only lines that have a node.
Qt::ItemFlags ZQRecordOutlineModel::flags(const QModelIndex& index) const {
  if (isDepthNote(index)) return Qt::ItemIsEnabled;
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
