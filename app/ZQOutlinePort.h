#pragma once
// What the controller asks of the record outline. Items are the nodes of the
// shown record; the outline's top level is the children of the outline root.

#include <cstdint>

class ZQNode;

class ZQOutlinePort {
 public:
  virtual ~ZQOutlinePort() = default;

  // Forgets every row and asks the data-source operations again.
  virtual void reloadData() = 0;
  // The item shown in that row, or null.
  virtual const ZQNode* itemAtRow(int32_t row) const = 0;
  virtual void expandItem(const ZQNode* item) = 0;
  virtual bool isItemExpanded(const ZQNode* item) const = 0;
  // Makes the item the selected row and scrolls to it; its parents are
  // expanded already. Outlines that cannot select ignore it.
  virtual void selectItem(const ZQNode* /*item*/) {}
};
