#pragma once
// One record of a GEDCOM text: the tree of lines under one level-0 line, the
// record's key and an attribute map that the viewer fills. Persons, families
// and sources have classes of their own (ZQGedcomIndiRecord and so on); every
// other record is a plain ZQGedcomRecord.
//
// A record's tree is made of ZQGedcomNode lines only: the grouping below is
// what builds records, and whoever builds one by hand keeps to that.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ZQAttributes.h"
#include "ZQGedcomNode.h"
#include "platform/ZQText.h"

class ZQGedcomErrors;
class ZQGedcomRecord;

// Lists of lines that refer into a record's own tree (never owning).
using ZQGedcomNodes = std::vector<ZQGedcomNode*>;
using ZQGedcomRecordList = std::vector<std::unique_ptr<ZQGedcomRecord>>;

class ZQGedcomRecord {
 public:
  // The root must be present; use initWithRoot where it may be absent.
  ZQGedcomRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);
  virtual ~ZQGedcomRecord();
  ZQGedcomRecord(const ZQGedcomRecord&) = delete;
  ZQGedcomRecord& operator=(const ZQGedcomRecord&) = delete;

  // A plain record, or none for an absent root.
  static std::unique_ptr<ZQGedcomRecord> initWithRoot(ZQGedcomNodeRef root, ZQGedcomErrors* errors);

  const ZQGedcomNodeRef& root() const { return root_; }
  void setRoot(ZQGedcomNodeRef root) { root_ = std::move(root); }
  const ZQOptText& key() const { return key_; }
  void setKey(ZQOptText key) { key_ = std::move(key); }
  const ZQText& tag() const { return root_->tag(); }

  int32_t lineNumber() const { return root_->lineNumber(); }
  int32_t numNodes() const { return root_->treeSize(); }

  // The record as GEDCOM text, one unindented line per node, each ended by "\n".
  ZQText description() const;
  // With a present indent every line starts with it and each level adds two spaces.
  ZQText description(const ZQOptText& indent) const;

  // Every line of the tree, root included, in file order (pre-order).
  ZQGedcomNodes getNodesWithTag(ZQTextView tag) const;
  // Appends every line of the tree whose value is a cross-reference, in file order.
  void getNodesWithXrefValues(ZQGedcomNodes& list) const;

  // Absent or empty keys store nothing and find nothing.
  void setAttribute(ZQAttributeValue value, const ZQOptText& key);
  const ZQAttributeValue* attributeForKey(const ZQOptText& key) const;
  const ZQAttributeMap* attributes() const { return attributes_.get(); }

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
  // instead of copying their key and value.
  static ZQGedcomRecordList gedcomRecordsFromText(ZQTextView text, ZQGedcomErrors* errors,
                                                  int64_t* numNodes = nullptr,
                                                  std::shared_ptr<const void> textOwner = nullptr);

  // The record of the right kind for a finished tree: INDI, FAM, SOUR or plain.
  static std::unique_ptr<ZQGedcomRecord> makeRecord(ZQGedcomNodeRef root, ZQGedcomErrors* errors);

 private:
  ZQGedcomNodeRef root_;
  ZQOptText key_;
  std::unique_ptr<ZQAttributeMap> attributes_;
};

// The lines of a record tree are GEDCOM lines (see above).
inline ZQGedcomNode* gedcomNode(const ZQNodeRef& node) { return static_cast<ZQGedcomNode*>(node.get()); }

// The two tree searches, from any node down (nothing for an absent node).
void getNodesWithName(ZQGedcomNodes& list, ZQTextView tag, ZQGedcomNode* node);
void getNodesWithXrefValues(ZQGedcomNodes& list, ZQGedcomNode* node);
