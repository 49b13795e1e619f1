#include "ZQGedcomLineTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr char16_t kEmpty[] = u"";

// A text's start, never null for a present text (null marks an absent one).
const char16_t* startOf(ZQTextView text) { return text.data() ? text.data() : kEmpty; }

}  // namespace

ZQGedcomLineTable::ZQGedcomLineTable(std::shared_ptr<const void> textOwner, ZQTextView text)
    : arena_(ZQNodeArena::create()) {
  if (!textOwner) return;
  keptText_ = text;
  arena_->keepText(std::move(textOwner), text);
}

ZQGedcomLineTable::~ZQGedcomLineTable() = default;

void ZQGedcomLineTable::add(const ZQGedcomNode::Parts& parts, int32_t lineNumber, bool gedcom7) {
  if (lines_.size() + 1 >= kMaxLines) throw std::bad_alloc();
  Line line{0, Line::kNoValue, std::max(parts.level, 0), arena_->internNumber(parts.tag) << 2};
  // The key first: it stands before the value in the text (see packInto).
  if (parts.key) {
    const ZQTextView held = arena_->hold(*parts.key);
    if (held.data() == parts.key->data()) noteInText(held);
    keys_.push_back({size(), static_cast<uint32_t>(held.size()), startOf(held)});
    line.tagAndFlags |= Line::kHasKey;
  }
  if (parts.value) {
    ZQTextView value = *parts.value;
    if (gedcom7 && value.starts_with(u"@@")) value.remove_prefix(1);
    placeValue(value, line);
    if (isCrossReference(value) && !(gedcom7 && value == u"@VOID@")) line.tagAndFlags |= Line::kLinks;
  }
  if (lines_.empty()) {
    firstNumber_ = lineNumber;
  } else {
    if (lines_.size() == 1 && static_cast<int64_t>(lineNumber) == static_cast<int64_t>(firstNumber_) + 2) step_ = 2;
    if (static_cast<int64_t>(lineNumber) != static_cast<int64_t>(lastNumber_) + step_)
      jumps_.push_back({size(), lineNumber});
  }
  lastNumber_ = lineNumber;
  lines_.push_back(line);
}

void ZQGedcomLineTable::placeValue(ZQTextView value, Line& line) {
  const bool inText = value.data() && keptText_.data() && ZQNodeArena::liesIn(value, keptText_);
  if (inText) {
    noteInText(value);
    if (!base_) base_ = value.data();
    const auto at = reinterpret_cast<uintptr_t>(value.data());
    const auto from = reinterpret_cast<uintptr_t>(base_);
    if (at >= from && fitsInLine((at - from) / sizeof(char16_t), value.size())) {
      line.valueOffset = static_cast<uint32_t>((at - from) / sizeof(char16_t));
      line.valueSize = static_cast<uint32_t>(value.size());
      return;
    }
  } else if (copy(value, line)) {
    return;
  }
  // Beyond what a line can reach: a view into the text, or a copy.
  line.valueOffset = static_cast<uint32_t>(valuesBeside_.size());
  line.valueSize = Line::kValueBeside;
  valuesBeside_.push_back(inText ? value : arena_->copy(value));
}

bool ZQGedcomLineTable::copy(ZQTextView value, Line& line) {
  if ((value.size() > copyRoomLeft_ || !copyNext_) && !startCopyBlock(value.size())) return false;
  if (!value.empty()) std::memcpy(copyNext_, value.data(), value.size() * sizeof(char16_t));
  line.valueOffset = static_cast<uint32_t>(copiesEnd_);
  line.valueSize = Line::kCopied | static_cast<uint32_t>(value.size());
  copyNext_ += value.size();
  copiesEnd_ += value.size();
  copyRoomLeft_ -= value.size();
  return true;
}

bool ZQGedcomLineTable::startCopyBlock(size_t size) {
  // The first block after this one with room for the value.
  size_t block = copyNext_ ? copyBlock_ + 1 : 0;
  while (block < kCopyBlocks && size > copyBlockStart(block + 1) - copyBlockStart(block)) ++block;
  if (block == kCopyBlocks || !fitsInLine(copyBlockStart(block), size)) return false;
  const size_t units = static_cast<size_t>(copyBlockStart(block + 1) - copyBlockStart(block));
  copyBlocks_[block] = static_cast<char16_t*>(arena_->allocate(units * sizeof(char16_t), alignof(char16_t)));
  copyBlock_ = block;
  copyNext_ = copyBlocks_[block];
  copiesEnd_ = copyBlockStart(block);
  copyRoomLeft_ = units;
  return true;
}

ZQTextView ZQGedcomLineTable::copiedValueOf(const Line& line) const {
  if (line.valueSize == Line::kValueBeside) return valuesBeside_[line.valueOffset];
  const uint64_t place = line.valueOffset;
  const auto block = static_cast<size_t>(std::bit_width((place >> kFirstCopyBlockShift) + 1) - 1);
  return ZQTextView(copyBlocks_[block] + (place - copyBlockStart(block)), line.valueSize & ~Line::kCopied);
}

int32_t ZQGedcomLineTable::numberAfterJumps(uint32_t position) const {
  const auto after = std::upper_bound(jumps_.begin(), jumps_.end(), position,
                                      [](uint32_t at, const Jump& jump) { return at < jump.line; });
  if (after == jumps_.begin()) return static_cast<int32_t>(firstNumber_ + step_ * position);
  const Jump& jump = *(after - 1);
  return static_cast<int32_t>(jump.number + step_ * (position - jump.line));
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
  // Values a line cannot place lie beside it as views: such a table (more
  // than 2 G units of text) stays as it is.
  if (treeBuilt_ || !valuesBeside_.empty() || stretch.size() > UINT32_MAX || !inTextInOrder_) return std::nullopt;
  if (inTextBegin_ &&
      !ZQNodeArena::liesIn(ZQTextView(inTextBegin_, static_cast<size_t>(inTextEnd_ - inTextBegin_)), stretch))
    return std::nullopt;
  // The texts in the text lie in the order of the lines, a line's key
  // before its value, all inside the stretch: each moves towards the start
  // over units already taken, never over one still to move.
  auto* const start = const_cast<char16_t*>(stretch.data());
  char16_t* out = start;
  const auto move = [&](const char16_t* at, size_t size) {
    char16_t* const to = out;
    std::memmove(to, at, size * sizeof(char16_t));
    out += size;
    return to;
  };
  auto key = keys_.begin();
  for (uint32_t i = 0; i < lines_.size(); ++i) {
    if (key != keys_.end() && key->line == i) {
      if (key->size > 0 && ZQNodeArena::liesIn(ZQTextView(key->data, key->size), stretch))
        key->data = move(key->data, key->size);
      ++key;
    }
    Line& line = lines_[i];
    if (line.valueSize < Line::kCopied)
      line.valueOffset = static_cast<uint32_t>(move(base_ + line.valueOffset, line.valueSize) - start);
  }
  base_ = start;
  keptText_ = {};  // nothing is added any more; nothing lies where it lay
  inTextBegin_ = inTextEnd_ = nullptr;
  return static_cast<size_t>(out - start);
}

void ZQGedcomLineTable::noteInText(ZQTextView text) {
  if (text.empty()) return;
  if (!inTextBegin_) inTextBegin_ = text.data();
  if (inTextEnd_ && text.data() < inTextEnd_) inTextInOrder_ = false;
  inTextEnd_ = text.data() + text.size();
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
                                                       valueOf(line), lineNumberAt(first + i)));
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
