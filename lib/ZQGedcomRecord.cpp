#include "ZQGedcomRecord.h"

#include <algorithm>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomSourRecord.h"
#include "ZQNodeArena.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"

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

namespace {

// The lines of a stretch of text, cut where ZQUnicode::splitLines cuts.
class TextLines {
 public:
  // From `begin`, the start of a line, up to `end`, just after a line end;
  // the stretch that runs to the end of the text also gives the piece after
  // its last line end.
  TextLines(ZQTextView text, size_t begin, size_t end) : text_(text), pos_(begin), end_(end) {}

  bool next(ZQTextView& line) {
    if (pos_ > end_ || (pos_ == end_ && end_ < text_.size())) return false;
    size_t stop = pos_;
    while (stop < end_ && !ZQUnicode::isLineEnd(text_[stop])) ++stop;
    line = text_.substr(pos_, stop - pos_);
    pos_ = stop + 1;
    return true;
  }

 private:
  ZQTextView text_;
  size_t pos_;
  size_t end_;
};

class ListLines {
 public:
  explicit ListLines(const std::vector<ZQTextView>& lines) : lines_(lines) {}
  bool next(ZQTextView& line) {
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  const std::vector<ZQTextView>& lines_;
  size_t next_ = 0;
};

// Places each line under its parent by level and makes one record per
// level-0 line; see gedcomRecordsFromStrings. `lineNumber` is the number of
// the line before the first.
template <typename Lines>
ZQGedcomRecordList groupLines(Lines lines, int32_t lineNumber, int32_t maxCount, ZQGedcomErrors* errors,
                              int64_t* numNodes, const std::shared_ptr<const void>& textOwner = nullptr,
                              ZQTextView text = {}) {
  ZQGedcomRecordList records;
  records.reserve(kInitialRecordRoom);
  // The lines' nodes share one arena, which lives as long as any of them.
  const ZQNodeArena::Owner arena(ZQNodeArena::create());
  if (textOwner) arena->keepText(textOwner, text);

  // The record being read: its lines in file order, the level-0 line first,
  // and the position of each line's parent. Its tree is built once the
  // record is complete, so that each child list is made once, at its size.
  std::vector<ZQGedcomNodeRef> recordLines;
  std::vector<uint32_t> parentOf;
  std::vector<uint32_t> childCount;
  std::vector<ZQGedcomNode*> lineAt;
  // The positions of the last line kept at each level, from the level-0 line down.
  std::vector<uint32_t> path;
  int32_t previousLevel = 0;  // the level of the last line kept
  int32_t made = 0;

  auto finishRecord = [&]() {
    if (recordLines.empty()) return;
    childCount.assign(recordLines.size(), 0);
    for (size_t i = 1; i < recordLines.size(); ++i) ++childCount[parentOf[i]];
    lineAt.resize(recordLines.size());
    for (size_t i = 0; i < recordLines.size(); ++i) {
      lineAt[i] = recordLines[i].get();
      if (childCount[i] > 0) lineAt[i]->reserveChildren(childCount[i], arena->listMemory());
    }
    for (size_t i = 1; i < recordLines.size(); ++i) lineAt[parentOf[i]]->addChild(std::move(recordLines[i]));
    const auto placed = static_cast<int64_t>(recordLines.size());
    if (auto record = ZQGedcomRecord::makeRecord(std::move(recordLines.front()), errors)) {
      records.push_back(std::move(record));
      ++made;
      if (numNodes) *numNodes += placed;
    }
    recordLines.clear();
    parentOf.clear();
  };

  ZQTextView line;
  while (lines.next(line)) {
    ++lineNumber;
    if (line.empty()) continue;
    ZQOptText error;
    ZQGedcomNodeRef node = ZQGedcomNode::initFromString(line, error, arena.get());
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
    previousLevel = level;
    if (level == 0) {
      finishRecord();
      if (maxCount > 0 && made == maxCount) return records;
      path.assign(1, 0);
      parentOf.push_back(0);
      recordLines.push_back(std::move(node));
      continue;
    }
    // Lines before the first level-0 line hang from nothing: they count for
    // the levels of the lines after them, and are dropped.
    if (recordLines.empty()) continue;
    // The level is at most one below the last line's, so the path reaches its parent.
    path.resize(static_cast<size_t>(level));
    const auto position = static_cast<uint32_t>(recordLines.size());
    parentOf.push_back(path.back());
    path.push_back(position);
    recordLines.push_back(std::move(node));
  }
  finishRecord();
  return records;
}

// Texts shorter than this are grouped in one piece.
constexpr size_t kMinimumRangeLength = 256 * 1024;

// Whether grouping starts afresh at this line: a good level-0 line ends the
// record before it, and nothing before it changes what becomes of it and
// the lines after it.
bool startsRecord(ZQTextView line) {
  size_t pos = 0;
  while (pos < line.size() && ZQUnicode::isWhite(line[pos])) ++pos;
  if (pos == line.size() || (line[pos] != u'0' && line[pos] != u'+' && line[pos] != u'-')) return false;
  ZQOptText error;
  const ZQGedcomNodeRef node = ZQGedcomNode::initFromString(line, error);
  return node && node->level() == 0;
}

// The start of the first line at or after `from` that starts a record, or
// the text's length.
size_t nextRecordStart(ZQTextView text, size_t from) {
  size_t pos = from;
  // Back to the start of the line that `from` falls in.
  while (pos > 0 && !ZQUnicode::isLineEnd(text[pos - 1])) --pos;
  while (pos < text.size()) {
    size_t stop = pos;
    while (stop < text.size() && !ZQUnicode::isLineEnd(text[stop])) ++stop;
    if (pos >= from && startsRecord(text.substr(pos, stop - pos))) return pos;
    pos = stop + 1;
  }
  return text.size();
}

int32_t countLineEnds(ZQTextView text) {
  int32_t count = 0;
  for (const char16_t c : text) count += ZQUnicode::isLineEnd(c);
  return count;
}

}  // namespace

std::optional<ZQGedcomRecordList> ZQGedcomRecord::gedcomRecordsFromStrings(const std::vector<ZQTextView>* lines,
                                                                           int32_t maxCount, ZQGedcomErrors* errors,
                                                                           int64_t* numNodes) {
  if (!lines || lines->empty()) return std::nullopt;
  return groupLines(ListLines(*lines), 0, maxCount, errors, numNodes);
}

ZQGedcomRecordList ZQGedcomRecord::gedcomRecordsFromText(ZQTextView text, ZQGedcomErrors* errors, int64_t* numNodes,
                                                         std::shared_ptr<const void> textOwner) {
  // Cut into ranges that each start with a record, grouped side by side.
  const std::vector<size_t> starts = ZQParallel::rangeStarts(
      text.size(), kMinimumRangeLength, [text](size_t position) { return nextRecordStart(text, position); });
  const size_t count = starts.size() - 1;

  struct Range {
    ZQGedcomRecordList records;
    ZQGedcomErrors errors;  // its log lines join by themselves (ZQParallel)
    int64_t numNodes = 0;
    int32_t lineEnds = 0;
  };
  std::vector<Range> results(count);
  // Line numbers run on from range to range, so each first counts its line ends.
  ZQParallel::runBetween(starts, [&](size_t range, size_t begin, size_t end) {
    results[range].lineEnds = countLineEnds(text.substr(begin, end - begin));
  });
  std::vector<int32_t> firstLine(count, 0);
  for (size_t range = 1; range < count; ++range)
    firstLine[range] = firstLine[range - 1] + results[range - 1].lineEnds;
  ZQParallel::runBetween(starts, [&](size_t range, size_t begin, size_t end) {
    Range& result = results[range];
    // Counted apart and handed over at the end, so that neighbouring ranges
    // do not write to one cache line for every record.
    int64_t nodes = 0;
    result.records = groupLines(TextLines(text, begin, end), firstLine[range], 0,
                                errors ? &result.errors : nullptr, &nodes, textOwner, text);
    result.numNodes = nodes;
  });

  ZQGedcomRecordList records;
  size_t total = 0;
  for (const Range& result : results) total += result.records.size();
  records.reserve(total);
  for (Range& result : results) {
    if (errors) errors->addCountOf(result.errors);
    if (numNodes) *numNodes += result.numNodes;
    for (std::unique_ptr<ZQGedcomRecord>& record : result.records) records.push_back(std::move(record));
  }
  return records;
}
