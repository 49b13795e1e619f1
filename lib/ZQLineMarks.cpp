/*
 * The codes lie in one byte array, made by the first codes() call and published through an atomic
 * pointer; while that is null, readers take every line as unmarked. The reasons lie in an ordered
 * map under a mutex, so a range of lines can be erased or walked in line order. markTree brings
 * both to the nodes by counting lines along a pre-order walk.
 */
#include "ZQLineMarks.h"

#include <algorithm>
#include <vector>

#include "ZQAttributeKeys.h"
#include "ZQNode.h"

ZQLineMarks::~ZQLineMarks() = default;

// The first call fixes the size; later calls return the same array whatever count they pass.
// count_ is set before the release store, so a reader that sees the pointer sees the count too.
uint8_t* ZQLineMarks::codes(uint32_t count) {
  std::call_once(made_, [&] {
    owned_ = std::make_unique<uint8_t[]>(count);  // zeroed: kNone
    count_ = count;
    codes_.store(owned_.get(), std::memory_order_release);
  });
  return owned_.get();
}

const ZQText* ZQLineMarks::codeText(Code code) {
  switch (code) {
    case kGood: return &ZQValidCodeGood;
    case kBadChild: return &ZQValidCodeBadChild;
    case kBad: return &ZQValidCodeBad;
    case kNone: break;
  }
  return nullptr;
}

void ZQLineMarks::clear(uint32_t first, uint32_t count) {
  if (uint8_t* codes = codes_.load(std::memory_order_acquire); codes && first < count_)
    std::fill(codes + first, codes + std::min(count_, first + count), kNone);
  const std::lock_guard lock(reasonsLock_);
  if (!reasons_.empty()) reasons_.erase(reasons_.lower_bound(first), reasons_.lower_bound(first + count));
}

void ZQLineMarks::setReason(uint32_t line, ZQText reason) {
  const std::lock_guard lock(reasonsLock_);
  reasons_[line] = std::move(reason);
}

std::optional<ZQText> ZQLineMarks::reason(uint32_t line) const {
  const std::lock_guard lock(reasonsLock_);
  auto found = reasons_.find(line);
  return found == reasons_.end() ? std::nullopt : std::optional<ZQText>(found->second);
}

void ZQLineMarks::markTree(uint32_t first, uint32_t count, ZQNode& root) const {
  const uint8_t* codes = codes_.load(std::memory_order_acquire);
  std::unique_lock lock(reasonsLock_);
  if (!codes && reasons_.empty()) return;
  auto reason = reasons_.lower_bound(first);
  const auto reasonsEnd = reasons_.lower_bound(first + count);
  // Pre-order with an explicit stack: a tree may be nested arbitrarily deep.
  std::vector<ZQNode*> pending{&root};
  for (uint32_t line = first; line < first + count && !pending.empty(); ++line) {
    ZQNode* node = pending.back();
    pending.pop_back();
    if (const ZQText* text = codeText(codes && line < count_ ? static_cast<Code>(codes[line]) : kNone))
      node->setAttribute(*text, ZQAttributeValidCode);
    // Lines and map keys both ascend, so one iterator keeps pace without a search per line.
    if (reason != reasonsEnd && reason->first == line) {
      node->setAttribute(reason->second, ZQAttributeValidReason);
      ++reason;
    }
    // Children are pushed last to first so that the first is popped next.
    if (const ZQNodeList* children = node->children())
      for (auto child = children->rbegin(); child != children->rend(); ++child) pending.push_back(child->get());
  }
}
