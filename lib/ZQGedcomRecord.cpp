#include "ZQGedcomRecord.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include <fmt/format.h>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomSourRecord.h"
#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"

namespace {

constexpr size_t kInitialAttributeRoom = 4;
constexpr size_t kInitialSearchRoom = 4;
constexpr size_t kInitialRecordRoom = 10;

// Trees are built one at a time, under one lock: a table builds one at a
// time anyway, and a once-flag in each of a large file's million records
// would cost them room.
std::mutex treeBuilding;

// Pre-order walk with an explicit stack; `visit` sees each line once.
template <typename Visit>
void walkPreOrder(ZQGedcomNode* top, Visit visit) {
  if (!top) return;
  std::vector<ZQGedcomNode*> pending{top};
  while (!pending.empty()) {
    ZQGedcomNode* node = pending.back();
    pending.pop_back();
    visit(node);
    if (const ZQNodeList* children = node->children())
      for (auto child = children->rbegin(); child != children->rend(); ++child) pending.push_back(gedcomNode(*child));
  }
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

// A large file has a million records: a plain one and a family fit 80
// bytes of heap, a person 96 (ZQGedcomIndiRecord adds 24).
static_assert(sizeof(void*) != 8 || sizeof(ZQGedcomRecord) <= 64);

ZQGedcomRecord::ZQGedcomRecord(ZQGedcomNodeRef root, ZQGedcomErrors*)
    : ZQGedcomRecord(std::move(root), std::make_unique<Tree>()) {}

ZQGedcomRecord::ZQGedcomRecord(ZQGedcomNodeRef root, std::unique_ptr<Tree> tree) {
  takeLinesOf(root);
  if (count_ > 0) keyNumber_ = table_->keyNumberOf(lines().front());
  tree->root = std::move(root);
  tree->collectLines();
  tree_.store(tree.release(), std::memory_order_release);
}

ZQGedcomRecord::ZQGedcomRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                               ZQGedcomErrors*)
    : table_(std::move(lines)), first_(first), count_(count) {
  if (count_ > 0) {
    keyNumber_ = table_->keyNumberOf(this->lines().front());
    tag_ = &tagOf(this->lines().front());
  }
}

ZQGedcomRecord::~ZQGedcomRecord() { delete tree_.load(std::memory_order_acquire); }

void ZQGedcomRecord::takeLinesOf(const ZQGedcomNodeRef& root) {
  table_ = root ? ZQGedcomLineTable::fromTree(*root) : nullptr;
  first_ = 0;
  count_ = table_ ? table_->size() : 0;
  tag_ = count_ > 0 ? &tagOf(lines().front()) : nullptr;
}

ZQGedcomRecord::Extras& ZQGedcomRecord::extras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

void ZQGedcomRecord::setKey(ZQOptText key) {
  // A table kept by setRoot stays: views of the key it holds stay good.
  Extras& kept = extras();
  kept.ownsKey = true;
  kept.key = std::move(key);
}

void ZQGedcomRecord::setRoot(ZQGedcomNodeRef root) {
  const std::lock_guard<std::mutex> lock(treeBuilding);
  Extras& kept = extras();
  if (!kept.ownsKey && !kept.keyTable) kept.keyTable = table_;
  takeLinesOf(root);
  // The tree, and the lists of it, stay the same objects: a reference to
  // root() then sees the new root, as it would for a plain member.
  Tree* tree = tree_.load(std::memory_order_relaxed);
  std::unique_ptr<Tree> made;
  if (!tree) {
    made = newTree();
    tree = made.get();
  }
  tree->root = std::move(root);
  tree->collectLines();
  if (made) tree_.store(made.release(), std::memory_order_release);
}

const ZQGedcomRecord::Tree& ZQGedcomRecord::buildTree() const {
  const std::lock_guard<std::mutex> lock(treeBuilding);
  if (const Tree* made = tree_.load(std::memory_order_acquire)) return *made;
  std::unique_ptr<Tree> tree = newTree();
  if (table_) tree->root = table_->buildTree(first_, count_);
  // A tree built after a Validate shows its marks as one built before does.
  if (tree->root) table_->marks().markTree(first_, count_, *tree->root);
  tree->collectLines();
  tree_.store(tree.get(), std::memory_order_release);
  return *tree.release();
}

const ZQGedcomRecord::Line* ZQGedcomRecord::firstChild(ZQTextView tag, const Line* parent) const {
  const std::span<const Line> all = lines();
  if (all.empty()) return nullptr;
  if (!parent) parent = &all.front();
  const int32_t level = parent->level;
  for (const Line* line = parent + 1; line != all.data() + all.size() && line->level > level; ++line)
    if (line->level == level + 1 && tagOf(*line) == tag) return line;
  return nullptr;
}

std::unique_ptr<ZQGedcomRecord> ZQGedcomRecord::initWithRoot(ZQGedcomNodeRef root, ZQGedcomErrors* errors) {
  if (!root) return nullptr;
  return std::make_unique<ZQGedcomRecord>(std::move(root), errors);
}

ZQText ZQGedcomRecord::description() const { return description(std::nullopt); }

ZQText ZQGedcomRecord::description(const ZQOptText& indent) const { return root()->fullDescription(indent); }

ZQGedcomNodes ZQGedcomRecord::getNodesWithTag(ZQTextView tag) const {
  ZQGedcomNodes list;
  list.reserve(kInitialSearchRoom);
  getNodesWithName(list, tag, root().get());
  return list;
}

void ZQGedcomRecord::getNodesWithXrefValues(ZQGedcomNodes& list) const {
  ::getNodesWithXrefValues(list, root().get());
}

void ZQGedcomRecord::setAttribute(ZQAttributeValue value, const ZQOptText& key) {
  if (!key || key->empty()) return;
  std::optional<ZQAttributeMap>& attributes = extras().attributes;
  if (!attributes) {
    attributes.emplace();
    attributes->reserve(kInitialAttributeRoom);
  }
  (*attributes)[*key] = std::move(value);
}

const ZQAttributeValue* ZQGedcomRecord::attributeForKey(const ZQOptText& key) const {
  const ZQAttributeMap* all = attributes();
  if (!all || !key || key->empty()) return nullptr;
  auto found = all->find(*key);
  return found == all->end() ? nullptr : &found->second;
}

std::unique_ptr<ZQGedcomRecord> ZQGedcomRecord::makeRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors) {
  if (!root) return nullptr;
  const ZQText& tag = root->tag();
  if (tag == u"INDI") return std::make_unique<ZQGedcomIndiRecord>(std::move(root), errors);
  if (tag == u"FAM") return std::make_unique<ZQGedcomFamRecord>(std::move(root), errors);
  if (tag == u"SOUR") return std::make_unique<ZQGedcomSourRecord>(std::move(root), errors);
  return std::make_unique<ZQGedcomRecord>(std::move(root), errors);
}

