#pragma once
// What the controller asks of the person table. A column is named by its
// identifier ("id", "name", ...), which moves with it when the user drags
// columns into another order; rows are positions in the display order.

#include <cstdint>
#include <vector>

#include "platform/ZQText.h"

class ZQTablePort {
 public:
  virtual ~ZQTablePort() = default;

  // The identifiers of the viewer's columns in their initial order.
  static const std::vector<ZQText>& standardColumns() {
    static const std::vector<ZQText> columns = {u"id",        u"name",       u"birthYear", u"birthPlace",
                                                u"deathYear", u"deathPlace", u"father",    u"mother"};
    return columns;
  }

  // Asks for the number of rows and every cell again.
  virtual void reloadData() = 0;
  // The column identifiers in their current display order.
  virtual std::vector<ZQText> tableColumns() const = 0;
  // The selected row, or -1.
  virtual int32_t selectedRow() const = 0;
  // Row and display position of the click that triggered tableCellClicked; -1
  // when the click hit no row or no column.
  virtual int32_t clickedRow() const = 0;
  virtual int32_t clickedColumn() const = 0;
  virtual void scrollRowToVisible(int32_t row) = 0;
  // The row becomes the only selected row.
  virtual void selectRow(int32_t row) = 0;

  virtual void setAllowsColumnReordering(bool allows) = 0;
  // 1: solid vertical grid lines only.
  virtual void setGridStyleMask(int32_t mask) = 0;
  virtual void setGridColor(double red, double green, double blue, double alpha) = 0;
  // One header is drawn highlighted at a time.
  virtual void setHighlightedTableColumn(const ZQText& column) = 0;
  // "NSAscendingSortIndicator" or "NSDescendingSortIndicator" into the
  // column's header; absent removes the indicator from that header.
  virtual void setIndicatorImage(const ZQOptText& imageName, const ZQText& column) = 0;
};
