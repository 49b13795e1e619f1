/*
 * Builds, edits, prints, copies and destroys trees of shared nodes. name() and value() read
 * through raw pointers that lead either to texts held outside the node or into its OwnedParts, so
 * setName and setValue redirect them whenever the owned text changes. A parent owns its children
 * through the list, while the link back is a plain pointer. Walks over whole subtrees keep a
 * pending vector, and the printers push children in reverse so that they come out in order.
 */
#include "ZQNode.h"

#include <algorithm>

#include "ZQNodeArena.h"
#include "platform/ZQUnicode.h"

namespace {

constexpr size_t kInitialChildRoom = 4;
constexpr size_t kInitialAttributeRoom = 2;
constexpr size_t kInitialRenderRoom = 512;

// The indent of a line `depth` levels below a line indented by `indent`;
// absent stays absent.
void appendIndent(ZQText& output, const ZQOptText& indent, size_t depth) {
  // Absent and empty differ: with an empty indent a line at depth 3 gets 6 spaces, while an absent
  // one leaves lines at every depth flush left.
  if (!indent) return;
  output += *indent;
  output.append(2 * depth, u' ');
}

}  // namespace

ZQNode::ZQNode(ZQText name, ZQOptText value, const ZQAttributeMap* attributes) {
  numAllocated_.fetch_add(1, std::memory_order_relaxed);
  setName(std::move(name));
  setValue(std::move(value));
  if (attributes) owned_->attributes = std::make_unique<ZQAttributeMap>(*attributes);
}

ZQNode::ZQNode(const ZQText* name, ZQOptTextView value) : name_(name) {
  if (value) {
    // A null valueData_ means no value, so a present but empty view whose data is null is pointed
    // at kEmpty to stay present.
    static constexpr char16_t kEmpty[] = u"";
    valueData_ = value->data() ? value->data() : kEmpty;
    valueSize_ = static_cast<uint32_t>(value->size());
  }
}

// Created on the first change and kept on the heap, so a pointer into it such as name_ holds until
// that field is replaced.
ZQNode::OwnedParts& ZQNode::ownedParts() {
  if (!owned_) owned_ = std::make_unique<OwnedParts>();
  return *owned_;
}

void ZQNode::setName(ZQText name) {
  OwnedParts& owned = ownedParts();
  owned.name = std::move(name);
  name_ = &owned.name;
}

void ZQNode::setValue(ZQOptText value) {
  OwnedParts& owned = ownedParts();
  owned.value = std::move(value);
  // Read after the move, since moving a text can change where its units lie.
  valueData_ = owned.value ? owned.value->data() : nullptr;
  valueSize_ = owned.value ? static_cast<uint32_t>(owned.value->size()) : 0;
}

ZQNode::~ZQNode() {
  numDeallocated_.fetch_add(1, std::memory_order_relaxed);
  if (!children_) return;
  // Tear the subtree down with an explicit stack: a child that nothing else
  // holds gives its children to the stack before it dies, so no destructor
  // ever recurses. A child that is still held elsewhere loses its parent link.
  // The stack takes the heap: an arena is filled by its loading thread only.
  std::vector<ZQNodeRef> pending(std::make_move_iterator(children_->begin()),
                                 std::make_move_iterator(children_->end()));
  children_.reset();
  while (!pending.empty()) {
    ZQNodeRef node = std::move(pending.back());
    pending.pop_back();
    if (!node) continue;
    // Another owner keeps this node and its subtree alive. The link is cleared only if it still
    // names the dying node, because the child may have been given another parent meanwhile.
    if (node.use_count() > 1) {
      if (node->parent_ == this) node->parent_ = nullptr;
      continue;
    }
    if (node->children_) {
      for (ZQNodeRef& child : *node->children_) {
        if (child && child->parent_ == node.get()) child->parent_ = nullptr;
        pending.push_back(std::move(child));
      }
      // With its list gone, the node's own destructor at the end of this round returns at once
      // instead of starting another walk.
      node->children_.reset();
    }
  }
}

// The list's memory resource tells how it was made. In an arena, destroy_at drops the references
// to the children and leaves the storage alone; delete would hand the heap memory it never gave
// out.
void ZQNode::ListRelease::operator()(ZQNodeList* list) const {
  if (ZQNodeArena::holdsList(*list))
    std::destroy_at(list);
  else
    delete list;
}

