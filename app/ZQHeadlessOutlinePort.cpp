/*
 * Works out the rows afresh from the controller for each question; what it keeps is the set of
 * expanded items and the top item last shown. One traversal serves both the visible rows and the
 * full list, and without a controller it yields no rows.
 */
#include "ZQHeadlessOutlinePort.h"

#include "ZQFernlowController.h"

void ZQHeadlessOutlinePort::reloadData() {
  ++reloads_;
  // The first top-level item stands for the whole record: the same pointer keeps the expansion, a
  // different one clears it.
  const ZQNode* top = controller_ ? controller_->outlineViewChildOfItem(0, nullptr) : nullptr;
  if (top != shownTop_) expanded_.clear();
  shownTop_ = top;
}

void ZQHeadlessOutlinePort::expandItem(const ZQNode* item) {
  if (item && controller_ && controller_->outlineViewIsItemExpandable(item)) expanded_.insert(item);
}

std::vector<std::pair<const ZQNode*, int32_t>> ZQHeadlessOutlinePort::walk(bool visibleOnly) const {
  std::vector<std::pair<const ZQNode*, int32_t>> items;
  if (!controller_) return items;
  // Children are pushed last first, so they come off the stack in order.
  std::vector<std::pair<const ZQNode*, int32_t>> stack;
  auto pushChildren = [&](const ZQNode* item, int32_t depth) {
    for (int32_t i = controller_->outlineViewNumberOfChildrenOfItem(item) - 1; i >= 0; --i) {
      stack.emplace_back(controller_->outlineViewChildOfItem(i, item), depth);
    }
  };
  pushChildren(nullptr, 0);
  while (!stack.empty()) {
    // The pair is copied here, because a reference into the stack would dangle after pop_back.
    auto [item, depth] = stack.back();
    stack.pop_back();
    items.emplace_back(item, depth);
    // With top items A and B, A's children land above B on the stack and so are listed before it.
    if (!visibleOnly || isItemExpanded(item)) pushChildren(item, depth + 1);
  }
  return items;
}

std::vector<const ZQNode*> ZQHeadlessOutlinePort::visibleItems() const {
  std::vector<const ZQNode*> items;
  for (const auto& [item, depth] : walk(true)) items.push_back(item);
  return items;
}

const ZQNode* ZQHeadlessOutlinePort::itemAtRow(int32_t row) const {
  if (row < 0) return nullptr;
  std::vector<const ZQNode*> items = visibleItems();
  return row < static_cast<int32_t>(items.size()) ? items[static_cast<size_t>(row)] : nullptr;
}

void ZQHeadlessOutlinePort::expandAll() {
  // The full list is finished before the loop starts, so expanding items doesn't disturb it.
  for (const auto& [item, depth] : allItems()) expandItem(item);
}
