#include "ZQGedcomSpecification.h"

#include <algorithm>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "ZQAttributeKeys.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQLineMarks.h"
#include "ZQRecordLines.h"
#include "ZQRuleTagNumbers.h"
#include "platform/ZQFileReader.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"

namespace {

constexpr int32_t kEndToken = -1;
constexpr int32_t kLowerName = 'a';
constexpr int32_t kUpperName = 'A';
// The tokenizer's identifier area holds 99 characters; a longer identifier
// is a lexical error.
constexpr size_t kMaxIdentifier = 99;
constexpr size_t kRuleRoom = 16;
constexpr size_t kRecordRoom = 8;

const ZQText kType = u"type";
const ZQText kTagArray = u"tagarray";

bool isLower(int32_t c) { return c >= 'a' && c <= 'z'; }
bool isUpper(int32_t c) { return c >= 'A' && c <= 'Z'; }
bool continuesName(int32_t c, bool lower) {
  return (lower ? isLower(c) : isUpper(c)) || (c >= '0' && c <= '9') || c == '_';
}

void logCharacterError(int32_t c) {
  ZQLog::write(fmt::format("Specification error on character {}", toUtf8(ZQText(1, static_cast<char16_t>(c)))));
}

ZQNodeRef makeItem(const ZQText& name, const char16_t* type) {
  auto item = std::make_shared<ZQNode>(name, std::nullopt);
  item->setAttribute(ZQText(type), kType);
  return item;
}

const ZQText* textAttribute(const ZQNode* node, const ZQText& key) {
  const ZQAttributeValue* value = node->attributeForKey(key);
  return value ? std::get_if<ZQText>(value) : nullptr;
}

bool hasCode(const ZQNode* node, const ZQText& code) {
  const ZQText* text = ZQGedcomSpecification::codeOf(node);
  return text && *text == code;
}

void mark(ZQNode* node, const ZQText& code) { node->setAttribute(code, ZQAttributeValidCode); }

}  // namespace

ZQGedcomSpecification::ZQGedcomSpecification(ZQText specification) : specification_(std::move(specification)) {}

