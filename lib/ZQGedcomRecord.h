#pragma once
// One record of a GEDCOM text: the tree of lines under one level-0 line, the
// record's key and an attribute map that the viewer fills. Persons, families
// and sources have classes of their own (ZQGedcomIndiRecord and so on); every
// other record is a plain ZQGedcomRecord.
//
// A record's tree is made of ZQGedcomNode lines only: the grouping below is
// what builds records, and whoever builds one by hand keeps to that.
//
// A loaded record keeps its lines in its load's line table and builds its
// tree the first time root() is asked for, on any thread. Everything that
// needs only the lines' parts (the checks, the summaries, the indexes)
// reads lines() instead and builds nothing. A record made from a tree by
// hand has both from the start, its lines copied from the tree.
//
// A large file has a million records, so a record keeps little of its own:
// its key is a place in its table's list of keys (see key()), and its tree
// and the rarely used parts live apart, made when needed.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ZQAttributes.h"
#include "ZQGedcomLineTable.h"
#include "ZQGedcomNode.h"
#include "platform/ZQText.h"

class ZQGedcomErrors;
class ZQGedcomRecord;

// Lists of lines that refer into a record's own tree (never owning).
using ZQGedcomNodes = std::vector<ZQGedcomNode*>;
using ZQGedcomRecordList = std::vector<std::unique_ptr<ZQGedcomRecord>>;

class ZQGedcomRecord {
 public:
  using Line = ZQGedcomLineTable::Line;

