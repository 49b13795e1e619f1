#include "ZQGedcomRecord.h"

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomSourRecord.h"
#include "ZQNodeArena.h"
#include "platform/ZQLog.h"

namespace {

constexpr size_t kInitialAttributeRoom = 4;
constexpr size_t kInitialSearchRoom = 4;
constexpr size_t kInitialRecordRoom = 10;

// Pre-order walk with an explicit stack; `visit` sees each line once.
template <typename Visit>
void walkPreOrder(ZQGedcomNode* top, Visit visit) {
  if (!top) return;
  // The checks walk every record; one stack serves all their walks.
  thread_local std::vector<ZQGedcomNode*> pending;
  pending.clear();
  pending.push_back(top);
  while (!pending.empty()) {
    ZQGedcomNode* node = pending.back();
    pending.pop_back();
    visit(node);
    if (const ZQNodeList* children = node->children())
      for (auto child = children->rbegin(); child != children->rend(); ++child) pending.push_back(gedcomNode(*child));
  }
  // A walk over one huge record does not keep its stack for the thread's life.
  constexpr size_t kKeptRoom = 4096;
  if (pending.capacity() > kKeptRoom) pending = {};
}

}  // namespace

void getNodesWithName(ZQGedcomNodes& list, ZQTextView tag, ZQGedcomNode* node) {
  walkPreOrder(node, [&](ZQGedcomNode* line) {
    if (line->tag() == tag) list.push_back(line);
  });
}

void getNodesWithXrefValues(ZQGedcomNodes& list, ZQGedcomNode* node) {
  walkPreOrder(node, [&](ZQGedcomNode* line) {
    if (isCrossReference(line->value())) list.push_back(line);
  });
}

ZQGedcomRecord::ZQGedcomRecord(ZQGedcomNodeRef root, ZQGedcomErrors*) : root_(std::move(root)) {
  key_ = ownedText(root_->key());
}

ZQGedcomRecord::~ZQGedcomRecord() = default;

std::unique_ptr<ZQGedcomRecord> ZQGedcomRecord::initWithRoot(ZQGedcomNodeRef root, ZQGedcomErrors* errors) {
  if (!root) return nullptr;
  return std::make_unique<ZQGedcomRecord>(std::move(root), errors);
}

ZQText ZQGedcomRecord::description() const { return description(std::nullopt); }

ZQText ZQGedcomRecord::description(const ZQOptText& indent) const { return root_->fullDescription(indent); }

ZQGedcomNodes ZQGedcomRecord::getNodesWithTag(ZQTextView tag) const {
  ZQGedcomNodes list;
  list.reserve(kInitialSearchRoom);
  getNodesWithName(list, tag, root_.get());
  return list;
}

void ZQGedcomRecord::getNodesWithXrefValues(ZQGedcomNodes& list) const {
  ::getNodesWithXrefValues(list, root_.get());
}

void ZQGedcomRecord::setAttribute(ZQAttributeValue value, const ZQOptText& key) {
  if (!key || key->empty()) return;
  if (!attributes_) {
    attributes_ = std::make_unique<ZQAttributeMap>();
    attributes_->reserve(kInitialAttributeRoom);
  }
  (*attributes_)[*key] = std::move(value);
}

const ZQAttributeValue* ZQGedcomRecord::attributeForKey(const ZQOptText& key) const {
  if (!attributes_ || !key || key->empty()) return nullptr;
  auto found = attributes_->find(*key);
  return found == attributes_->end() ? nullptr : &found->second;
}

std::unique_ptr<ZQGedcomRecord> ZQGedcomRecord::makeRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors) {
  if (!root) return nullptr;
  const ZQText& tag = root->tag();
  if (tag == u"INDI") return std::make_unique<ZQGedcomIndiRecord>(std::move(root), errors);
  if (tag == u"FAM") return std::make_unique<ZQGedcomFamRecord>(std::move(root), errors);
  if (tag == u"SOUR") return std::make_unique<ZQGedcomSourRecord>(std::move(root), errors);
  return std::make_unique<ZQGedcomRecord>(std::move(root), errors);
}

std::optional<ZQGedcomRecordList> ZQGedcomRecord::gedcomRecordsFromStrings(const std::vector<ZQTextView>* lines,
                                                                           int32_t maxCount, ZQGedcomErrors* errors,
                                                                           int64_t* numNodes) {
  if (!lines || lines->empty()) return std::nullopt;
  ZQGedcomRecordList records;
  records.reserve(kInitialRecordRoom);
  // The lines' nodes share one arena, which lives as long as any of them.
  const ZQNodeArena::Owner arena(ZQNodeArena::create());

  ZQGedcomNodeRef root;              // the record being read
  ZQGedcomNode* previous = nullptr;  // the last line kept
  int32_t previousLevel = 0;
  int32_t made = 0;
  int32_t lineNumber = 0;
  // Within a record every line kept lands in its tree (depth equals level).
  int64_t placedInRecord = 0;
  // Lines before the first level-0 line hang from nothing; they are held
  // here so that the lines below them can still be placed, then dropped.
  ZQNodeList unplaced;

  auto attachBesidePrevious = [&](ZQGedcomNodeRef node) {
    ZQNode* parent = previous ? previous->parent() : nullptr;
    if (parent)
      parent->addChild(std::move(node));
    else
      unplaced.push_back(std::move(node));
  };
  auto finishRecord = [&]() {
    if (!root) return;
    if (auto record = makeRecord(std::move(root), errors)) {
      records.push_back(std::move(record));
      ++made;
      if (numNodes) *numNodes += placedInRecord;
    }
  };

  for (const ZQTextView text : *lines) {
    ++lineNumber;
    if (text.empty()) continue;
    ZQOptText error;
    ZQGedcomNodeRef node = ZQGedcomNode::initFromString(text, error, arena.get());
    if (!node) {
      if (!error) continue;  // a blank line
      ZQLog::write("error: line syntax");
      addError(errors, *error, lineNumber);
      continue;
    }
    node->setLineNumber(lineNumber);
    const int32_t level = node->level();
    if (level < 0 || level > previousLevel + 1) {
      ZQLog::write("error: illegal level");
      addError(errors, ZQGedcomErrorIllegalLevel, lineNumber);
      continue;
    }
    if (level == 0) {
      finishRecord();
      if (maxCount > 0 && made == maxCount) return records;
      unplaced.clear();
      placedInRecord = 1;
      previous = node.get();
      previousLevel = 0;
      root = std::move(node);
      continue;
    }
    ZQGedcomNode* const placed = node.get();
    if (root) ++placedInRecord;
    if (level == previousLevel + 1) {
      if (previous)
        previous->addChild(std::move(node));
      else
        unplaced.push_back(std::move(node));
      previous = placed;
      previousLevel = level;
      continue;
    }
    // A sibling of the previous line, or a step back up to one of its ancestors.
    for (; previousLevel > level && previous; --previousLevel)
      previous = static_cast<ZQGedcomNode*>(previous->parent());
    previousLevel = level;
    attachBesidePrevious(std::move(node));
    previous = placed;
  }
  finishRecord();
  return records;
}
