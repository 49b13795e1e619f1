#pragma once
// The rule file and the matching of records against it.
//
// A rule file is a grammar of tags: "indi_record : INDI [ NAME [ GIVN SURN ]
// SEX event ] ; event : ( BIRT DEAT ) [ DATE PLAC ] ;". Loading parses it
// into a tree of plain nodes (root "rules", one child per rule, items below
// with the attribute "type" = "tag", "rule" or "tagset") and two maps: every
// rule by name, and the first item of every rule whose name contains
// "record" by that item's tag.
//
// Matching marks each line of a record with the attribute "validcode":
// "good", "badchild" (good, but something below is not) or "bad". A loaded
// record is matched on its lines, without building its tree: the codes go
// to its line table's marks (ZQLineMarks), and a tree of it, built before
// or after, carries them as attributes.
//
// Loading also compiles the tree into flat tables (tags as numbers, rule
// references as indexes), so matching a line costs one tag lookup and a few
// integer comparisons; the tree and the maps stay as they were read.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZQNode.h"
#include "platform/ZQText.h"

class ZQGedcomRecord;
class ZQGedcomRecordSet;

class ZQGedcomSpecification {
  class LineWork;

 public:
  using ZQRuleMap = std::unordered_map<ZQText, const ZQNode*>;

  // The validator for the rule file at `path`; null when the path is absent,
  // the file cannot be read, is not ASCII text, does not parse, or has a rule
  // that can lead back to itself without passing a tag (one log line).
  static std::unique_ptr<ZQGedcomSpecification> initFromFile(const ZQOptText& path);
  // The same for rule-file text already in memory.
  static std::unique_ptr<ZQGedcomSpecification> initFromSpecification(ZQText specification);

  // The tokenizer and the parser over `specification`, public for tests.
  explicit ZQGedcomSpecification(ZQText specification);
  // The next UTF-16 code unit, or -1 at the end (the cursor stays there).
  int32_t getChar();
  void ungetChar();
  // The next token's code (':' ';' '(' ')' '[' ']', 'a' for a lower-case
  // identifier, 'A' for an upper-case one, -1 for the end or a lexical
  // error); `text` receives the identifier, or absent for other tokens.
  int32_t getToken(ZQOptText& text);
  // The rule tree from the start of `specification`; null on a syntax error.
  ZQNodeRef parseSpecification();

  const ZQNode* rules() const { return rules_.get(); }
  const ZQRuleMap& ruleMap() const { return ruleMap_; }
  const ZQRuleMap& recordMap() const { return recordMap_; }

  // Marks every line of the record. A record without a record rule, and
  // every line that no item accepted, ends "bad".
  void validateRecord(ZQNode* root);
  // The same on the record's lines; its tree, if built, gets the codes too.
  void validateRecord(const ZQGedcomRecord* record);
  // Every person record of the set: the Validate command. Large sets are
  // validated in ranges of persons side by side; the marks are the same.
  void validateIndiRecords(const ZQGedcomRecordSet* recordSet);
  // Every record of the set, persons, families, the header and the rest.
  void validateRecords(const ZQGedcomRecordSet* recordSet);
  // validateRecord(record) for one record after another on one thread,
  // keeping its room from record to record (each thread its own).
  class RecordMatcher {
   public:
    explicit RecordMatcher(ZQGedcomSpecification& rules);
    ~RecordMatcher();
    RecordMatcher(const RecordMatcher&) = delete;
    RecordMatcher& operator=(const RecordMatcher&) = delete;
    void validateRecord(const ZQGedcomRecord& record);

   private:
    ZQGedcomSpecification& rules_;
    std::unique_ptr<LineWork> work_;
  };
  // Removes the codes from every line of the record, so that a run with
  // other rules starts afresh (a run only ever adds or raises codes).
  static void clearCodes(ZQNode* root);
  // The same for a record's lines and its tree, if built.
  static void clearCodes(const ZQGedcomRecord* record);
  // Every line directly below `node` is accepted by the items of `rule` (a
  // rule or item node of this validator). Marks `node` "good" first.
  bool validateList(ZQNode* node, const ZQNode* rule);
  // One of the items of `rule` accepts `node` with everything below it.
  bool validateNode(ZQNode* node, const ZQNode* rule);
  // The line's "validcode", or null for a line not marked (or no line).
  static const ZQText* codeOf(const ZQNode* line);
  // The same for one of a record's lines(), read from its line table.
  static const ZQText* codeOf(const ZQGedcomRecord& record, uint32_t line);
  // Gives "bad" to every line of the subtree that has no code yet.
  static void setBads(ZQNode* node);
  // Turns every "good" line with a line below it that is not "good" into
  // "badchild".
  static void setBadChildren(ZQNode* node);