// `memory` must be an arena's list memory, because ListRelease uses delete on a list with any
// other resource, which does not match this placement. A list the node already had is released.
void ZQNode::reserveChildren(size_t count, std::pmr::memory_resource* memory) {
  void* place = memory->allocate(sizeof(ZQNodeList), alignof(ZQNodeList));
  children_.reset(new (place) ZQNodeList(memory));
  children_->reserve(count);
}

int32_t ZQNode::numChildren() const { return children_ ? static_cast<int32_t>(children_->size()) : 0; }

// Null is ignored. The child's parent link moves here, but a former parent's list that holds the
// child is not touched.
void ZQNode::addChild(ZQNodeRef child) {
  if (!child) return;
  if (!children_) {
    children_.reset(new ZQNodeList());
    children_->reserve(kInitialChildRoom);
  }
  child->parent_ = this;
  children_->push_back(std::move(child));
}

// Compares the shared pointers, so equal names or values do not count. The removed nodes keep
// their parent link.
void ZQNode::removeChildren(const ZQNodeList* nodes) {
  if (!children_ || !nodes) return;
  std::erase_if(*children_, [nodes](const ZQNodeRef& child) {
    return std::find(nodes->begin(), nodes->end(), child) != nodes->end();
  });
}

// Copying a pmr vector gives the copy the default resource, not the arena's, so the plain delete
// of this unique_ptr fits it.
std::unique_ptr<ZQNodeList> ZQNode::childrenCopy() const {
  if (!children_) return nullptr;
  return std::make_unique<ZQNodeList>(*children_);
}

ZQNode* ZQNode::childWithName(ZQTextView name) const {
  if (!children_) return nullptr;
  for (const ZQNodeRef& child : *children_)
    if (*child->name_ == name) return child.get();
  return nullptr;
}

// Takes the first matching child at each step and never backs up: for the path A, B with two A
// children, where only the second has a B, the result is null. An empty path gives this node.
ZQNode* ZQNode::nodeWithPath(const std::vector<ZQText>& path) {
  ZQNode* current = this;
  for (const ZQText& step : path) {
    if (!current) return nullptr;
    ZQNode* next = nullptr;
    if (current->children_) {
      for (const ZQNodeRef& child : *current->children_) {
        if (ZQUnicode::compare(*child->name_, step) == 0) {
          next = child.get();
          break;
        }
      }
    }
    current = next;
  }
  return current;
}

ZQNodeRef ZQNode::nodeWithName(const ZQOptText& name, ZQNodeList* list, bool remove) {
  if (!name || !list) return nullptr;
  auto found = std::find_if(list->begin(), list->end(),
                            [&name](const ZQNodeRef& node) { return node && *node->name_ == *name; });
  if (found == list->end()) return nullptr;
  ZQNodeRef node = *found;
  if (remove) list->erase(found);
  return node;
}

int32_t ZQNode::treeSize() const {
  int32_t size = 0;
  std::vector<const ZQNode*> pending{this};
  while (!pending.empty()) {
    const ZQNode* node = pending.back();
    pending.pop_back();
    ++size;
    if (node->children_)
      for (const ZQNodeRef& child : *node->children_) pending.push_back(child.get());
  }
  return size;
}

void ZQNode::addText(ZQOptTextView text) {
  if (!text || text->empty()) return;
  const ZQOptTextView current = value();
  if (!current) {
    setValue(ZQText(*text));
    return;
  }
  // Built apart because setValue replaces the text that `current` may view. A value that is
  // present but empty still gets the space, so adding X to it gives a space and X.
  ZQText joined;
  joined.reserve(current->size() + 1 + text->size());
  joined += *current;
  joined += u' ';
  joined += *text;
  setValue(std::move(joined));
}

void ZQNode::setAttribute(ZQAttributeValue value, const ZQText& key) {
  std::unique_ptr<ZQAttributeMap>& attributes = ownedParts().attributes;
  if (!attributes) {
    attributes = std::make_unique<ZQAttributeMap>();
    attributes->reserve(kInitialAttributeRoom);
  }
  (*attributes)[key] = std::move(value);
}

const ZQAttributeValue* ZQNode::attributeForKey(const ZQText& key) const {
  const ZQAttributeMap* map = attributes();
  if (!map) return nullptr;
  auto found = map->find(key);
  return found == map->end() ? nullptr : &found->second;
}