  // The root must be present; use initWithRoot where it may be absent.
  ZQGedcomRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);
  // A loaded record: the `count` lines of `lines` from `first`, the first a
  // level-0 line.
  ZQGedcomRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                 ZQGedcomErrors* errors);
  virtual ~ZQGedcomRecord();
  ZQGedcomRecord(const ZQGedcomRecord&) = delete;
  ZQGedcomRecord& operator=(const ZQGedcomRecord&) = delete;

  // A plain record, or none for an absent root.
  static std::unique_ptr<ZQGedcomRecord> initWithRoot(ZQGedcomNodeRef root, ZQGedcomErrors* errors);

  const ZQGedcomNodeRef& root() const { return tree().root; }
  // The record's lines and lists are then those of the new tree; its key
  // stays (setKey), where it was.
  void setRoot(ZQGedcomNodeRef root);
  // A view of the record's key, good as long as the record (a key that
  // setKey gave, until the next setKey); whoever keeps it longer copies it
  // (ownedText).
  ZQOptTextView key() const {
    if (!extras_) return keyIn(table_.get());
    if (extras_->ownsKey) return extras_->key;
    return keyIn(extras_->keyTable ? extras_->keyTable.get() : table_.get());
  }
  void setKey(ZQOptText key);
  const ZQText& tag() const { return tag_ ? *tag_ : kNoTag; }

  int32_t lineNumber() const { return count_ == 0 ? 0 : table_->lineNumberAt(first_); }
  int32_t numNodes() const { return static_cast<int32_t>(count_); }

  // The record's lines in file order, its own line first; no tree is built.
  std::span<const Line> lines() const { return table_ ? table_->lines(first_, count_) : std::span<const Line>(); }
  // The table that holds lines() and where they start in it.
  const ZQGedcomLineTable* lineTable() const { return table_.get(); }
  uint32_t firstLine() const { return first_; }
  // The tree if root() has built it (or it was given), else null: builds nothing.
  ZQGedcomNode* builtRoot() const {
    const Tree* tree = tree_.load(std::memory_order_acquire);
    return tree ? tree->root.get() : nullptr;
  }
  // The tag of one of lines().
  const ZQText& tagOf(const Line& line) const { return table_->tagOf(line); }
  // The value and the line number of one of lines().
  ZQOptTextView valueOf(const Line& line) const { return table_->valueOf(line); }
  int32_t lineNumberOf(const Line& line) const { return table_->lineNumberOf(line); }
  // The key on the record's own line, root()->key() without building the tree.
  ZQOptTextView rootKey() const { return count_ == 0 ? std::nullopt : table_->keyOf(lines().front()); }
  // The first child with this tag of `parent`, one of lines() (null: the
  // record's own line), or null; childWithName without a tree.
  const Line* firstChild(ZQTextView tag, const Line* parent = nullptr) const;
  // The value of the record's first level-1 line with this tag; absent without one.
  ZQOptTextView firstChildValue(ZQTextView tag) const {
    const Line* line = firstChild(tag);
    return line ? valueOf(*line) : std::nullopt;
  }
  // Calls visit(line) for each of the record's level-1 lines with this tag, in file order.
  template <typename Visit>
  void forEachChild(ZQTextView tag, Visit visit) const {
    for (const Line& line : lines())
      if (line.level == 1 && tagOf(line) == tag) visit(line);
  }

  // The record as GEDCOM text, one unindented line per node, each ended by "\n".
  ZQText description() const;
  // With a present indent every line starts with it and each level adds two spaces.
  ZQText description(const ZQOptText& indent) const;

  // The two tree searches are kept from the original interface: the library
  // itself reads the lines (see ZQGedcomLineTable).
  // Every line of the tree with the tag, root included, in file order (pre-order).
  ZQGedcomNodes getNodesWithTag(ZQTextView tag) const;
  // Appends every line of the tree whose value is a cross-reference, in file order.
  void getNodesWithXrefValues(ZQGedcomNodes& list) const;

  // Absent or empty keys store nothing and find nothing. A person keeps the
  // person table's values apart (ZQIndiTableCells).
  virtual void setAttribute(ZQAttributeValue value, const ZQOptText& key);
  virtual const ZQAttributeValue* attributeForKey(const ZQOptText& key) const;
  const ZQAttributeMap* attributes() const {
    return extras_ && extras_->attributes ? &*extras_->attributes : nullptr;
  }

  // Parses the lines (texts without their line ends, in order), places each
  // line under its parent by level and makes one record per level-0 line, of
  // the kind its tag asks for. Bad lines are logged, reported and left out.
  // maxCount 0 (or negative) reads everything; otherwise reading stops at the
  // level-0 line after the maxCount-th record. Absent or empty lines give no
  // list. With numNodes, adds the number of lines in the records made.
  static std::optional<ZQGedcomRecordList> gedcomRecordsFromStrings(const std::vector<ZQTextView>* lines,
                                                                    int32_t maxCount, ZQGedcomErrors* errors,
                                                                    int64_t* numNodes = nullptr);
  static std::optional<ZQGedcomRecordList> gedcomRecordsFromStrings(const std::vector<ZQTextView>* lines,
                                                                    ZQGedcomErrors* errors) {
    return gedcomRecordsFromStrings(lines, 0, errors);
  }

  // The same for a whole text, cut into lines as ZQUnicode::splitLines cuts
  // it; a large text is grouped in ranges side by side, with the same result.
  // With an owner that keeps the text alive, the lines refer into the text
  // instead of copying their key and value. `gedcom7` reads the values as
  // GEDCOM 7.0 does (see ZQGedcomLineTable::add). `releaseText`: the
  // owner gives the text up, so each range packs what its lines hold to the
  // start of its stretch and gives the rest of its pages back to the system
  // as its records are made; the text is of no other use afterwards.
  static ZQGedcomRecordList gedcomRecordsFromText(ZQTextView text, ZQGedcomErrors* errors,
                                                  int64_t* numNodes = nullptr,
                                                  std::shared_ptr<const void> textOwner = nullptr,
                                                  bool gedcom7 = false, bool releaseText = false);

  // The record of the right kind for a finished tree: INDI, FAM, SOUR or plain.
  static std::unique_ptr<ZQGedcomRecord> makeRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);
  // The same for loaded lines.
  static std::unique_ptr<ZQGedcomRecord> makeRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first,
                                                    uint32_t count, ZQGedcomErrors* errors);

 protected:
  // The record's tree, and what the kind of record lists of its lines (a
  // person its names, a family its members), made together.
  struct Tree {
    virtual ~Tree() = default;
    // Lists what the kind keeps of root's lines, afresh for a new root.
    virtual void collectLines() {}
    ZQGedcomNodeRef root;
  };
  // A record made from a tree, with an empty tree of its kind.
  ZQGedcomRecord(ZQGedcomNodeRef root, std::unique_ptr<Tree> tree);
  // An empty tree of the record's kind, for a tree built from the lines.
  virtual std::unique_ptr<Tree> newTree() const { return std::make_unique<Tree>(); }
  // The tree, built on the first call, on any thread, once.
  const Tree& tree() const {
    const Tree* made = tree_.load(std::memory_order_acquire);
    return made ? *made : buildTree();
  }
  // The first of a list of lines, or null.
  static ZQGedcomNode* firstOf(const ZQGedcomNodes& lines) { return lines.empty() ? nullptr : lines.front(); }

 private:
  static inline const ZQText kNoTag;

  // What few records have, kept apart so that the others stay small.
  struct Extras {
    // Attributes besides the person table's (setAttribute).
    std::optional<ZQAttributeMap> attributes;
    // A key parted from the record's lines. After setRoot it stays in the
    // table it was in, kept here (a record set views its records' keys);
    // after setKey the record owns it (ownsKey).
    std::shared_ptr<const ZQGedcomLineTable> keyTable;
    bool ownsKey = false;
    ZQOptText key;
  };

  ZQOptTextView keyIn(const ZQGedcomLineTable* table) const {
    return keyNumber_ == ZQGedcomLineTable::kNoKey ? std::nullopt : ZQOptTextView(table->keyNumbered(keyNumber_));
  }
  Extras& extras();
  // The lines of `root`, copied into a table of the record's own.
  void takeLinesOf(const ZQGedcomNodeRef& root);
  const Tree& buildTree() const;

  std::shared_ptr<const ZQGedcomLineTable> table_;  // null only for a record without a root
  const ZQText* tag_ = nullptr;  // the checks ask for it of every record a link names
  mutable std::atomic<Tree*> tree_{nullptr};  // owned; null until built or given
  std::unique_ptr<Extras> extras_;
  uint32_t first_ = 0;
  uint32_t count_ = 0;
  uint32_t keyNumber_ = ZQGedcomLineTable::kNoKey;  // the key's place in the keys of table_ (or keyTable)
};

// The lines of a record tree are GEDCOM lines (see above).
inline ZQGedcomNode* gedcomNode(const ZQNodeRef& node) { return static_cast<ZQGedcomNode*>(node.get()); }

// The two tree searches, from any node down (nothing for an absent node);
// kept from the original interface.
void getNodesWithName(ZQGedcomNodes& list, ZQTextView tag, ZQGedcomNode* node);
void getNodesWithXrefValues(ZQGedcomNodes& list, ZQGedcomNode* node);
