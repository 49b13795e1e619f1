#pragma once
// All records of one GEDCOM text and the indexes by which the rest of the
// system finds them. Built completely by the constructor, consistency checks
// included, and never changed afterwards (the viewer writes only into the
// records' attribute maps).
//
// Keys are written with their at-signs everywhere (@I1@), as link values
// carry them. The set owns its records; the typed lists and the maps refer
// to them, and the maps' key texts are views of the records' own keys.
// Records are numbered in file order (ZQGedcomKeyTable), and every link
// line is resolved to a record number once, at load (ZQGedcomLinkTable).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "ZQGedcomErrors.h"
#include "ZQGedcomKeyTable.h"
#include "ZQGedcomLinkTable.h"
#include "ZQGedcomRecord.h"
#include "ZQGedcomRecordLinkIndex.h"
#include "platform/ZQLog.h"
#include "platform/ZQText.h"

class ZQGedcomFamRecord;
class ZQGedcomIndiRecord;
class ZQGedcomSourRecord;
class ZQLogger;

class ZQGedcomRecordSet {
 public:
  // Name key (JS530) to the keys of the persons with a name of that key.
  using NameIndex = std::unordered_map<ZQText, std::vector<ZQTextView>>;

  // Loads the whole text (absent gives a set without records); every report
  // goes to `errors`, which may be absent and must outlive the set.
  ZQGedcomRecordSet(std::optional<ZQTextView> text, ZQGedcomErrors* errors);
  // The same; `textOwner` keeps the text alive, so the loaded lines refer
  // into it instead of copying their texts.
  // `releaseText`: see ZQGedcomRecord::gedcomRecordsFromText.
  ZQGedcomRecordSet(std::optional<ZQTextView> text, ZQGedcomErrors* errors, std::shared_ptr<const void> textOwner,
                    bool releaseText = false);
  ~ZQGedcomRecordSet();
  ZQGedcomRecordSet(const ZQGedcomRecordSet&) = delete;
  ZQGedcomRecordSet& operator=(const ZQGedcomRecordSet&) = delete;

  // Absent (nullptr) when the text was absent.
  const ZQGedcomRecordList* records() const { return records_ ? &*records_ : nullptr; }
  const std::vector<ZQGedcomIndiRecord*>& indiRecords() const { return indiRecords_; }
  const std::vector<ZQGedcomFamRecord*>& famRecords() const { return famRecords_; }
  const std::vector<ZQGedcomSourRecord*>& sourRecords() const { return sourRecords_; }
  // Every record by key: find(key) is the first record with the key.
  const ZQGedcomKeyTable& fullIndex() const { return keys_; }
  // Every link line resolved to a key number, and the record numbers of the
  // persons as indiRecords() lists them.
  const ZQGedcomLinkTable& linkTable() const { return links_; }
  std::span<const uint32_t> indiNumbers() const { return indiNumbers_; }
  const NameIndex& nameIndex() const { return nameIndex_; }
  ZQGedcomErrors* errors() const { return errors_; }
  ZQLogger* logger() const { return logger_; }
  void setLogger(ZQLogger* logger) { logger_ = logger; }
  // Never set by the system; always absent.
  const ZQOptText& path() const { return path_; }

  int32_t count() const;
  int32_t numIndis() const { return static_cast<int32_t>(indiRecords_.size()); }
  int32_t numFams() const { return static_cast<int32_t>(famRecords_.size()); }
  int32_t numSours() const { return static_cast<int32_t>(sourRecords_.size()); }
  // The number of lines of all records, HEAD and TRLR included.
  int32_t numNodes() const;

  // Whether the header declares GEDCOM 7.x (HEAD.GEDC.VERS 7 or 7.something):
  // then @VOID@ is the null pointer, which names no record and is never a
  // missing one, and a value's leading "@@" reads as one "@".
  bool declaresGedcom7() const { return declaresGedcom7_; }
  static bool declaresGedcom7(ZQTextView text);
  bool isNullPointer(ZQOptTextView value) const;

  // Absent for an absent or unknown key.
  ZQGedcomIndiRecord* indiWithKey(std::optional<ZQTextView> key) const;
  ZQGedcomFamRecord* famWithKey(std::optional<ZQTextView> key) const;
  ZQGedcomSourRecord* sourWithKey(std::optional<ZQTextView> key) const;
  // Absent outside 0 .. length - 1.
  ZQGedcomIndiRecord* indiByIndex(int32_t position) const;
  ZQGedcomFamRecord* famByIndex(int32_t position) const;
  ZQGedcomSourRecord* sourByIndex(int32_t position) const;

