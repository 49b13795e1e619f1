#pragma once
// A person record (INDI): its NAME, FAMC and FAMS lines and its first SEX
// line, all level-1 lines of its tree, collected once the tree is there;
// the key of its first name, made at construction; and the parse of that
// name, made the first time it is asked for and kept. The derived values
// shown in the person table live in files of their own.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "ZQGedcomName.h"
#include "ZQGedcomRecord.h"
#include "ZQIndiTableCells.h"

class ZQGedcomIndiRecord : public ZQGedcomRecord {
 public:
  ZQGedcomIndiRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);
  ZQGedcomIndiRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                     ZQGedcomErrors* errors);
  ~ZQGedcomIndiRecord() override;

  // The parse of the first NAME value; absent without a NAME line. Made on
  // the first call, on any thread, and kept.
  const ZQGedcomName* gedcomName() const {
    if (nameKeyState() == kNoName) return nullptr;
    const ZQGedcomName* made = gedcomName_.load(std::memory_order_acquire);
    return made ? made : makeName();
  }
  // gedcomName()->key(); only with a NAME line. Parses nothing, and keeps
  // no parse, for a name in ASCII.
  ZQText nameKey() const;
  // A name key of five characters that each fit a byte, packed in a word
  // (never 0); 0 for any other key. Equal keys pack alike, so an index of
  // a million names can hash and compare words instead of texts.
  static uint64_t packedKey(ZQTextView key);
  // packedKey(nameKey()), or 0 without a NAME line.
  uint64_t packedNameKey() const { return nameKeyState() == kShortKey ? nameKey_ : 0; }
  // The text of a key packedKey made.
  static ZQText unpackedKey(uint64_t packed);
  // These build the tree (see ZQGedcomRecord).
  const ZQGedcomNodes& nameArray() const { return treeLines().names; }
  const ZQGedcomNodes& famcArray() const { return treeLines().famcs; }
  const ZQGedcomNodes& famsArray() const { return treeLines().famss; }
  ZQGedcomNode* sex() const { return treeLines().sex; }

  // The first line of each list, or absent.
  ZQGedcomNode* name() const { return firstOf(nameArray()); }
  ZQGedcomNode* famc() const { return firstOf(famcArray()); }
  ZQGedcomNode* fams() const { return firstOf(famsArray()); }

  // Summaries for the person table (ZQGedcomIndiRecordSummaries.cpp). Years
  // fall back from BIRT to BAPT, CHR, BAPM and from DEAT to BURI; places are
  // the last part of the event's PLAC, the region before a trailing Canada
  // or United States.
  ZQOptText birthYear() const;
  ZQOptText deathYear() const;
  ZQOptText birthPlace() const;
  ZQOptText deathPlace() const;
  // The name's display form; absent without a NAME line. Keeps no parse:
  // the table shows every person's name once.
  ZQOptText nameSurnameFirst(bool surnameFirst, bool surnameUpper, int32_t maxLength) const;
  // compareIndisByName of this person and the other.
  int compareByName(const ZQGedcomIndiRecord& other) const;
  // The decimal number inside the key (@I12@ gives 12), the name order's
  // last tie-break; 0 without one.
  int32_t keyNumber() const;

  // The person table's values, which are also the attributes of their keys;
  // null until one is set. setTableCells replaces them all at once; the
  // table's rows are each a share of its pool (ZQIndiTableCellsPool).
  const ZQIndiTableCells* tableCells() const { return tableCells_.get(); }
  ZQIndiTableCells* tableCells() { return tableCells_.get(); }
  void setTableCells(ZQIndiTableCells::Owner cells) { tableCells_ = std::move(cells); }
  void setAttribute(ZQAttributeValue value, const ZQOptText& key) override;
  const ZQAttributeValue* attributeForKey(const ZQOptText& key) const override;

 private:
  struct TreeLines : Tree {
    void collectLines() override;
    ZQGedcomNodes names;
    ZQGedcomNodes famcs;
    ZQGedcomNodes famss;
    ZQGedcomNode* sex = nullptr;
  };
  std::unique_ptr<Tree> newTree() const override { return std::make_unique<TreeLines>(); }
  const TreeLines& treeLines() const { return static_cast<const TreeLines&>(tree()); }
  void keepNameKey();
  const ZQGedcomName* makeName() const;

  // The name key's five characters when each fits a byte (it always does
  // for a name in ASCII), one to a byte from the lowest; the top byte says
  // what the rest holds. A large file has a name for every person: the
  // key is read at every load, the parse only by whoever shows or sorts
  // names, so the person keeps eight bytes and no parse for it.
  enum : uint8_t { kNoName = 0, kShortKey = 1, kKeyWhenAsked = 2 };
  uint8_t nameKeyState() const { return static_cast<uint8_t>(nameKey_ >> 56); }
  uint64_t nameKey_ = 0;
  mutable std::atomic<const ZQGedcomName*> gedcomName_{nullptr};
  ZQIndiTableCells::Owner tableCells_;
};

// Orderings in the form sort routines take (the context is ignored):
// negative, zero or positive. By surname, given names, their number and the
// key number, case ignored in the user's locale; by birth year, persons
// without one last, then by name. ZQIndiSorter sorts large lists in the
// same orders.
int compareIndisByName(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, void* context);
int compareIndisByBirthYear(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, void* context);
