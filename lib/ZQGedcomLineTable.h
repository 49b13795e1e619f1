#pragma once
// The lines of a loaded stretch of text, in file order, each cut into its
// parts. A record keeps its run of lines here and builds its tree of nodes
// only when asked for it: the checks, summaries and indexes read the lines
// themselves, so a load of a million lines makes no nodes at all, and a
// viewer builds the trees of the records it shows.
//
// Filled by one thread, then only read. Trees may be asked for from any
// thread; they are built one at a time, in the table's arena.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "ZQGedcomNode.h"
#include "ZQLineMarks.h"
#include "ZQNodeArena.h"
#include "platform/ZQText.h"

class ZQGedcomLineTable {
 public:
  // 16 bytes: a large file has millions. Tags are numbered (tagOf), and
  // the few lines with a key have it in a list beside (keyOf). A line's
  // value and number are read through its table (valueOf, lineNumberOf).
  struct Line {
    // Where the value is, and its length: below kCopied a place in the
    // loaded text from the table's base; kCopied plus the length, a place
    // among the table's copies; kValueBeside, the value's place in a list
    // beside; kNoValue, none. See valueOf.
    uint32_t valueOffset;
    uint32_t valueSize;
    // The line's depth in its record, the record's own line at 0; for a
    // loaded line that is its level.
    int32_t level;
    // The tag's number times four, plus kHasKey and kLinks. Not bit fields:
    // storing one reads its word first, and a first read of a fresh page
    // maps the zero page, which the store then replaces at the cost of a
    // flush on every core the process runs on.
    uint32_t tagAndFlags;
    static constexpr uint32_t kHasKey = 1;
    static constexpr uint32_t kLinks = 2;  // the value is a cross-reference
    static constexpr uint32_t kCopied = uint32_t{1} << 31;
    static constexpr uint32_t kValueBeside = UINT32_MAX - 1;
    static constexpr uint32_t kNoValue = UINT32_MAX;

    uint32_t tag() const { return tagAndFlags >> 2; }
    bool hasKey() const { return (tagAndFlags & kHasKey) != 0; }
    // isCrossReference(value), known without reading the text.
    bool links() const { return (tagAndFlags & kLinks) != 0; }
    bool hasValue() const { return valueSize != kNoValue; }
  };
  static_assert(sizeof(Line) == 16);

  // With an owner that keeps `text` alive, lines that lie in it refer into
  // it; other texts are copied.
  explicit ZQGedcomLineTable(std::shared_ptr<const void> textOwner = nullptr, ZQTextView text = {});
  ~ZQGedcomLineTable();
  ZQGedcomLineTable(const ZQGedcomLineTable&) = delete;
  ZQGedcomLineTable& operator=(const ZQGedcomLineTable&) = delete;

  // The lines of a tree made by hand, its texts copied, each at its depth.
  static std::shared_ptr<ZQGedcomLineTable> fromTree(const ZQGedcomNode& root);

  void reserve(size_t count) { lines_.reserve(count); }
  // The table holds fewer lines than this; add() throws std::bad_alloc
  // rather than go past it.
  static constexpr uint32_t kMaxLines = UINT32_MAX;
  // `gedcom7`: the line is read as GEDCOM 7.0 reads it, where @VOID@ is the
  // null pointer (no link) and a value's leading "@@" stands for one "@".
  void add(const ZQGedcomNode::Parts& parts, int32_t lineNumber, bool gedcom7 = false);
  uint32_t size() const { return static_cast<uint32_t>(lines_.size()); }
  std::span<const Line> lines(uint32_t first, uint32_t count) const { return {lines_.data() + first, count}; }
  // The tag and the key of one of the table's lines.
  const ZQText& tagOf(const Line& line) const { return arena_->name(line.tag()); }
  ZQOptTextView keyOf(const Line& line) const;
  // A line's key as its place in the table's list of keys (kNoKey for a
  // line without one), and the key at such a place: whoever keeps the place
  // instead of a view finds the key wherever the table keeps its texts.
  static constexpr uint32_t kNoKey = UINT32_MAX;
  uint32_t keyNumberOf(const Line& line) const;
  ZQTextView keyNumbered(uint32_t number) const { return ZQTextView(keys_[number].data, keys_[number].size); }

  // The value of one of the table's lines; absent for a line without one.
  ZQOptTextView valueOf(const Line& line) const {
    if (line.valueSize < Line::kCopied) [[likely]]
      return ZQTextView(base_ + line.valueOffset, line.valueSize);
    if (line.valueSize == Line::kNoValue) return std::nullopt;
    return copiedValueOf(line);
  }
  // The number in the file of one of the table's lines.
  int32_t lineNumberOf(const Line& line) const { return lineNumberAt(positionOf(line)); }
  int32_t lineNumberAt(uint32_t position) const {
    if (jumps_.empty()) [[likely]]
      return static_cast<int32_t>(firstNumber_ + step_ * position);
    return numberAfterJumps(position);
  }

