#pragma once
// The person table port over a QTableView.

#include <QTableView>

#include "ZQTablePort.h"

class ZQGridDelegate;
class ZQPersonTableModel;

class ZQQtTablePort : public ZQTablePort {
 public:
  ZQQtTablePort(QTableView* view, ZQPersonTableModel* model, ZQGridDelegate* delegate);

  void reloadData() override;
  std::vector<ZQText> tableColumns() const override;
  int32_t selectedRow() const override;
  int32_t clickedRow() const override { return clickedRow_; }
  int32_t clickedColumn() const override { return clickedColumn_; }
  void scrollRowToVisible(int32_t row) override;
  void selectRow(int32_t row) override;
  void setAllowsColumnReordering(bool allows) override;
  void setGridStyleMask(int32_t mask) override;
  void setGridColor(double red, double green, double blue, double alpha) override;
  void setHighlightedTableColumn(const ZQText& column) override;
  void setIndicatorImage(const ZQOptText& imageName, const ZQText& column) override;

  // A click on a cell, before the controller hears of it.
  void noteClick(const QModelIndex& index);
  // A header click makes QHeaderView flip its indicator by itself; the
  // indicator the controller chose is put back afterwards.
  void restoreIndicator();
  // True while the port itself moves the selection (selectRow, reloadData),
  // as against the user.
  bool isSelecting() const { return selecting_ > 0; }
  // Sizes the key column to its widest key, so keys are never cut.
  void fitKeyColumn();

 private:
  QTableView* view_;
  ZQPersonTableModel* model_;
  ZQGridDelegate* delegate_;
  int32_t clickedRow_ = -1;
  int32_t clickedColumn_ = -1;
  int indicatorSection_ = -1;
  Qt::SortOrder indicatorOrder_ = Qt::AscendingOrder;
  int selecting_ = 0;
  int fittedRows_ = 0;
};
