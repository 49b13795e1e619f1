#pragma once
// The general tree node: a name, an optional value, child nodes in order, an
// optional attribute map and a non-owning link to the parent. Child lists and
// attribute maps are created on first use, so leaves carry neither.
//
// A node of a tree built from loaded lines refers to texts that their line
// table's arena holds (see ZQNodeArena); a node made by hand, or changed
// after it was built, owns its texts. Either way name() and value() stay
// valid as long as the node.
//
// Nodes are shared (std::shared_ptr): a record owns its tree while a view may
// hold one of its nodes too. Every walk over a tree, destruction included,
// uses an explicit stack, so a tree may be nested arbitrarily deep.

#include <atomic>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

#include "ZQAttributes.h"
#include "platform/ZQText.h"

class ZQNode;
using ZQNodeRef = std::shared_ptr<ZQNode>;
// A built node's list lives in its table's arena (see ZQNodeArena); a list
// made by hand takes the default memory, the heap.
using ZQNodeList = std::pmr::vector<ZQNodeRef>;

class ZQNode {
 public:
  ZQNode(ZQText name, ZQOptText value, const ZQAttributeMap* attributes = nullptr);
  // Refers to texts that outlive the node (a load's arena): nothing is copied.
  // Whoever makes such nodes counts them (countAllocated), all at once.
  ZQNode(const ZQText* name, ZQOptTextView value);
  virtual ~ZQNode();
  ZQNode(const ZQNode&) = delete;
  ZQNode& operator=(const ZQNode&) = delete;

  ZQNode* parent() const { return parent_; }
  void setParent(ZQNode* parent) { parent_ = parent; }
  const ZQText& name() const { return *name_; }
  void setName(ZQText name);
  ZQOptTextView value() const {
    return valueData_ ? ZQOptTextView(ZQTextView(valueData_, valueSize_)) : std::nullopt;
  }
  void setValue(ZQOptText value);
  // Absent (nullptr) until the first child is added.
  const ZQNodeList* children() const { return children_.get(); }
  // Replaces the list (one on the heap); the parent links of its nodes are left untouched.
  void setChildren(std::unique_ptr<ZQNodeList> children) { children_.reset(children.release()); }
  // Gives the node an empty list with room for `count` children, the list
  // and its room taken from `memory` (a load's arena, which outlives the node).
  void reserveChildren(size_t count, std::pmr::memory_resource* memory);
  // Absent (nullptr) until the first attribute is set.
  const ZQAttributeMap* attributes() const { return owned_ ? owned_->attributes.get() : nullptr; }
  void setAttributes(std::unique_ptr<ZQAttributeMap> attributes) { ownedParts().attributes = std::move(attributes); }

  // Nodes made and destroyed in this process, for leak tests.
  static int64_t numAllocated() { return numAllocated_.load(std::memory_order_relaxed); }
  static int64_t numDeallocated() { return numDeallocated_.load(std::memory_order_relaxed); }
  // Counts the nodes of a tree built in an arena, all at once.
  static void countAllocated(int64_t count) { numAllocated_.fetch_add(count, std::memory_order_relaxed); }

  int32_t numChildren() const;
  void addChild(ZQNodeRef child);
  // Removes every child that is one of `nodes` (by identity).
  void removeChildren(const ZQNodeList* nodes);
  // A new list sharing the same children; absent without a child list.
  std::unique_ptr<ZQNodeList> childrenCopy() const;
  // The first child whose name has exactly these code units.
  ZQNode* childWithName(ZQTextView name) const;
  // Walks down by names compared with the default (canonical) comparison.
  ZQNode* nodeWithPath(const std::vector<ZQText>& path);
  static ZQNodeRef nodeWithName(const ZQOptText& name, ZQNodeList* list, bool remove = false);
  int32_t treeSize() const;

  // Appends to the value with one space between; absent or empty text does nothing.
  void addText(ZQOptTextView text);
  void setAttribute(ZQAttributeValue value, const ZQText& key);
  const ZQAttributeValue* attributeForKey(const ZQText& key) const;

  // The one-line form: the name, then one space and the value if present.
  virtual ZQText description() const;
  ZQText fullDescription() const;
  ZQText fullDescription(const ZQOptText& indent) const;
  void fullDescription(ZQText& output, const ZQOptText& indent) const;
  ZQText fullXMLDescription() const;
  ZQText fullXMLDescription(const ZQOptText& indent) const;
  void fullXMLDescription(ZQText& output, const ZQOptText& indent) const;

  // A deep copy of the subtree; the copy is detached.
  ZQNodeRef copy() const;

 protected:
  // A node of the receiver's own kind with the receiver's fields, without
  // children; copy() fills in the children.
  virtual ZQNodeRef shallowCopy() const;

 private:
  // What a node made by hand or changed owns; loaded nodes mostly have none.
  struct OwnedParts {
    ZQText name;
    ZQOptText value;
    std::unique_ptr<ZQAttributeMap> attributes;
  };
  OwnedParts& ownedParts();

  ZQNode* parent_ = nullptr;
  const ZQText* name_ = nullptr;
  const char16_t* valueData_ = nullptr;  // null: no value
  // Deletes a list on the heap; one in an arena only ends its life there.
  struct ListRelease {
    void operator()(ZQNodeList* list) const;
  };
  std::unique_ptr<ZQNodeList, ListRelease> children_;
  std::unique_ptr<OwnedParts> owned_;
  uint32_t valueSize_ = 0;

  static inline std::atomic<int64_t> numAllocated_{0};
  static inline std::atomic<int64_t> numDeallocated_{0};
};

// The text with the characters XML reserves (& < > ") written as entities.
ZQText stringEncodingEntities(ZQTextView text);
