#pragma once
// The lines of a record set that the consistency checks follow, each with
// the record its value names found once, when the set is loaded: every line
// whose value is a cross-reference, and every level-1 FAMC, FAMS, HUSB,
// WIFE and CHIL line whatever its value. The checks then compare key
// numbers (ZQGedcomKeyTable) where they would hash and compare key texts
// again and again, and read a record's links together, apart from its
// other lines.
//
// Built side by side in ranges of records, then only read.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "ZQGedcomKeyTable.h"
#include "ZQGedcomRecord.h"
#include "ZQGedcomRecordLinkIndex.h"

class ZQGedcomLinkTable {
 public:
  enum class Tag : uint8_t { Other, Famc, Fams, Husb, Wife, Chil, Sour };
  struct Link {
    uint32_t line;        // the line's place in the record's lines()
    int32_t lineNumber;
    uint32_t target;      // the key number of the value, or kNone when no record has it as key
    Tag tag;
    bool atLevel1;
    bool links;           // Line::links(): a line the reference check reads
  };
  // The level-1 lines that role counts count: a family's HUSB, WIFE and
  // CHIL lines, or a person's FAMC and FAMS lines, in the order of the counts.
  enum class Roles { OfFamily, OfPerson };
  using Match = ZQGedcomRecordLinkIndex::Match;

  // Where a record's lines lie, read once from the record: the table is
  // built from these, sequential in memory, and never reads the record
  // objects, which lie scattered where the loading threads made them.
  struct RecordLines {
    const ZQGedcomLineTable* table;  // may be null when count is 0
    uint32_t first;
    uint32_t count;
  };
  static_assert(sizeof(RecordLines) == 16);

  ZQGedcomLinkTable() = default;
  // The records' lines in file order (numbered from 0). `gedcom7`: the
  // lines were read as GEDCOM 7.0 reads them, where @VOID@ is no link; a
  // record may still have it as its key.
  ZQGedcomLinkTable(std::span<const RecordLines> records, const ZQGedcomKeyTable& keys, bool gedcom7);

  // The links of record `record` (its number), in file order.
  std::span<const Link> linksOf(uint32_t record) const {
    return {links_.get() + spans_[record].first, spans_[record].count};
  }
  // Bring a record's entry in the table, and then its links, towards the
  // cache: a check about to follow links to other records asks for theirs
  // a few records ahead.
  void prefetchSpan(uint32_t record) const { __builtin_prefetch(&spans_[record]); }
  void prefetchLinks(uint32_t record) const { __builtin_prefetch(links_.get() + spans_[record].first); }
  // How the record's role lines name the key of key number `keyNumber`:
  // ZQGedcomRecordLinkIndex::match without a text compared.
  Match match(uint32_t record, uint32_t keyNumber, Roles roles) const;

  // sexValueOf the value of the record's first level-1 SEX line (0 without
  // one), read with the links: the checks would wait on memory for it.
  int32_t sexOf(uint32_t record) const { return sexes_[record]; }

  static Tag tagOf(ZQTextView tag);

 private:
  struct Span {
    uint32_t first;
    uint32_t count;
  };
  std::unique_ptr<Link[]> links_;
  std::unique_ptr<Span[]> spans_;  // per record
  std::unique_ptr<int8_t[]> sexes_;  // per record, see sexOf
  // The links of records with many, by target, each target's in file
  // order: a family of 100,000 children is not scanned once per child.
  std::unordered_map<uint32_t, std::vector<Link>> byTarget_;
};