  // Whether a line can give the place of a value `offset` units from its
  // table's base (or among its copies), `size` long; other values are
  // kept in a list beside the lines.
  static bool fitsInLine(uint64_t offset, uint64_t size) { return offset <= UINT32_MAX && size < Line::kCopied - 2; }

  // The tree of the `count` lines from `first` (a level-0 line and the
  // lines under it); its nodes share the table's texts and outlive it.
  ZQGedcomNodeRef buildTree(uint32_t first, uint32_t count) const;

  // Moves the values and keys of the lines that lie in `stretch`, a part of
  // the kept text that nothing else reads any more, to its start, in order,
  // and gives how many units they take there: about half of a file's text is
  // levels, tags and spaces that no line refers to, and the rest of the
  // stretch can then be given back. Only while no tree is built, whose nodes
  // would refer into the text: gives nothing then and moves nothing.
  std::optional<size_t> packInto(ZQTextView stretch);

  // What a Validate found on the lines, indexed like them.
  ZQLineMarks& marks() const { return marks_; }

 private:
  // Where a line's key lies; in the order of the lines.
  struct Key {
    uint32_t line;
    uint32_t size;
    const char16_t* data;
  };
  // The key of the line at `position`, looked up from `from` on.
  ZQOptTextView keyAt(uint32_t position, std::vector<Key>::const_iterator& from) const;

  uint32_t positionOf(const Line& line) const { return static_cast<uint32_t>(&line - lines_.data()); }
  // Where `value` is kept, in `line`.
  void placeValue(ZQTextView value, Line& line);
  // Copies `value` among the table's copies and places it in `line`;
  // false when the places run out.
  bool copy(ZQTextView value, Line& line);
  // Moves on to a block with room for `size` units; false when there is none.
  bool startCopyBlock(size_t size);
  ZQTextView copiedValueOf(const Line& line) const;
  // Notes where a key or value that stays in the kept text lies, for packInto.
  void noteInText(ZQTextView text);
  // A line whose number is not one step on from the number of the line before.
  struct Jump {
    uint32_t line;
    int32_t number;
  };
  int32_t numberAfterJumps(uint32_t position) const;

  std::vector<Line> lines_;
  std::vector<Key> keys_;
  // Values are kept in the text the table was given, counted from base_:
  // the first value that lies in it, so that each range of a large text
  // counts from its own start.
  ZQTextView keptText_;
  const char16_t* base_ = nullptr;
  // From the first to the end of the last key or value in the kept text,
  // and whether each lay after the one before.
  const char16_t* inTextBegin_ = nullptr;
  const char16_t* inTextEnd_ = nullptr;
  bool inTextInOrder_ = true;
  // The other values are copied into blocks in the arena that double in
  // size and never move: block k holds the 1024 * 2^k places from
  // 1024 * (2^k - 1) on, so that a table of a few lines takes a small
  // block and the places of a large one still reach 4 G units. A value
  // never straddles two blocks; the nodes of its trees keep the blocks.
  static constexpr uint32_t kFirstCopyBlockShift = 10;
  static constexpr size_t kCopyBlocks = 22;
  static uint64_t copyBlockStart(size_t block) { return ((uint64_t{1} << block) - 1) << kFirstCopyBlockShift; }
  std::array<char16_t*, kCopyBlocks> copyBlocks_{};
  size_t copyBlock_ = 0;          // the block being filled
  char16_t* copyNext_ = nullptr;  // where its next copy goes
  uint64_t copiesEnd_ = 0;        // the place of that copy
  size_t copyRoomLeft_ = 0;       // the places left in the block
  // Values whose place or length a line cannot hold (a table of more than
  // 2 G units of text); views into the text, or copies in the arena.
  std::vector<ZQTextView> valuesBeside_;
  // The lines' numbers: the first line's, counted on by the step a line,
  // with a jump wherever a line was left out before the next (none in a
  // clean file). The step is 2 where the first two lines are two apart: a
  // text whose lines end in CR LF counts two line ends a line.
  int32_t firstNumber_ = 0;
  int32_t lastNumber_ = 0;
  uint32_t step_ = 1;
  std::vector<Jump> jumps_;
  // Keeps the texts and the tags, and the nodes of the trees built.
  ZQNodeArena::Owner arena_;
  mutable std::mutex building_;  // the arena is filled by one thread at a time
  mutable bool treeBuilt_ = false;  // under building_
  mutable ZQLineMarks marks_;
};