  // Relationships along the link lines (ZQGedcomRecordSetQueries.cpp). Single
  // answers follow only the first FAMC, HUSB or WIFE line and are absent when
  // a step finds nothing; lists follow every line in file order and leave
  // out links that name no record. Absent arguments give absent or empty.
  ZQGedcomFamRecord* natalFamilyOfIndi(const ZQGedcomIndiRecord* indi) const;
  ZQGedcomIndiRecord* fatherOfIndi(const ZQGedcomIndiRecord* indi) const;
  ZQGedcomIndiRecord* motherOfIndi(const ZQGedcomIndiRecord* indi) const;
  ZQGedcomIndiRecord* husbandOfFam(const ZQGedcomFamRecord* fam) const;
  ZQGedcomIndiRecord* wifeOfFam(const ZQGedcomFamRecord* fam) const;
  std::vector<ZQGedcomIndiRecord*> husbandsOfFam(const ZQGedcomFamRecord* fam) const;
  std::vector<ZQGedcomIndiRecord*> wivesOfFam(const ZQGedcomFamRecord* fam) const;
  std::vector<ZQGedcomIndiRecord*> childrenOfFam(const ZQGedcomFamRecord* fam) const;
  std::vector<ZQGedcomFamRecord*> natalFamiliesOfIndi(const ZQGedcomIndiRecord* indi) const;
  std::vector<ZQGedcomFamRecord*> spousalFamiliesOfIndi(const ZQGedcomIndiRecord* indi) const;
  // By the person's sex: a man's wives, a woman's husbands; none when the sex is unknown.
  std::vector<ZQGedcomIndiRecord*> spousesOfIndi(const ZQGedcomIndiRecord* indi) const;
  // The children of every spousal family, in order, repeats kept.
  std::vector<ZQGedcomIndiRecord*> childrenOfIndi(const ZQGedcomIndiRecord* indi) const;

  // The person keys under a name key, or absent.
  const NameIndex::mapped_type* indisWithNameKey(const ZQText& nameKey) const;
  // The persons with a name that the typed partial name fits, in name order.
  std::vector<ZQGedcomIndiRecord*> indisWithName(const ZQOptText& typedName) const;

  // The consistency checks (ZQGedcomRecordSetChecks.cpp). Loading runs
  // validate once, as its last step; the others are its parts. Findings go
  // to the error list and the log; nothing else changes.
  bool validate();
  // Every cross-reference must name a record, of the right kind at level 1.
  void validateReferences();
  // Persons against the families they name.
  void validateIndis();
  // How many of the family named by the person's FAMC or FAMS line name the
  // person as HUSB, WIFE and CHIL; an undefined family is reported.
  int32_t checkIndi(ZQTextView key, const ZQGedcomNode* line, int32_t* asHusb, int32_t* asWife, int32_t* asChil);
  // The same as line numbers, in the three lists (emptied first).
  int32_t checkIndiNew(ZQTextView key, const ZQGedcomNode* line, std::vector<int32_t>& husbLines,
                       std::vector<int32_t>& wifeLines, std::vector<int32_t>& chilLines);
  // Families against the persons they name.
  void validateFams();
  // How many FAMC and FAMS lines of the person named by the family's line
  // name the family; an undefined person counts 0 and is not reported.
  int32_t checkFam(ZQTextView key, const ZQGedcomNode* line, int32_t* asFamc, int32_t* asFams);
  int32_t checkFamNew(ZQTextView key, const ZQGedcomNode* line, std::vector<int32_t>& famcLines,
                      std::vector<int32_t>& famsLines);
  // Sources have no checks of their own.
  void validateSours() {}

  // The reports of a check, per range of what it checked, not yet written.
  struct PendingReports {
    std::vector<ZQGedcomErrors> errors;
    std::vector<ZQLogBatch> logs;
    // Writes the log lines and hands the counts and problems to the list
    // (if present), in range order.
    void commitTo(ZQGedcomErrors* list);
  };

