#include "ZQGedcomLineTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char16_t kEmpty[] = u"";

// A text's start, never null for a present text (null marks an absent one).
const char16_t* startOf(ZQTextView text) { return text.data() ? text.data() : kEmpty; }

}  // namespace

ZQGedcomLineTable::ZQGedcomLineTable(std::shared_ptr<const void> textOwner, ZQTextView text)
    : arena_(ZQNodeArena::create()) {
  if (textOwner) arena_->keepText(std::move(textOwner), text);
}

ZQGedcomLineTable::~ZQGedcomLineTable() = default;

void ZQGedcomLineTable::add(const ZQGedcomNode::Parts& parts, int32_t lineNumber, bool gedcom7) {
  Line line{nullptr, 0, lineNumber, std::max(parts.level, 0), arena_->internNumber(parts.tag) << 2};
  if (parts.value) {
    ZQTextView value = *parts.value;
    if (gedcom7 && value.starts_with(u"@@")) value.remove_prefix(1);
    const ZQTextView held = arena_->hold(value);
    line.value = startOf(held);
    line.valueSize = static_cast<uint32_t>(held.size());
    if (isCrossReference(held) && !(gedcom7 && held == u"@VOID@")) line.tagAndFlags |= Line::kLinks;
  }
  if (parts.key) {
    const ZQTextView held = arena_->hold(*parts.key);
    keys_.push_back({size(), static_cast<uint32_t>(held.size()), startOf(held)});
    line.tagAndFlags |= Line::kHasKey;
  }
  lines_.push_back(line);
}

ZQOptTextView ZQGedcomLineTable::keyAt(uint32_t position, std::vector<Key>::const_iterator& from) const {
  from = std::lower_bound(from, keys_.end(), position, [](const Key& key, uint32_t at) { return key.line < at; });
  if (from == keys_.end() || from->line != position) return std::nullopt;
  return ZQTextView(from->data, from->size);
}

ZQOptTextView ZQGedcomLineTable::keyOf(const Line& line) const {
  const uint32_t number = keyNumberOf(line);
  return number == kNoKey ? std::nullopt : ZQOptTextView(keyNumbered(number));
}

uint32_t ZQGedcomLineTable::keyNumberOf(const Line& line) const {
  if (!line.hasKey()) return kNoKey;
  const auto position = static_cast<uint32_t>(&line - lines_.data());
  // A load asks for a record's key just after adding the record's lines,
  // so its key is nearly always among the last few.
  constexpr size_t kLastKeys = 4;
  for (size_t back = 1; back <= std::min(kLastKeys, keys_.size()); ++back) {
    const size_t number = keys_.size() - back;
    if (keys_[number].line == position) return static_cast<uint32_t>(number);
    if (keys_[number].line < position) break;
  }
  const auto found = std::lower_bound(keys_.begin(), keys_.end(), position,
                                      [](const Key& key, uint32_t at) { return key.line < at; });
  if (found == keys_.end() || found->line != position) return kNoKey;
  return static_cast<uint32_t>(found - keys_.begin());
}

std::optional<size_t> ZQGedcomLineTable::packInto(ZQTextView stretch) {
  const std::lock_guard lock(building_);
  if (treeBuilt_) return std::nullopt;
  // The texts lie in the stretch in the order of the lines, a line's key
  // before its value, so each moves towards the start over units already
  // taken, never over one still to move.
  auto* const start = const_cast<char16_t*>(stretch.data());
  char16_t* out = start;
  const auto move = [&](const char16_t*& at, uint32_t size) {
    if (!at || !ZQNodeArena::liesIn(ZQTextView(at, size), stretch)) return;
    if (size == 0) {
      at = kEmpty;  // still present, and no longer in the stretch
      return;
    }
    std::memmove(out, at, size * sizeof(char16_t));
    at = out;
    out += size;
  };
  auto key = keys_.begin();
  for (uint32_t i = 0; i < lines_.size(); ++i) {
    if (key != keys_.end() && key->line == i) {
      move(key->data, key->size);
      ++key;
    }
    move(lines_[i].value, lines_[i].valueSize);
  }
  return static_cast<size_t>(out - start);
}

std::shared_ptr<ZQGedcomLineTable> ZQGedcomLineTable::fromTree(const ZQGedcomNode& root) {
  auto table = std::make_shared<ZQGedcomLineTable>();
  // Pre-order with an explicit stack: a tree may be nested arbitrarily deep.
  std::vector<std::pair<const ZQGedcomNode*, int32_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    table->add({depth, node->key(), node->tag(), node->value()}, node->lineNumber());
    if (const ZQNodeList* children = node->children())
      for (auto child = children->rbegin(); child != children->rend(); ++child)
        pending.emplace_back(static_cast<const ZQGedcomNode*>(child->get()), depth + 1);
  }
  return table;
}

ZQGedcomNodeRef ZQGedcomLineTable::buildTree(uint32_t first, uint32_t count) const {
  if (count == 0 || first + count > lines_.size()) return nullptr;
  const std::span<const Line> record = lines(first, count);
  const std::lock_guard lock(building_);
  treeBuilt_ = true;
  // Every line is made first, so that each child list is made once, at its
  // size, in the arena; the lines' levels give their parents. A viewer
  // builds trees by the ten thousand: their lists serve every build of the thread.
  struct Lists {
    std::vector<ZQGedcomNodeRef> nodes;
    std::vector<ZQGedcomNode*> lineAt;
    std::vector<uint32_t> parentOf;
    std::vector<uint32_t> childCount;
    std::vector<uint32_t> path;  // the last line at each level, from the record's own line down
  };
  thread_local Lists lists;
  auto& [nodes, lineAt, parentOf, childCount, path] = lists;
  nodes.clear();
  lineAt.clear();
  parentOf.assign(count, 0);
  childCount.assign(count, 0);
  const ZQNodeArena::Allocator<ZQGedcomNode> allocator(arena_.get());
  auto keys = keys_.begin();  // the record's keys come in the order of its lines
  for (uint32_t i = 0; i < count; ++i) {
    const Line& line = record[i];
    const ZQOptTextView key = line.hasKey() ? keyAt(first + i, keys) : std::nullopt;
    nodes.push_back(std::allocate_shared<ZQGedcomNode>(allocator, &tagOf(line), line.level, key,
                                                       line.valueText(), line.lineNumber));
    lineAt.push_back(nodes.back().get());
    if (i == 0) {
      path.assign(1, 0);
      continue;
    }
    // A loaded line is at most one level below the line before it.
    path.resize(std::clamp<size_t>(static_cast<size_t>(std::max(line.level, 1)), 1, path.size()));
    parentOf[i] = path.back();
    ++childCount[path.back()];
    path.push_back(i);
  }
  for (uint32_t i = 0; i < count; ++i)
    if (childCount[i] > 0) lineAt[i]->reserveChildren(childCount[i], arena_->listMemory());
  for (uint32_t i = 1; i < count; ++i) lineAt[parentOf[i]]->addChild(std::move(nodes[i]));
  ZQNode::countAllocated(count);
  ZQGedcomNodeRef root = std::move(nodes.front());
  // One huge record does not keep its lists for the thread's life.
  constexpr size_t kKeptRoom = 4096;
  if (nodes.capacity() > kKeptRoom) lists = {};
  return root;
}
