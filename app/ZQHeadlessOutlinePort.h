#pragma once
// A record outline without a screen: it keeps the expanded items and lists
// its visible rows by asking the controller, as an outline view does.

#include <unordered_set>
#include <vector>

#include "ZQOutlinePort.h"

class ZQFernlowController;

class ZQHeadlessOutlinePort : public ZQOutlinePort {
 public:
  // The controller answers the data-source questions; set before use.
  void setDataSource(const ZQFernlowController* controller) { controller_ = controller; }

  void reloadData() override;
  const ZQNode* itemAtRow(int32_t row) const override;
  void expandItem(const ZQNode* item) override;
  bool isItemExpanded(const ZQNode* item) const override { return expanded_.count(item) > 0; }
  void selectItem(const ZQNode* item) override { selected_ = item; }
  const ZQNode* selectedItem() const { return selected_; }

  void collapseItem(const ZQNode* item) { expanded_.erase(item); }
  // Every item with children becomes expanded.
  void expandAll();
  // The items shown, top to bottom.
  std::vector<const ZQNode*> visibleItems() const;
  // Every item of the outline, in pre-order, with its depth (0 at the top).
  std::vector<std::pair<const ZQNode*, int32_t>> allItems() const { return walk(false); }
  int32_t reloads() const { return reloads_; }

 private:
  std::vector<std::pair<const ZQNode*, int32_t>> walk(bool visibleOnly) const;

  const ZQFernlowController* controller_ = nullptr;
  // Expansion survives a reload while the same record is shown, as in an
  // outline view that still holds the same items.
  const ZQNode* shownTop_ = nullptr;
  std::unordered_set<const ZQNode*> expanded_;
  int32_t reloads_ = 0;
  const ZQNode* selected_ = nullptr;
};