std::unique_ptr<ZQGedcomSpecification> ZQGedcomSpecification::initFromFile(const ZQOptText& path) {
  if (!path) return nullptr;
  std::optional<std::string> bytes = ZQFileReader::readAll(toUtf8(*path));
  if (!bytes) return nullptr;
  if (std::any_of(bytes->begin(), bytes->end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
    return nullptr;
  return initFromSpecification(ZQText(bytes->begin(), bytes->end()));
}

std::unique_ptr<ZQGedcomSpecification> ZQGedcomSpecification::initFromSpecification(ZQText specification) {
  auto validator = std::make_unique<ZQGedcomSpecification>(std::move(specification));
  validator->rules_ = validator->parseSpecification();
  if (!validator->rules_) return nullptr;
  validator->buildMaps();
  validator->compile();
  if (validator->rejectSelfReference()) return nullptr;
  validator->computeAddresses();
  validator->computePlaces();
  validator->computeCandidates();
  return validator;
}

int32_t ZQGedcomSpecification::getChar() {
  if (dex_ < 0 || static_cast<size_t>(dex_) >= specification_.size()) return -1;
  return specification_[static_cast<size_t>(dex_++)];
}

void ZQGedcomSpecification::ungetChar() {
  if (dex_ > 0) --dex_;
}

int32_t ZQGedcomSpecification::getToken(ZQOptText& text) {
  int32_t c = getChar();
  while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = getChar();
  text.reset();
  switch (c) {
    case kEndToken:
    case ':':
    case ';':
    case '(':
    case ')':
    case '[':
    case ']':
      return c;
    default:
      break;
  }
  if (!isLower(c) && !isUpper(c)) {
    logCharacterError(c);
    return kEndToken;
  }
  const bool lower = isLower(c);
  ZQText name(1, static_cast<char16_t>(c));
  for (;;) {
    const int32_t next = getChar();
    if (next == kEndToken) break;
    if (!continuesName(next, lower)) {
      ungetChar();
      break;
    }
    if (name.size() == kMaxIdentifier) {
      logCharacterError(next);
      return kEndToken;
    }
    name.push_back(static_cast<char16_t>(next));
  }
  text = std::move(name);
  return lower ? kLowerName : kUpperName;
}

ZQNodeRef ZQGedcomSpecification::parseSpecification() {
  enum State { BetweenRules, AfterName, InRule, InTagSet };
  dex_ = 0;
  auto root = std::make_shared<ZQNode>(u"rules", std::nullopt);
  ZQNodeRef rule;
  ZQNode* parent = nullptr;
  ZQNode* lastItem = nullptr;  // the item created most recently, in any rule
  std::vector<ZQText> tags;
  State state = BetweenRules;
  bool error = false;

  ZQOptText text;
  for (int32_t token = getToken(text); token != kEndToken; token = getToken(text)) {
    if (error) break;
    switch (state) {
      case BetweenRules:
        if (token != kLowerName) {
          error = true;
          break;
        }
        rule = std::make_shared<ZQNode>(*text, std::nullopt);
        parent = rule.get();
        state = AfterName;
        break;
      case AfterName:
        if (token == ':')
          state = InRule;
        else
          error = true;
        break;
      case InRule:
        if (token == kUpperName || token == kLowerName || token == '(') {
          ZQNodeRef item = token == kUpperName   ? makeItem(*text, u"tag")
                           : token == kLowerName ? makeItem(*text, u"rule")
                                                 : makeItem(u"tagset", u"tagset");
          lastItem = item.get();
          parent->addChild(std::move(item));
          if (token == '(') {
            tags.clear();
            state = InTagSet;
          }
        } else if (token == '[') {
          if (lastItem)
            parent = lastItem;
          else
            error = true;
        } else if (token == ']') {
          // A bracket closes inside the rule; it never leaves a rule.
          if (parent == rule.get() || !parent->parent() || parent->parent() == root.get())
            error = true;
          else
            parent = parent->parent();
        } else if (token == ';' && parent == rule.get()) {
          root->addChild(rule);
          state = BetweenRules;
        } else {
          error = true;
        }
        break;
      case InTagSet:
        if (token == kUpperName) {
          tags.push_back(*text);
        } else if (token == ')') {
          lastItem->setAttribute(tags, kTagArray);
          state = InRule;
        } else {
          error = true;
        }
        break;
    }
  }
  if (error) return nullptr;
  return root;
}

void ZQGedcomSpecification::buildMaps() {
  ruleMap_.reserve(kRuleRoom);
  recordMap_.reserve(kRecordRoom);
  if (!rules_->children()) return;
  for (const ZQNodeRef& rule : *rules_->children()) {
    if (rule->name().find(u"record") != ZQText::npos && rule->numChildren() > 0) {
      const ZQNode* first = (*rule->children())[0].get();
      recordMap_[first->name()] = first;
    }
    ruleMap_[rule->name()] = rule.get();
  }
}

// Every node of the tree gets a list (its children as items), so that any
// rule or item node can stand for a set of allowed items.
void ZQGedcomSpecification::compile() {
  std::vector<const ZQNode*> pending{rules_.get()};
  while (!pending.empty()) {
    const ZQNode* node = pending.back();
    pending.pop_back();
    const int32_t begin = static_cast<int32_t>(items_.size());
    listOfNode_[node] = static_cast<int32_t>(lists_.size());
    lists_.push_back({begin, begin + node->numChildren(), node});
    items_.resize(items_.size() + static_cast<size_t>(node->numChildren()));
    if (node->children())
      for (const ZQNodeRef& child : *node->children()) pending.push_back(child.get());
  }

  auto numberOf = [this](const ZQText& tag) {
    return tagNumbers_.try_emplace(tag, static_cast<int32_t>(tagNumbers_.size())).first->second;
  };
  for (const List& list : lists_) {
    if (!list.node->children()) continue;
    int32_t index = list.begin;
    for (const ZQNodeRef& child : *list.node->children()) {
      Item& item = items_[static_cast<size_t>(index++)];
      item.ownList = listOfNode_.at(child.get());
      const ZQText* type = textAttribute(child.get(), kType);
      if (!type) continue;
      if (*type == u"tag") {
        item.kind = ItemKind::Tag;
        item.tag = numberOf(child->name());
      } else if (*type == u"tagset") {
        item.kind = ItemKind::TagSet;
        item.tagsBegin = static_cast<int32_t>(tagSetTags_.size());
        const ZQAttributeValue* tags = child->attributeForKey(kTagArray);
        if (const auto* names = tags ? std::get_if<std::vector<ZQText>>(tags) : nullptr)
          for (const ZQText& tag : *names) tagSetTags_.push_back(numberOf(tag));
        item.tagsEnd = static_cast<int32_t>(tagSetTags_.size());
      } else if (*type == u"rule") {
        item.kind = ItemKind::Rule;
        auto rule = ruleMap_.find(child->name());
        if (rule != ruleMap_.end()) item.referencedList = listOfNode_.at(rule->second);
      }
    }
  }
}

// Matching follows a rule reference without moving to another line, so a
// chain of references that comes back to its start would never end.
bool ZQGedcomSpecification::rejectSelfReference() const {
  enum Colour : uint8_t { Unvisited, OnPath, Done };
  std::vector<Colour> colour(lists_.size(), Unvisited);
  struct Step {
    int32_t list;
    int32_t next;
  };
  std::vector<Step> path;
  if (!rules_->children()) return false;
  // Only rules are the targets of references, so a walk from each rule, in
  // file order, finds every cycle and names the first rule met on it.
  for (const ZQNodeRef& rule : *rules_->children()) {
    const auto start = static_cast<size_t>(listOfNode_.at(rule.get()));
    if (colour[start] != Unvisited) continue;
    colour[start] = OnPath;
    path.push_back({static_cast<int32_t>(start), lists_[start].begin});
    while (!path.empty()) {
      Step& step = path.back();
      if (step.next == lists_[static_cast<size_t>(step.list)].end) {
        colour[static_cast<size_t>(step.list)] = Done;
        path.pop_back();
        continue;
      }
      const Item& item = items_[static_cast<size_t>(step.next++)];
      if (item.kind != ItemKind::Rule || item.referencedList < 0) continue;
      const auto target = static_cast<size_t>(item.referencedList);
      if (colour[target] == OnPath) {
        ZQLog::write(fmt::format("Specification error: rule {} refers back to itself",
                                 toUtf8(lists_[target].node->name())));
        return true;
      }
      if (colour[target] == Unvisited) {
        colour[target] = OnPath;
        path.push_back({item.referencedList, lists_[target].begin});
      }
    }
  }
  return false;
}

int32_t ZQGedcomSpecification::tagNumber(const ZQText& tag) const {
  auto found = tagNumbers_.find(tag);
  return found == tagNumbers_.end() ? -1 : found->second;
}

int32_t ZQGedcomSpecification::listOf(const ZQNode* node) const {
  auto found = listOfNode_.find(node);
  return found == listOfNode_.end() ? -1 : found->second;
}

bool ZQGedcomSpecification::acceptsTag(const Item& item, int32_t tag) const {
  if (tag < 0) return false;
  if (item.kind == ItemKind::Tag) return item.tag == tag;
  if (item.kind != ItemKind::TagSet) return false;
  const auto begin = tagSetTags_.begin() + item.tagsBegin;
  const auto end = tagSetTags_.begin() + item.tagsEnd;
  return std::find(begin, end, tag) != end;
}

void ZQGedcomSpecification::computeAddresses() {
  addresses_.assign(items_.size(), ZQText());
  if (!rules_->children()) return;
  struct Step {
    int32_t list;
    ZQText address;
  };
  std::vector<Step> pending;
  for (const ZQNodeRef& rule : *rules_->children()) pending.push_back({listOf(rule.get()), rule->name() + u" "});
  while (!pending.empty()) {
    Step step = std::move(pending.back());
    pending.pop_back();
    const List& list = lists_[static_cast<size_t>(step.list)];
    for (int32_t index = list.begin; index < list.end; ++index) {
      const Item& item = items_[static_cast<size_t>(index)];
      if (item.kind != ItemKind::Tag && item.kind != ItemKind::TagSet) continue;
      const ZQNode* node = lists_[static_cast<size_t>(item.ownList)].node;
      ZQText& address = addresses_[static_cast<size_t>(index)];
      address = step.address + node->name();
      pending.push_back({item.ownList, address + u"."});
    }
  }
}

int32_t ZQGedcomSpecification::recordItem(const ZQText& tag) const {
  auto item = recordMap_.find(tag);
  if (item == recordMap_.end() || !item->second->parent()) return -1;
  // A record rule's first item is its record tag.
  const int32_t rule = listOf(item->second->parent());
  return rule < 0 ? -1 : lists_[static_cast<size_t>(rule)].begin;
}

// For each place, every tag with the first item that accepts it, sorted by
// tag number, so that the reasons find a line's item by a binary search.
void ZQGedcomSpecification::computePlaces() {
  placeBegin_.assign(lists_.size() + 1, 0);
  std::vector<int32_t> seenIn(tagNumbers_.size(), -1);  // the place that last took the tag
  struct Step {
    int32_t next;
    int32_t end;
  };
  std::vector<Step> pending;
  auto take = [&](int32_t place, int32_t tag, int32_t item) {
    if (tag < 0 || seenIn[static_cast<size_t>(tag)] == place) return;
    seenIn[static_cast<size_t>(tag)] = place;
    placeTags_.push_back({tag, item});
  };
  for (size_t place = 0; place < lists_.size(); ++place) {
    const auto placeNumber = static_cast<int32_t>(place);
    placeBegin_[place] = static_cast<int32_t>(placeTags_.size());
    // Items in the order matching tries them; references never lead back
    // to themselves without a tag (see rejectSelfReference), so this ends.
    pending.assign(1, {lists_[place].begin, lists_[place].end});
    while (!pending.empty()) {
      Step& step = pending.back();
      if (step.next == step.end) {
        pending.pop_back();
        continue;
      }
      const int32_t index = step.next++;
      const Item& item = items_[static_cast<size_t>(index)];
      if (item.kind == ItemKind::Rule && item.referencedList >= 0) {
        const List& rule = lists_[static_cast<size_t>(item.referencedList)];
        pending.push_back({rule.begin, rule.end});
      } else if (item.kind == ItemKind::Tag) {
        take(placeNumber, item.tag, index);
      } else if (item.kind == ItemKind::TagSet) {
        for (int32_t tag = item.tagsBegin; tag < item.tagsEnd; ++tag)
          take(placeNumber, tagSetTags_[static_cast<size_t>(tag)], index);
      }
    }
    std::sort(placeTags_.begin() + placeBegin_[place], placeTags_.end());
  }
  placeBegin_[lists_.size()] = static_cast<int32_t>(placeTags_.size());
}

// For each list and tag, the items of the list that matching tries for a
// line with the tag, in order: those that accept it, and the rule
// references whose rule leads to one that does (a place's tags, see
// computePlaces). Any other item fails at once and marks nothing, so
// matching skips it; a list of a hundred events costs a line one search.
// A rule file whose lists refer to large rules many times would make the
// table huge; matching then tries every item, as without it.
void ZQGedcomSpecification::computeCandidates() {
  constexpr size_t kMostCandidates = size_t{1} << 22;
  candidateBegin_.assign(lists_.size() + 1, 0);
  for (size_t list = 0; list < lists_.size(); ++list) {
    const auto begin = static_cast<std::ptrdiff_t>(candidates_.size());
    candidateBegin_[list] = static_cast<int32_t>(begin);
    for (int32_t index = lists_[list].begin; index < lists_[list].end; ++index) {
      const Item& item = items_[static_cast<size_t>(index)];
      if (item.kind == ItemKind::Tag) {
        candidates_.push_back({item.tag, index});
      } else if (item.kind == ItemKind::TagSet) {
        for (int32_t tag = item.tagsBegin; tag < item.tagsEnd; ++tag)
          candidates_.push_back({tagSetTags_[static_cast<size_t>(tag)], index});
      } else if (item.kind == ItemKind::Rule && item.referencedList >= 0) {
        const auto rule = static_cast<size_t>(item.referencedList);
        for (int32_t place = placeBegin_[rule]; place < placeBegin_[rule + 1]; ++place)
          candidates_.push_back({placeTags_[static_cast<size_t>(place)].first, index});
      }
      if (candidates_.size() > kMostCandidates) {
        candidates_ = {};
        candidateBegin_ = {};
        return;
      }
    }
    // By tag, each tag's items in the list's order; a tag twice in one set counts once.
    std::sort(candidates_.begin() + begin, candidates_.end());
    candidates_.erase(std::unique(candidates_.begin() + begin, candidates_.end()), candidates_.end());
  }
  candidateBegin_[lists_.size()] = static_cast<int32_t>(candidates_.size());
}

std::pair<int32_t, int32_t> ZQGedcomSpecification::candidatesFor(int32_t list, int32_t tag) const {
  if (list < 0) return {0, 0};
  if (candidateBegin_.empty()) return {lists_[static_cast<size_t>(list)].begin, lists_[static_cast<size_t>(list)].end};
  if (tag < 0) return {0, 0};
  const auto begin = candidates_.begin() + candidateBegin_[static_cast<size_t>(list)];
  const auto end = candidates_.begin() + candidateBegin_[static_cast<size_t>(list) + 1];
  const auto first = std::lower_bound(begin, end, std::pair<int32_t, int32_t>(tag, -1));
  auto last = first;
  while (last != end && last->first == tag) ++last;
  return {static_cast<int32_t>(first - candidates_.begin()), static_cast<int32_t>(last - candidates_.begin())};
}

int32_t ZQGedcomSpecification::acceptingItem(int32_t place, const ZQText& tag) const {
  return acceptingItemOfTag(place, tagNumber(tag));
}

int32_t ZQGedcomSpecification::acceptingItemOfTag(int32_t place, int32_t number) const {
  if (place < 0 || static_cast<size_t>(place) >= lists_.size() || number < 0) return -1;
  const auto begin = placeTags_.begin() + placeBegin_[static_cast<size_t>(place)];
  const auto end = placeTags_.begin() + placeBegin_[static_cast<size_t>(place) + 1];
  auto found = std::lower_bound(begin, end, std::pair<int32_t, int32_t>(number, -1));
  return found != end && found->first == number ? found->second : -1;
}

int32_t ZQGedcomSpecification::placeBelow(int32_t item) const {
  return item < 0 ? -1 : items_[static_cast<size_t>(item)].ownList;
}

const ZQText& ZQGedcomSpecification::itemAddress(int32_t item) const {
  static const ZQText kNone;
  return item < 0 || static_cast<size_t>(item) >= addresses_.size() ? kNone : addresses_[static_cast<size_t>(item)];
}

// A record's tree: the marks are the nodes' attributes.
struct ZQGedcomSpecification::TreeShape {
  using Line = ZQNode*;
  const ZQGedcomSpecification& rules;

  int32_t tag(Line line) const { return rules.tagNumber(line->name()); }
  bool isLeaf(Line line) const { return line->numChildren() == 0; }
  int32_t firstChild(Line) const { return 0; }
  // The child at `cursor`, the cursor moved past it; false after the last.
  bool nextChild(Line parent, int32_t& cursor, Line& child) const {
    if (cursor >= parent->numChildren()) return false;
    child = (*parent->children())[static_cast<size_t>(cursor++)].get();
    return true;
  }
  void markGood(Line line) const { mark(line, ZQValidCodeGood); }
};

// A loaded record's lines, numbered from 0 (ZQRecordLines): the marks are
// the line table's codes.
struct ZQGedcomSpecification::LineShape {
  using Line = int32_t;
  const ZQRecordLines& lines;
  const int32_t* tags;  // each line's tag number in the rules, -1 for a tag they do not name
  uint8_t* codes;

  int32_t tag(Line line) const { return tags[line]; }
  bool isLeaf(Line line) const { return lines.end(static_cast<uint32_t>(line)) == static_cast<uint32_t>(line) + 1; }
  int32_t firstChild(Line line) const { return line + 1; }
  bool nextChild(Line parent, int32_t& cursor, Line& child) const {
    if (static_cast<uint32_t>(cursor) >= lines.end(static_cast<uint32_t>(parent))) return false;
    child = cursor;
    cursor = static_cast<int32_t>(lines.end(static_cast<uint32_t>(cursor)));
    return true;
  }
  void markGood(Line line) const { codes[line] = ZQLineMarks::kGood; }
};

// What matching the lines of one record after another keeps: the shape of
// the record and its lines' tag numbers.
class ZQGedcomSpecification::LineWork {
 public:
  explicit LineWork(const ZQGedcomSpecification& rules) : tags(rules) {}

  void assign(const ZQGedcomRecord& record) {
    shape.assign(record.lines());
    tags.assign(record);
  }

  ZQRecordLines shape;
  ZQRuleTagNumbers tags;
  std::vector<uint8_t> reached;  // see validateLines
};

void ZQGedcomSpecification::clearCodes(ZQNode* root) {
  if (!root) return;
  std::vector<ZQNode*> pending{root};
  while (!pending.empty()) {
    ZQNode* line = pending.back();
    pending.pop_back();
    if (const ZQAttributeMap* attributes = line->attributes()) {
      auto kept = std::make_unique<ZQAttributeMap>(*attributes);
      kept->erase(ZQAttributeValidCode);
      kept->erase(ZQAttributeValidReason);
      line->setAttributes(std::move(kept));
    }
    if (line->children())
      for (const ZQNodeRef& child : *line->children()) pending.push_back(child.get());
  }
}

void ZQGedcomSpecification::clearCodes(const ZQGedcomRecord* record) {
  if (!record || !record->lineTable()) return;
  record->lineTable()->marks().clear(record->firstLine(), static_cast<uint32_t>(record->numNodes()));
  clearCodes(record->builtRoot());
}

void ZQGedcomSpecification::validateRecord(ZQNode* root) {
  if (!root) return;
  auto item = recordMap_.find(root->name());
  if (item != recordMap_.end()) validateList(root, item->second);
  setBads(root);
  setBadChildren(root);
}

const ZQText* ZQGedcomSpecification::codeOf(const ZQNode* line) {
  return line ? textAttribute(line, ZQAttributeValidCode) : nullptr;
}

const ZQText* ZQGedcomSpecification::codeOf(const ZQGedcomRecord& record, uint32_t line) {
  if (!record.lineTable() || line >= static_cast<uint32_t>(record.numNodes())) return nullptr;
  return ZQLineMarks::codeText(record.lineTable()->marks().code(record.firstLine() + line));
}

void ZQGedcomSpecification::validateRecord(const ZQGedcomRecord* record) {
  if (!record) return;
  LineWork work(*this);
  validateLines(*record, work);
}

// validateRecord(root) on the record's lines: the matching, then setBads and
// setBadChildren as they walk a tree.
void ZQGedcomSpecification::validateLines(const ZQGedcomRecord& record, LineWork& work) {
  const ZQGedcomLineTable* table = record.lineTable();
  if (!table || record.numNodes() == 0) return;
  work.assign(record);
  uint8_t* codes = table->marks().codes(table->size()) + record.firstLine();
  const ZQRecordLines& lines = work.shape;
  const uint32_t count = lines.size();

  auto item = recordMap_.find(record.tag());
  if (item != recordMap_.end()) {
    LineShape shape{lines, work.tags.numbers().data(), codes};
    match(shape, 0, listOf(item->second), true);
  }
  for (uint32_t i = 0; i < count; ++i)
    if (codes[i] == ZQLineMarks::kNone) codes[i] = ZQLineMarks::kBad;

  // setBadChildren walks down from a good record line through good lines
  // only, and marks "badchild" each line with a line below it that is not
  // (or no longer) good. So a line takes part when every line above it was
  // good before the walk; its parent turns "badchild" when it ends not
  // good. Lines below a line come after it, so a walk from the last line
  // back sees each line's final code before its parent's.
  std::vector<uint8_t>& reached = work.reached;
  reached.assign(count, 0);
  reached[0] = 1;
  for (uint32_t i = 1; i < count; ++i) {
    const uint32_t parent = lines.parent(i);
    reached[i] = reached[parent] && codes[parent] == ZQLineMarks::kGood;
  }
  if (codes[0] == ZQLineMarks::kGood)
    for (uint32_t i = count; i-- > 1;)
      if (reached[i] && codes[i] != ZQLineMarks::kGood) codes[lines.parent(i)] = ZQLineMarks::kBadChild;

  if (ZQNode* root = record.builtRoot()) table->marks().markTree(record.firstLine(), count, *root);
}

ZQGedcomSpecification::RecordMatcher::RecordMatcher(ZQGedcomSpecification& rules)
    : rules_(rules), work_(std::make_unique<LineWork>(rules)) {}

ZQGedcomSpecification::RecordMatcher::~RecordMatcher() = default;

void ZQGedcomSpecification::RecordMatcher::validateRecord(const ZQGedcomRecord& record) {
  rules_.validateLines(record, *work_);
}

void ZQGedcomSpecification::validateIndiRecords(const ZQGedcomRecordSet* recordSet) {
  if (!recordSet) return;
  // Validating reads only the rules and marks only the person's own lines,
  // so ranges of persons are validated side by side.
  constexpr size_t kMinimumRange = 1024;
  const std::vector<ZQGedcomIndiRecord*>& persons = recordSet->indiRecords();
  const size_t ranges = ZQParallel::rangeCount(persons.size(), kMinimumRange);
  ZQParallel::runInRanges(persons.size(), ranges, [&](size_t, size_t begin, size_t end) {
    LineWork work(*this);
    for (size_t i = begin; i < end; ++i) validateLines(*persons[i], work);
  });
}

void ZQGedcomSpecification::validateRecords(const ZQGedcomRecordSet* recordSet) {
  if (!recordSet || !recordSet->records()) return;
  constexpr size_t kMinimumRange = 1024;
  const ZQGedcomRecordList& records = *recordSet->records();
  const size_t ranges = ZQParallel::rangeCount(records.size(), kMinimumRange);
  ZQParallel::runInRanges(records.size(), ranges, [&](size_t, size_t begin, size_t end) {
    // The records lie where the loading threads made them: the next few
    // are fetched while this one is matched (prefetch).
    constexpr size_t kRecordAhead = 16;
    LineWork work(*this);
    for (size_t i = begin; i < end; ++i) {
      if (i + kRecordAhead < end) __builtin_prefetch(records[i + kRecordAhead].get());
      validateLines(*records[i], work);
    }
  });
}

bool ZQGedcomSpecification::validateList(ZQNode* node, const ZQNode* rule) {
  if (!node) return false;
  TreeShape shape{*this};
  return match(shape, node, listOf(rule), true);
}

bool ZQGedcomSpecification::validateNode(ZQNode* node, const ZQNode* rule) {
  if (!node) return false;
  TreeShape shape{*this};
  return match(shape, node, listOf(rule), false);
}

// validateList and validateNode call each other once per level of the
// record and once per rule reference, so they run on an explicit stack of
// frames. Every frame is one pending call:
// - a list frame (validateList of `node`) tries each line below `node`;
// - a node frame (validateNode of `node`) tries the items of `list` in order.
// The result of the frame that finished last travels in `returned`.
// Only the first mark of validateList is written: every later "good" mark on
// a line follows a successful validateList of that same line and would
// write the same code again.
// One algorithm serves a tree of nodes and a record's lines (the Shape).
template <typename Shape>
bool ZQGedcomSpecification::match(Shape& shape, typename Shape::Line start, int32_t startList, bool wholeList) {
  using Line = typename Shape::Line;
  enum class Outcome : uint8_t { None, Rejected, Accepted };
  struct Frame {
    Line node;
    int32_t list;
    int32_t next;  // list frame: where the next line below is; node frame: the next candidate
    int32_t end;   // node frame: the end of its candidates (computeCandidates)
    int32_t tag;   // node frame: the number of the line's tag
    bool isList;
    bool failed;   // list frame: a line below was accepted by no item
    bool viaReference;  // node frame: the items of a referenced rule
  };
  // Kept for the thread's next record.
  thread_local std::vector<Frame> stack;
  stack.clear();
  Outcome returned = Outcome::None;

  // A rule file can offer one line the same referenced rule along many
  // paths (a : NOTE [ a ] NOTE [ a ] ;), and a search without memory then
  // takes time exponential in the depth. The outcome of a line against a
  // rule depends on nothing but the two, and trying it again only writes
  // the "good" marks the first attempt wrote, so once a record has taken
  // many steps the outcomes of referenced rules are remembered
  // (memoization): the marks stay exactly those of the full search.
  constexpr int64_t kStepsBeforeMemory = 1 << 18;
  int64_t steps = 0;
  using LineAndList = std::pair<Line, int32_t>;
  struct LineAndListHash {
    size_t operator()(const LineAndList& key) const {
      return std::hash<Line>{}(key.first) * 31 + std::hash<int32_t>{}(key.second);
    }
  };
  std::unordered_map<LineAndList, bool, LineAndListHash> outcomes;

  auto enterNode = [&](Line node, int32_t list, int32_t tag, bool viaReference = false) {
    ++steps;
    const auto [first, end] = candidatesFor(list, tag);
    stack.push_back({node, list, first, end, tag, false, false, viaReference});
  };
  // Outcome::None: the call waits on the stack.
  auto enterList = [&](Line node, int32_t list) {
    shape.markGood(node);
    if (shape.isLeaf(node)) return Outcome::Accepted;
    if (list < 0 || lists_[static_cast<size_t>(list)].begin == lists_[static_cast<size_t>(list)].end)
      return Outcome::Rejected;  // no item to accept anything, so nothing below gets a mark
    ++steps;
    stack.push_back({node, list, shape.firstChild(node), 0, -1, true, false, false});
    return Outcome::None;
  };

  auto remember = [&](const Frame& frame, bool accepted) {
    if (frame.viaReference && steps > kStepsBeforeMemory)
      outcomes[{frame.node, frame.list}] = accepted;
  };
  auto recalled = [&](Line node, int32_t list) -> std::optional<bool> {
    if (steps <= kStepsBeforeMemory) return std::nullopt;
    auto found = outcomes.find({node, list});
    if (found == outcomes.end()) return std::nullopt;
    return found->second;
  };

  if (wholeList)
    returned = enterList(start, startList);
  else if (startList < 0)
    returned = Outcome::Rejected;
  else
    enterNode(start, startList, shape.tag(start));

  while (!stack.empty()) {
    const size_t top = stack.size() - 1;
    if (stack[top].isList) {
      if (returned == Outcome::Rejected) stack[top].failed = true;
      Line line;
      if (shape.nextChild(stack[top].node, stack[top].next, line)) {
        returned = Outcome::None;
        enterNode(line, stack[top].list, shape.tag(line));
        continue;
      }
      returned = stack[top].failed ? Outcome::Rejected : Outcome::Accepted;
      stack.pop_back();
      continue;
    }

    // A node frame whose last attempt succeeded accepts its line.
    if (returned == Outcome::Accepted) {
      remember(stack[top], true);
      stack.pop_back();
      continue;
    }
    returned = Outcome::None;
    const Line node = stack[top].node;
    const int32_t tag = stack[top].tag;
    bool waiting = false;
    while (!waiting && returned == Outcome::None && stack[top].next < stack[top].end) {
      const int32_t candidate = stack[top].next++;
      const Item& item = items_[static_cast<size_t>(
          candidateBegin_.empty() ? candidate : candidates_[static_cast<size_t>(candidate)].second)];
      if (item.kind == ItemKind::Rule) {
        if (item.referencedList < 0) continue;
        if (const std::optional<bool> known = recalled(node, item.referencedList)) {
          if (*known) returned = Outcome::Accepted;
          continue;
        }
        enterNode(node, item.referencedList, tag, true);
        waiting = true;
      } else if (acceptsTag(item, tag)) {
        const Outcome outcome = enterList(node, item.ownList);
        if (outcome == Outcome::None)
          waiting = true;
        else if (outcome == Outcome::Accepted)
          returned = Outcome::Accepted;
      }
    }
    if (waiting) continue;
    if (returned == Outcome::None) returned = Outcome::Rejected;
    remember(stack[top], returned == Outcome::Accepted);
    stack.pop_back();
  }
  return returned == Outcome::Accepted;
}

void ZQGedcomSpecification::setBads(ZQNode* node) {
  if (!node) return;
  std::vector<ZQNode*> pending{node};
  while (!pending.empty()) {
    ZQNode* line = pending.back();
    pending.pop_back();
    if (!line->attributeForKey(ZQAttributeValidCode)) mark(line, ZQValidCodeBad);
    if (line->children())
      for (const ZQNodeRef& child : *line->children()) pending.push_back(child.get());
  }
}

void ZQGedcomSpecification::setBadChildren(ZQNode* node) {
  if (!node || !hasCode(node, ZQValidCodeGood)) return;
  struct Step {
    ZQNode* line;
    int32_t next;
  };
  std::vector<Step> path{{node, 0}};
  while (!path.empty()) {
    Step& step = path.back();
    if (step.next < step.line->numChildren()) {
      ZQNode* child = (*step.line->children())[static_cast<size_t>(step.next++)].get();
      if (hasCode(child, ZQValidCodeGood))
        path.push_back({child, 0});
      else
        mark(step.line, ZQValidCodeBadChild);
      continue;
    }
    ZQNode* done = step.line;
    path.pop_back();
    if (!path.empty() && !hasCode(done, ZQValidCodeGood)) mark(path.back().line, ZQValidCodeBadChild);
  }
}
