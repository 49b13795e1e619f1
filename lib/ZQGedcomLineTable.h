#pragma once
// The lines of a loaded stretch of text, in file order, each cut into its
// parts. A record keeps its run of lines here and builds its tree of nodes
// only when asked for it: the checks, summaries and indexes read the lines
// themselves, so a load of a million lines makes no nodes at all, and a
// viewer builds the trees of the records it shows.
//
// Filled by one thread, then only read. Trees may be asked for from any
// thread; they are built one at a time, in the table's arena.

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
  // 24 bytes: a large file has millions. Tags are numbered (tagOf), and
  // the few lines with a key have it in a list beside (keyOf).
  struct Line {
    const char16_t* value;  // null: no value
    uint32_t valueSize;
    int32_t lineNumber;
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

    uint32_t tag() const { return tagAndFlags >> 2; }
    bool hasKey() const { return (tagAndFlags & kHasKey) != 0; }
    // isCrossReference(valueText()), known without reading the text.
    bool links() const { return (tagAndFlags & kLinks) != 0; }

    ZQOptTextView valueText() const {
      return value ? ZQOptTextView(ZQTextView(value, valueSize)) : std::nullopt;
    }
  };

  // With an owner that keeps `text` alive, lines that lie in it refer into
  // it; other texts are copied.
  explicit ZQGedcomLineTable(std::shared_ptr<const void> textOwner = nullptr, ZQTextView text = {});
  ~ZQGedcomLineTable();
  ZQGedcomLineTable(const ZQGedcomLineTable&) = delete;
  ZQGedcomLineTable& operator=(const ZQGedcomLineTable&) = delete;

  // The lines of a tree made by hand, its texts copied, each at its depth.
  static std::shared_ptr<ZQGedcomLineTable> fromTree(const ZQGedcomNode& root);

  void reserve(size_t count) { lines_.reserve(count); }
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

  std::vector<Line> lines_;
  std::vector<Key> keys_;
  // Keeps the texts and the tags, and the nodes of the trees built.
  ZQNodeArena::Owner arena_;
  mutable std::mutex building_;  // the arena is filled by one thread at a time
  mutable bool treeBuilt_ = false;  // under building_
  mutable ZQLineMarks marks_;
};
