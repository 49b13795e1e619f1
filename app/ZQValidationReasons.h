#pragma once
// The reason for every line that Validate marked bad, and the findings the
// version's tables add (how often a line may stand, required lines, allowed
// values, dates, the kind of record a pointer names), as problems of the
// problems list. Read after the matching: the codes decide which lines are
// red, the rules and facts say why. Each line's reasons also become its
// "validreason" attribute (one reason per line of text), which the outline
// shows as the line's tooltip.
//
// The reasons, each a ZQProblem (kind, severity):
// - "user-tag" (warning): "user tag _UID; GEDCOM 5.5.1 does not define it"
// - "unknown-tag": "BIRTH is not a GEDCOM 5.5 tag"
// - "misplaced-tag": "NOTE is not allowed under BIRT.PLAC in GEDCOM 5.5"
// - "below-bad-line" (the severity of the line above): a line that was not
//   checked because a line above it is not allowed
// - "too-many": "SEX occurs more than once under INDI; GEDCOM 5.5 allows it once"
// - "missing-substructure": "HEAD has no GEDC; GEDCOM 7.0 requires one"
// - "bad-value": "Q is not a value of SEX in GEDCOM 5.5 (M, F, U)"
// - "bad-date" (warning): "1 JANUARY 1900 is not a GEDCOM 5.5 date"
// - "wrong-pointer": "FAMC @I1@ names an INDI record; GEDCOM 5.5 wants a FAM record"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZQGedcomLinkTable.h"
#include "ZQProblem.h"
#include "ZQRecordLines.h"
#include "ZQRuleChoice.h"
#include "ZQRuleTagNumbers.h"

class ZQGedcomRecord;
class ZQGedcomRecordSet;
class ZQGedcomSpecification;
class ZQRuleFacts;

// One problem of one line, with the line it belongs to (for the command
// line's listing of bad lines): the record and the line's place in its
// lines().
struct ZQLineReason {
  const ZQGedcomRecord* record = nullptr;
  uint32_t line = 0;
  ZQProblem problem;
};

class ZQValidationReasons {
 public:
  // `facts` may be null (a rule file of one's own): only the red lines get reasons.
  ZQValidationReasons(const ZQGedcomSpecification& rules, const ZQRuleFacts* facts, std::string rulesName,
                      std::optional<ZQGedcomVersion> version, const ZQGedcomRecordSet* recordSet);

  // Every record's reasons in file order (ranges of records side by side).
  // With `matchFirst` (the rules these reasons read), each record is
  // matched right before its reasons are read, as validateRecords and then
  // this would: a record's reasons read only its own codes, and its lines
  // are read once while they are at hand.
  std::vector<ZQLineReason> reasonsForRecords(ZQGedcomSpecification* matchFirst = nullptr) const;
  // One record's reasons, in the order of its lines. Reads the record's
  // lines and builds no tree.
  void reasonsForRecord(const ZQGedcomRecord& record, std::vector<ZQLineReason>& out) const;

 private:
  // What the reasons of one record after another keep: what each line hands
  // down to the lines below it, and what its parent's count facts say of it.
  struct Work {
    explicit Work(const ZQGedcomSpecification& rules) : tags(rules) {}
    ZQRecordLines shape;
    ZQRuleTagNumbers tags;
    std::vector<int32_t> placeBelow;  // where the lines below look up their tags; -1: none
    std::vector<uint8_t> bad;
    std::vector<size_t> badIndex;      // out[badIndex] says why the lines below are not checked
    std::vector<int32_t> surplusMost;  // -1, or the most lines of its tag its parent allows
    std::vector<int32_t> seen;         // how many lines below one line each of its count facts counted
  };
  // `number`: the record's place in the set's records, whose link table
  // then gives each pointer's target; ZQGedcomKeyTable::kNone looks the
  // targets up by key.
  void reasonsForRecord(const ZQGedcomRecord& record, uint32_t number, std::vector<ZQLineReason>& out,
                        Work& work) const;
  // The record a pointer line's value names, and its tag.
  const ZQGedcomRecord* targetOf(ZQTextView value, const ZQGedcomLinkTable::Link* link, const ZQText*& tag) const;

  const ZQGedcomSpecification& rules_;
  const ZQRuleFacts* facts_;
  std::string rulesName_;
  bool gedcom7_;
  bool exactValues_;
  const ZQGedcomRecordSet* recordSet_;
  std::vector<const void*> factsOfItem_;  // ZQRuleFacts::Facts of each item of the rules, or null
  std::vector<std::vector<int32_t>> countTagsOfItem_;  // the tag numbers of each item's count facts
};