 private:
  void readRecords(std::optional<ZQTextView> text, std::shared_ptr<const void> textOwner, bool releaseText);
  // What the indexes need of a record, read side by side (readIndexEntries).
  using IndexEntry = ZQGedcomKeyTable::Input;
  // The entry pass, then the three index builds; the builds are independent
  // of each other and run side by side in a large set.
  void indexRecords();
  // Storage for entries that the ranges make in place: `new IndexEntry[n]`
  // would write every entry first, on one thread.
  struct FreeIndexEntries {
    void operator()(IndexEntry* entries) const;
  };
  using IndexEntries = std::unique_ptr<IndexEntry[], FreeIndexEntries>;
  IndexEntries readIndexEntries(ZQGedcomLinkTable::RecordLines* lines) const;
  // Every key, with the reports of missing and duplicate keys, and the
  // lists of persons, families and sources: each kind keeps the first
  // record of a key, even when another kind took the key first. Listed by
  // ranges from the entries, then joined and reported in range order.
  struct KeyLists;
  std::vector<KeyLists> listKeys(std::span<const IndexEntry> entries) const;
  void joinKeyLists(const std::vector<KeyLists>& parts);
  // The record of `kind` that a key number's key finds, or null.
  template <typename Record>
  Record* recordOfKind(ZQGedcomKeyTable::Kind kind, uint32_t keyNumber) const;
  void indexNames();
  // The problem of a text that gave no record at all.
  void reportNoRecords(ZQTextView text) const;
  // The index's problems for a record without a key and a second record of a key.
  void reportMissingKey(const ZQGedcomRecord& record) const;
  void reportDuplicateKey(const ZQGedcomRecord& record, const ZQGedcomRecord& first) const;
  // The three checks, run but not yet reported.
  PendingReports referenceReports() const;
  PendingReports personReports() const;
  PendingReports familyReports() const;
  // The checks of one record, by its number. The load checks ranges of
  // them side by side, so they report into the list given; they change
  // nothing else.
  void checkLinks(uint32_t number, ZQGedcomErrors* errors) const;
  void checkPerson(uint32_t number, ZQGedcomErrors* errors) const;
  void checkFamily(uint32_t number, ZQGedcomErrors* errors) const;
  // The family a person's FAMC or FAMS line (its value and number) names;
  // an undefined one is reported.
  const ZQGedcomFamRecord* familyNamedBy(ZQOptTextView value, int32_t lineNumber, ZQGedcomErrors* errors) const;
  // The roles in which that family names the person; all 0 for an undefined family.
  ZQGedcomRecordLinkIndex::Match rolesInFamily(ZQTextView personKey, ZQOptTextView value, int32_t lineNumber,
                                               ZQGedcomErrors* errors, ZQGedcomRecordLinkIndex& familyRoles) const;
  // The FAMC and FAMS lines by which the person named by a family's line
  // (its value) names the family; all 0 for an undefined person.
  ZQGedcomRecordLinkIndex::Match linksOfPerson(ZQTextView familyKey, ZQOptTextView value,
                                               ZQGedcomRecordLinkIndex& personLinks) const;

  ZQOptText path_;
  std::optional<ZQGedcomRecordList> records_;
  int64_t numNodes_ = 0;  // counted by the grouping: the records do not change afterwards
  bool declaresGedcom7_ = false;
  std::vector<ZQGedcomIndiRecord*> indiRecords_;
  std::vector<ZQGedcomFamRecord*> famRecords_;
  std::vector<ZQGedcomSourRecord*> sourRecords_;
  // The record numbers of the persons and the families, as in their lists.
  std::vector<uint32_t> indiNumbers_;
  std::vector<uint32_t> famNumbers_;
  ZQGedcomKeyTable keys_;
  ZQGedcomLinkTable links_;
  NameIndex nameIndex_;
  ZQLogger* logger_ = nullptr;
  ZQGedcomErrors* errors_ = nullptr;
  ZQGedcomRecordLinkIndex familyRoles_{u"HUSB", u"WIFE", u"CHIL"};
  ZQGedcomRecordLinkIndex personLinks_{u"FAMC", u"FAMS"};
};

// The sex code of a SEX line: 1 for "m", 2 for "f" (the whole value, any
// case), 0 for anything else or no line.
int32_t sexValue(const ZQGedcomNode* sex);
// The same for a SEX line's value.
int32_t sexValueOf(ZQOptTextView value);
// Whether a level-1 link line of `record` may name `target`: FAMC and FAMS
// of a person name families, HUSB, WIFE and CHIL of a family name persons,
// SOUR anywhere names a source.
bool checkReferenceRecordTypes(const ZQGedcomRecord& record, const ZQGedcomNode& line, const ZQGedcomRecord& target);
