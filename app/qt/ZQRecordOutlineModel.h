#pragma once
// The record outline's model: items are the shown record's own nodes, and
// every answer comes from the controller.
//
// A record may nest a million levels deep, and QTreeView lays out its
// expanded rows by recursion: some 26,000 nested rows fill the stack. So
// the model shows lines down to kDeepestLevel; a line at that level that
// has children shows one row of its own below it instead, a note that says
// the levels below are not expanded. Nothing the user does (a key, Expand
// All, a mode switch, a followed link) can lay out more.

#include <QAbstractItemModel>
#include <unordered_map>

class ZQFernlowController;
class ZQNode;

class ZQRecordOutlineModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The deepest level shown; the top line of the record is level 0.
  static constexpr int kDeepestLevel = 5000;

  explicit ZQRecordOutlineModel(QObject* parent = nullptr);

  void setController(const ZQFernlowController* controller) { controller_ = controller; }
  // Asks the controller again. While the same record is shown the rows keep
  // their expansion (a mode switch or a validation only changes texts and
  // colours); another record starts afresh.
  void reload();
  // Tells the view that the item's text may have changed.
  void itemChanged(const QModelIndex& index);

  // The node of a row; null for the note below the deepest level.
  const ZQNode* itemOf(const QModelIndex& index) const;
  // Invalid for an item deeper than kDeepestLevel.
  QModelIndex indexOfItem(const ZQNode* item) const;
  // Whether the row is the note that stands for the levels not shown.
  static bool isDepthNote(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text of the note.
  static QString depthNoteText();

 signals:
  // The view asked for the note below the deepest level of the shown
  // record: the user should be told, also where the note is out of sight.
  // Once per record, from the event loop.
  void depthLimitReached();

 private:
  // The row of an item under its parent; remembered when its index is made,
  // so finding a parent's row never scans a long list of siblings.
  int rowOfItem(const ZQNode* item) const;
  // The item's level in the outline (0 at the top), remembered likewise.
  int levelOf(const ZQNode* item) const;

  const ZQFernlowController* controller_ = nullptr;
  const ZQNode* shownTop_ = nullptr;
  mutable std::unordered_map<const ZQNode*, int> rows_;
  mutable std::unordered_map<const ZQNode*, int> levels_;
  mutable bool depthLimitReached_ = false;
};
