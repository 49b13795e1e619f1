#pragma once
// The record outline port over a QTreeView.

#include <QTreeView>

#include "ZQOutlinePort.h"

class ZQRecordOutlineModel;

class ZQQtOutlinePort : public ZQOutlinePort {
 public:
  ZQQtOutlinePort(QTreeView* view, ZQRecordOutlineModel* model) : view_(view), model_(model) {}

  void reloadData() override;
  const ZQNode* itemAtRow(int32_t row) const override;
  void expandItem(const ZQNode* item) override;
  bool isItemExpanded(const ZQNode* item) const override;
  void selectItem(const ZQNode* item) override;

 private:
  QTreeView* view_;
  ZQRecordOutlineModel* model_;
};
