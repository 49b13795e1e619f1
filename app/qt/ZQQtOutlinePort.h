#pragma once
// The record outline port over a QTreeView. When the outline stops at its
// deepest level (see ZQRecordOutlineModel) a banner at the foot of the
// view says so, since the note row itself stands far out to the right.

#include <QTreeView>

#include "ZQOutlinePort.h"

class QLabel;
class ZQRecordOutlineModel;

class ZQQtOutlinePort : public ZQOutlinePort {
 public:
  ZQQtOutlinePort(QTreeView* view, ZQRecordOutlineModel* model);

  void reloadData() override;
  const ZQNode* itemAtRow(int32_t row) const override;
  void expandItem(const ZQNode* item) override;
  bool isItemExpanded(const ZQNode* item) const override;
  void selectItem(const ZQNode* item) override;

 private:
  void showDepthBanner();

  QTreeView* view_;
  ZQRecordOutlineModel* model_;
  QLabel* depthBanner_;  // a child of the view
};