ZQText ZQNode::description() const {
  const ZQOptTextView text = value();
  if (!text) return *name_;
  ZQText line;
  line.reserve(name_->size() + 1 + text->size());
  line += *name_;
  line += u' ';
  line += *text;
  return line;
}

ZQText ZQNode::fullDescription() const { return fullDescription(ZQText()); }

ZQText ZQNode::fullDescription(const ZQOptText& indent) const {
  ZQText output;
  output.reserve(kInitialRenderRoom);
  fullDescription(output, indent);
  return output;
}

void ZQNode::fullDescription(ZQText& output, const ZQOptText& indent) const {
  struct Item {
    const ZQNode* node;
    size_t depth;
  };
  std::vector<Item> pending{{this, 0}};
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    appendIndent(output, indent, item.depth);
    output += item.node->description();
    output += u'\n';
    if (!item.node->children_) continue;
    const ZQNodeList& children = *item.node->children_;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back({child->get(), item.depth + 1});
  }
}

ZQText ZQNode::fullXMLDescription() const { return fullXMLDescription(ZQText()); }

ZQText ZQNode::fullXMLDescription(const ZQOptText& indent) const {
  ZQText output;
  output.reserve(kInitialRenderRoom);
  fullXMLDescription(output, indent);
  return output;
}

void ZQNode::fullXMLDescription(ZQText& output, const ZQOptText& indent) const {
  // An item either opens a node (and schedules its closing tag after its
  // children) or closes one.
  struct Item {
    const ZQNode* node;
    size_t depth;
    bool closing;
  };
  std::vector<Item> pending{{this, 0, false}};
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    const ZQNode& node = *item.node;
    if (item.closing) {
      appendIndent(output, indent, item.depth);
      output += u"</" + *node.name_ + u">\n";
      continue;
    }
    appendIndent(output, indent, item.depth);
    output += u'<';
    output += *node.name_;
    if (const ZQAttributeMap* attributes = node.attributes()) {
      for (const auto& [key, value] : *attributes)
        output += u" " + key + u"=\"" + attributeText(value) + u"\"";
    }
    const bool hasChildren = node.children_ && !node.children_->empty();
    // An empty value counts as none here, so a childless node with one takes the self-closing
    // form. With both text and children, the text stays on the opening line and the children start
    // on the next.
    if (const ZQOptTextView value = node.value(); value && !value->empty()) {
      output += u'>';
      output += stringEncodingEntities(*value);
    } else if (!hasChildren) {
      output += u"/>\n";
      continue;
    } else {
      output += u'>';
    }
    if (!hasChildren) {
      output += u"</" + *node.name_ + u">\n";
      continue;
    }
    output += u'\n';
    // Pushed below the children, so it comes off the stack only after their whole subtrees are
    // written.
    pending.push_back({item.node, item.depth, true});
    const ZQNodeList& children = *node.children_;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back({child->get(), item.depth + 1, false});
  }
}

// The name, value and map are handed over as copies, so the new node depends on no arena. A
// subclass that does not override this yields plain nodes in copy().
ZQNodeRef ZQNode::shallowCopy() const { return std::make_shared<ZQNode>(*name_, ownedText(value()), attributes()); }

ZQNodeRef ZQNode::copy() const {
  // Copies node by node with an explicit stack; each node is copied by its
  // own kind (shallowCopy), so GEDCOM lines stay GEDCOM lines.
  struct Item {
    const ZQNode* original;
    ZQNode* copy;
  };
  ZQNodeRef top = shallowCopy();
  std::vector<Item> pending{{this, top.get()}};
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    // Made for leaves too, so a copied leaf has an empty list where the original may have none;
    // numChildren() is 0 for both.
    auto list = std::make_unique<ZQNodeList>();
    if (item.original->children_) {
      list->reserve(item.original->children_->size());
      for (const ZQNodeRef& child : *item.original->children_) {
        ZQNodeRef childCopy = child->shallowCopy();
        childCopy->parent_ = item.copy;
        pending.push_back({child.get(), childCopy.get()});
        list->push_back(std::move(childCopy));
      }
    }
    item.copy->children_.reset(list.release());
  }
  return top;
}

// Each unit is looked at once, so an ampersand that already begins an entity is encoded again.
ZQText stringEncodingEntities(ZQTextView text) {
  ZQText out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}
