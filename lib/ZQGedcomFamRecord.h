#pragma once
// A family record (FAM): its HUSB, WIFE and CHIL lines, level 1 only, in
// file order, collected once the tree is there (see ZQGedcomRecord).

#include "ZQGedcomRecord.h"

class ZQGedcomFamRecord : public ZQGedcomRecord {
 public:
  ZQGedcomFamRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);
  ZQGedcomFamRecord(std::shared_ptr<const ZQGedcomLineTable> lines, uint32_t first, uint32_t count,
                    ZQGedcomErrors* errors);
  ~ZQGedcomFamRecord() override;

  // These build the tree.
  const ZQGedcomNodes& husbArray() const { return treeLines().husbs; }
  const ZQGedcomNodes& wifeArray() const { return treeLines().wives; }
  const ZQGedcomNodes& chilArray() const { return treeLines().chils; }

  // The first line of each list, or absent.
  ZQGedcomNode* husb() const { return firstOf(husbArray()); }
  ZQGedcomNode* wife() const { return firstOf(wifeArray()); }
  ZQGedcomNode* chil() const { return firstOf(chilArray()); }

 private:
  struct TreeLines : Tree {
    void collectLines() override;
    ZQGedcomNodes husbs;
    ZQGedcomNodes wives;
    ZQGedcomNodes chils;
  };
  std::unique_ptr<Tree> newTree() const override { return std::make_unique<TreeLines>(); }
  const TreeLines& treeLines() const { return static_cast<const TreeLines&>(tree()); }
};