std::unique_ptr<ZQGedcomRecord> ZQGedcomRecord::makeRecord(std::shared_ptr<const ZQGedcomLineTable> lines,
                                                           uint32_t first, uint32_t count, ZQGedcomErrors* errors) {
  if (!lines || count == 0) return nullptr;
  const ZQText& tag = lines->tagOf(lines->lines(first, 1).front());
  if (tag == u"INDI") return std::make_unique<ZQGedcomIndiRecord>(std::move(lines), first, count, errors);
  if (tag == u"FAM") return std::make_unique<ZQGedcomFamRecord>(std::move(lines), first, count, errors);
  if (tag == u"SOUR") return std::make_unique<ZQGedcomSourRecord>(std::move(lines), first, count, errors);
  return std::make_unique<ZQGedcomRecord>(std::move(lines), first, count, errors);
}

namespace {

// The lines of a stretch of text, cut where ZQUnicode::splitLines cuts.
class TextLines {
 public:
  // From `begin`, the start of a line, up to `end`, just after a line end;
  // the stretch that runs to the end of the text also gives the piece after
  // its last line end.
  TextLines(ZQTextView text, size_t begin, size_t end) : text_(text), pos_(begin), end_(end), blockEnd_(begin) {}

  bool next(ZQTextView& line) {
    if (pos_ > end_ || (pos_ == end_ && end_ < text_.size())) return false;
    // The line ends come 64 units at a time, as bits: most lines are short,
    // and a search for each line's end mispredicted its exit once a line.
    while (ends_ == 0 && blockEnd_ < end_) nextBlock();
    size_t stop = end_;
    if (ends_ != 0) {
      stop = blockStart_ + static_cast<size_t>(__builtin_ctzll(ends_));
      ends_ &= ends_ - 1;
    }
    line = text_.substr(pos_, stop - pos_);
    pos_ = stop + 1;
    return true;
  }