  // The rules as the reasons for a line's code read them. A place is the
  // set of items that the lines directly below one line are tried against;
  // an item is one tag or tag-set item of the rules. -1 stands for none.
  // The item of a record rule's record tag.
  int32_t recordItem(const ZQText& tag) const;
  // The first item of the place (rule references followed in order) whose
  // tag is `tag`.
  int32_t acceptingItem(int32_t place, const ZQText& tag) const;
  // The same for the tag's number (tagNumberOf).
  int32_t acceptingItemOfTag(int32_t place, int32_t number) const;
  // The number the rules give a tag, -1 for a tag no item names.
  int32_t tagNumberOf(const ZQText& tag) const { return tagNumber(tag); }
  int32_t numItems() const { return static_cast<int32_t>(items_.size()); }
  // The place of the lines below a line that `item` accepted.
  int32_t placeBelow(int32_t item) const;
  // Whether any item of the rules names the tag.
  bool knowsTag(const ZQText& tag) const { return tagNumber(tag) >= 0; }
  // "rule TAG.TAG": the rule an item stands in and the tags of the items
  // from the rule's top down to it; empty for a rule reference.
  const ZQText& itemAddress(int32_t item) const;

 private:
  // The two shapes a record is matched in (see match).
  struct TreeShape;
  struct LineShape;

  enum class ItemKind : uint8_t { None, Tag, TagSet, Rule };
  struct Item {
    ItemKind kind = ItemKind::None;
    int32_t tag = -1;             // Tag: the tag's number
    int32_t tagsBegin = 0;        // TagSet: its tags in tagSetTags_
    int32_t tagsEnd = 0;
    int32_t ownList = -1;         // Tag, TagSet: the list of its bracketed items
    int32_t referencedList = -1;  // Rule: the referenced rule's list, -1 when none
  };
  // The items of one rule or item node: a range of items_.
  struct List {
    int32_t begin = 0;
    int32_t end = 0;
    const ZQNode* node = nullptr;
  };

  void buildMaps();
  void compile();
  bool rejectSelfReference() const;
  int32_t tagNumber(const ZQText& tag) const;
  int32_t listOf(const ZQNode* node) const;
  template <typename Shape>
  bool match(Shape& shape, typename Shape::Line start, int32_t list, bool wholeList);
  void validateLines(const ZQGedcomRecord& record, LineWork& work);
  bool acceptsTag(const Item& item, int32_t tag) const;
  void computeAddresses();
  void computePlaces();
  void computeCandidates();
  // The candidates of a line with `tag` in `list`: [first, second) of
  // candidates_, or of items_ when there is no table.
  std::pair<int32_t, int32_t> candidatesFor(int32_t list, int32_t tag) const;
  int32_t firstAcceptingItem(int32_t place, int32_t tag) const;

  ZQRuleMap ruleMap_;
  ZQRuleMap recordMap_;
  ZQText specification_;
  int32_t dex_ = 0;
  ZQNodeRef rules_;

  std::unordered_map<ZQText, int32_t> tagNumbers_;
  std::vector<int32_t> tagSetTags_;
  std::vector<Item> items_;
  std::vector<List> lists_;
  std::unordered_map<const ZQNode*, int32_t> listOfNode_;
  std::vector<ZQText> addresses_;  // beside items_
  // Each place's tags with the first item that accepts each, by tag number:
  // placeTags_[placeBegin_[place] .. placeBegin_[place + 1]).
  std::vector<std::pair<int32_t, int32_t>> placeTags_;
  std::vector<int32_t> placeBegin_;
  // Each list's (tag, item) pairs that matching tries, by tag:
  // candidates_[candidateBegin_[list] .. candidateBegin_[list + 1]); both
  // empty when the table would be too large (see computeCandidates).
  std::vector<std::pair<int32_t, int32_t>> candidates_;
  std::vector<int32_t> candidateBegin_;
};
