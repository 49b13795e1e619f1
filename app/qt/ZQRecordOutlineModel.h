#pragma once
// The record outline's model: items are the shown record's own nodes, and
// every answer comes from the controller.

#include <QAbstractItemModel>
#include <unordered_map>

class ZQFernlowController;
class ZQNode;

class ZQRecordOutlineModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit ZQRecordOutlineModel(QObject* parent = nullptr);

  void setController(const ZQFernlowController* controller) { controller_ = controller; }
  // Asks the controller again. While the same record is shown the rows keep
  // their expansion (a mode switch or a validation only changes texts and
  // colours); another record starts afresh.
  void reload();
  // Tells the view that the item's text may have changed.
  void itemChanged(const QModelIndex& index);

  const ZQNode* itemOf(const QModelIndex& index) const;
  QModelIndex indexOfItem(const ZQNode* item) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // The row of an item under its parent; remembered when its index is made,
  // so finding a parent's row never scans a long list of siblings.
  int rowOfItem(const ZQNode* item) const;

  const ZQFernlowController* controller_ = nullptr;
  const ZQNode* shownTop_ = nullptr;
  mutable std::unordered_map<const ZQNode*, int> rows_;
};