 private:
  static constexpr size_t kBlock = 64;

  void nextBlock() {
    blockStart_ = blockEnd_;
    const size_t size = std::min(kBlock, end_ - blockStart_);
    const char16_t* at = text_.data() + blockStart_;
    if (size == kBlock) {
      ends_ = ZQUnicode::lineEndBits(at);
    } else {
      for (size_t i = 0; i < size; ++i) ends_ |= uint64_t{ZQUnicode::isLineEnd(at[i])} << i;
    }
    blockEnd_ = blockStart_ + size;
  }

  ZQTextView text_;
  size_t pos_;
  size_t end_;
  // The line ends not yet taken in [blockStart_, blockEnd_), bit i for the
  // unit at blockStart_ + i; every line end from pos_ to blockEnd_ is one.
  size_t blockStart_ = 0;
  size_t blockEnd_;
  uint64_t ends_ = 0;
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

// A line as a problem's message quotes it: shortened, since a broken file
// may hold a line of a million characters.
std::string quotedLine(ZQTextView line) {
  constexpr size_t kMaxQuoted = 60;
  if (line.size() <= kMaxQuoted) return toUtf8(line);
  size_t cut = kMaxQuoted;
  if ((line[cut - 1] & 0xFC00) == 0xD800) --cut;  // keep a surrogate pair whole
  return toUtf8(line.substr(0, cut)) + "…";
}

// What the line grammar finds wrong with a line it rejects, in plain words.
std::string lineSyntaxMessage(int32_t lineNumber, ZQTextView line) {
  return fmt::format("line {} is not a GEDCOM line (a level, an optional key, a tag of two or more characters "
                     "and an optional value): \"{}\"",
                     lineNumber, quotedLine(line));
}

// Keeps each good line in a line table and makes one record per level-0
// line, of the lines up to the next; see gedcomRecordsFromStrings.
// `lineNumber` is the number of the line before the first; `expectedLines`
// the number of lines, for the table's room. With `giveBack` (the lines'
// own stretch of `text`, which nothing else reads any more), a table that
// made records packs what its lines hold to the stretch's start and gives
// the pages after it back to the system.
template <typename Lines>
ZQGedcomRecordList groupLines(Lines lines, int32_t lineNumber, int32_t maxCount, ZQGedcomErrors* errors,
                              int64_t* numNodes, size_t expectedLines,
                              const std::shared_ptr<const void>& textOwner = nullptr, ZQTextView text = {},
                              bool gedcom7 = false, ZQTextView giveBack = {}) {
  ZQGedcomRecordList records;
  records.reserve(kInitialRecordRoom);
  const auto table = std::make_shared<ZQGedcomLineTable>(textOwner, text);
  table->reserve(expectedLines);

  std::optional<uint32_t> recordStart;  // where the record being read starts in the table
  int32_t previousLevel = 0;            // the level of the last line kept
  int32_t made = 0;

  auto finishRecord = [&]() {
    if (!recordStart) return;
    const uint32_t count = table->size() - *recordStart;
    if (auto record = ZQGedcomRecord::makeRecord(table, *recordStart, count, errors)) {
      records.push_back(std::move(record));
      ++made;
      if (numNodes) *numNodes += count;
    }
    recordStart.reset();
  };

  // Lines before the first record, reported as one stretch: a file that
  // is no GEDCOM at all is nothing but such lines.
  int32_t strayFirst = 0, strayLast = 0;
  auto reportStrayLines = [&]() {
    if (strayFirst == 0) return;
    addProblem(errors, ZQProblemSeverity::Warning, "invalid-line", strayFirst, {},
               strayFirst == strayLast
                   ? fmt::format("line {} stands before the first record and was left out", strayFirst)
                   : fmt::format("lines {} to {} stand before the first record and were left out", strayFirst,
                                 strayLast));
    strayFirst = 0;
  };

  // The key of the record a problem belongs to: the one being read.
  auto currentKey = [&]() -> std::string {
    if (!recordStart) return {};
    const ZQOptTextView key = table->keyOf(table->lines(*recordStart, 1)[0]);
    return key ? toUtf8(*key) : std::string();
  };

  ZQTextView line;
  ZQGedcomNode::Parts parts;
  ZQOptText error;
  while (lines.next(line)) {
    ++lineNumber;
    if (line.empty()) continue;
    if (!ZQGedcomNode::parse(line, parts, error)) {
      if (!error) continue;  // a blank line
      ZQLog::write("error: line syntax");
      addError(errors, *error, lineNumber);
      addProblem(errors, ZQProblemSeverity::Error, "line-syntax", lineNumber, currentKey(),
                 lineSyntaxMessage(lineNumber, line));
      continue;
    }
    const int32_t level = parts.level;
    if (level < 0 || level > previousLevel + 1) {
      ZQLog::write("error: illegal level");
      addError(errors, ZQGedcomErrorIllegalLevel, lineNumber);
      addProblem(errors, ZQProblemSeverity::Error, "bad-level", lineNumber, currentKey(),
                 level < 0 ? fmt::format("line {}: level {} is below 0; the line was left out", lineNumber, level)
                           : fmt::format("line {}: level {} follows level {}; the line was left out", lineNumber,
                                         level, previousLevel));
      continue;
    }
    previousLevel = level;
    if (level == 0) {
      finishRecord();
      if (maxCount > 0 && made == maxCount) return records;
      recordStart = table->size();
      reportStrayLines();
    }
    // Lines before the first level-0 line hang from nothing: they count for
    // the levels of the lines after them, and are dropped.
    if (!recordStart) {
      if (strayFirst == 0) strayFirst = lineNumber;
      strayLast = lineNumber;
      continue;
    }
    table->add(parts, lineNumber, gedcom7);
  }
  finishRecord();
  reportStrayLines();
  // A stretch without records stays: a text with none at all is read once
  // more for its report.
  if (!giveBack.empty() && made > 0) {
    if (const std::optional<size_t> used = table->packInto(giveBack))
      ZQMemory::releasePages(giveBack.data() + *used, (giveBack.size() - *used) * sizeof(char16_t));
  }
  return records;
}

// Texts shorter than this are grouped in one piece.
constexpr size_t kMinimumRangeLength = 256 * 1024;
// Ranges of one length took up to twice as long as each other (their
// records, their fresh pages): with two for each thread, a thread that is
// done takes the next, and the last ones are short. Four took 2 % more
// memory on the largest files.
constexpr size_t kRangesPerThread = 2;

// Whether grouping starts afresh at this line: a good level-0 line ends the
// record before it, and nothing before it changes what becomes of it and
// the lines after it.
bool startsRecord(ZQTextView line) {
  size_t pos = 0;
  while (pos < line.size() && ZQUnicode::isWhite(line[pos])) ++pos;
  if (pos == line.size() || (line[pos] != u'0' && line[pos] != u'+' && line[pos] != u'-')) return false;
  ZQOptText error;
  const std::optional<ZQGedcomNode::Parts> parts = ZQGedcomNode::parse(line, error);
  return parts && parts->level == 0;
}

// The start of the first line at or after `from` that starts a record, or
// the text's length.
size_t nextRecordStart(ZQTextView text, size_t from) {
  size_t pos = from;
  // Back to the start of the line that `from` falls in.
  while (pos > 0 && !ZQUnicode::isLineEnd(text[pos - 1])) --pos;
  while (pos < text.size()) {
    const size_t stop = ZQUnicode::findLineEnd(text, pos);
    if (pos >= from && startsRecord(text.substr(pos, stop - pos))) return pos;
    pos = stop + 1;
  }
  return text.size();
}


}  // namespace

std::optional<ZQGedcomRecordList> ZQGedcomRecord::gedcomRecordsFromStrings(const std::vector<ZQTextView>* lines,
                                                                           int32_t maxCount, ZQGedcomErrors* errors,
                                                                           int64_t* numNodes) {
  if (!lines || lines->empty()) return std::nullopt;
  ZQGedcomRecordList records = groupLines(ListLines(*lines), 0, maxCount, errors, numNodes, lines->size());
  // This form serves small texts whose trees are read at once (the file's
  // header): they are built here, with the records.
  for (const std::unique_ptr<ZQGedcomRecord>& record : records) record->root();
  return records;
}

ZQGedcomRecordList ZQGedcomRecord::gedcomRecordsFromText(ZQTextView text, ZQGedcomErrors* errors, int64_t* numNodes,
                                                         std::shared_ptr<const void> textOwner, bool gedcom7,
                                                         bool releaseText) {
  // Cut into ranges that each start with a record, grouped side by side.
  const std::vector<size_t> starts = ZQParallel::rangeStarts(
      text.size(), kMinimumRangeLength, [text](size_t position) { return nextRecordStart(text, position); },
      kRangesPerThread);

  struct Range {
    ZQGedcomRecordList records;
    ZQGedcomErrors errors;  // its log lines join by themselves (ZQParallel)
    int64_t numNodes = 0;
  };
  // Line numbers run on from range to range, so each first counts its line ends.
  const std::vector<int32_t> lineEnds = ZQParallel::mapBetween(
      starts, [text](size_t, size_t begin, size_t end) {
        return static_cast<int32_t>(ZQUnicode::countLineEnds(text.substr(begin, end - begin)));
      });
  const std::vector<int32_t> firstLine = ZQParallel::firstLines(lineEnds, int32_t{0}, [](int32_t ends) { return ends; });
  std::vector<Range> results = ZQParallel::mapBetween(starts, [&](size_t range, size_t begin, size_t end) {
    Range result;
    result.records = groupLines(TextLines(text, begin, end), firstLine[range], 0, errors ? &result.errors : nullptr,
                                &result.numNodes, static_cast<size_t>(lineEnds[range]) + 1, textOwner, text, gedcom7,
                                releaseText && textOwner ? text.substr(begin, end - begin) : ZQTextView());
    return result;
  });

  // The ranges' records are moved into place side by side, each range's
  // list freed by the thread that moved it: a large file has a million.
  std::vector<size_t> firstRecord(results.size() + 1, 0);
  for (size_t range = 0; range < results.size(); ++range)
    firstRecord[range + 1] = firstRecord[range] + results[range].records.size();
  ZQGedcomRecordList records(firstRecord.back());
  ZQParallel::run(results.size(), [&](size_t range) {
    ZQGedcomRecordList& grouped = results[range].records;
    std::move(grouped.begin(), grouped.end(), records.begin() + static_cast<std::ptrdiff_t>(firstRecord[range]));
    grouped = ZQGedcomRecordList();
  });
  for (Range& result : results) {
    if (errors) errors->takeOver(result.errors);
    if (numNodes) *numNodes += result.numNodes;
  }
  return records;
}
