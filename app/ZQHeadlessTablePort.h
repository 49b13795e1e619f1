#pragma once
// A person table without a screen: it remembers what the controller told it,
// and answers with clicks and a column order set by its user. fernlow-cli
// and the tests drive the controller through it.

#include <map>

#include "ZQTablePort.h"

class ZQHeadlessTablePort : public ZQTablePort {
 public:
  explicit ZQHeadlessTablePort(std::vector<ZQText> columns = standardColumns()) : columns_(std::move(columns)) {}

  void reloadData() override { ++reloads_; }
  std::vector<ZQText> tableColumns() const override { return columns_; }
  int32_t selectedRow() const override { return selectedRow_; }
  int32_t clickedRow() const override { return clickedRow_; }
  int32_t clickedColumn() const override { return clickedColumn_; }
  void scrollRowToVisible(int32_t row) override { scrolledRow_ = row; }
  void selectRow(int32_t row) override { selectedRow_ = row; }
  void setAllowsColumnReordering(bool allows) override { allowsColumnReordering_ = allows; }
  void setGridStyleMask(int32_t mask) override { gridStyleMask_ = mask; }
  void setGridColor(double red, double, double, double) override { gridGrey_ = red; }
  void setHighlightedTableColumn(const ZQText& column) override { highlighted_ = column; }
  void setIndicatorImage(const ZQOptText& imageName, const ZQText& column) override;

  // What a user does: a click at a row and display position, a drag of the
  // columns into another order, a selection made by hand.
  void setClicked(int32_t row, int32_t column) {
    clickedRow_ = row;
    clickedColumn_ = column;
  }
  void setColumns(std::vector<ZQText> columns) { columns_ = std::move(columns); }
  void setSelectedRow(int32_t row) { selectedRow_ = row; }

  int32_t reloads() const { return reloads_; }
  int32_t scrolledRow() const { return scrolledRow_; }
  bool allowsColumnReordering() const { return allowsColumnReordering_; }
  int32_t gridStyleMask() const { return gridStyleMask_; }
  double gridGrey() const { return gridGrey_; }
  const ZQOptText& highlightedColumn() const { return highlighted_; }
  // The headers that show an indicator, with its image name.
  const std::map<ZQText, ZQText>& indicators() const { return indicators_; }

 private:
  std::vector<ZQText> columns_;
  int32_t selectedRow_ = -1;
  int32_t clickedRow_ = -1;
  int32_t clickedColumn_ = -1;
  int32_t scrolledRow_ = -1;
  int32_t reloads_ = 0;
  bool allowsColumnReordering_ = false;
  int32_t gridStyleMask_ = 0;
  double gridGrey_ = 0;
  ZQOptText highlighted_;
  std::map<ZQText, ZQText> indicators_;
};
