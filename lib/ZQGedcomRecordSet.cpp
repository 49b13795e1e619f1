#include "ZQGedcomRecordSet.h"

#include <algorithm>
#include <limits>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomSourRecord.h"
#include "ZQLogger.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"

namespace {

constexpr size_t kInitialListRoom = 100;
constexpr size_t kInitialNameRoom = 1000;

// Fewer records than this are read in one piece.
constexpr size_t kMinimumIndexRange = 4096;
constexpr size_t kPersonAhead = 8;

template <typename Record>
Record* atPosition(const std::vector<Record*>& list, int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
  return list[static_cast<size_t>(position)];
}

}  // namespace

// Whether the header (the lines up to the second level-0 line) holds
// "1 GEDC" with "2 VERS 7" or "2 VERS 7.x" below it. Read from the text
// before the grouping, which reads a 7.x file's values as 7.0 does.
bool ZQGedcomRecordSet::declaresGedcom7(ZQTextView text) {
  // A header of more lines than this is no header a program wrote; a text
  // that is one huge record is not read to its end for it.
  constexpr int32_t kMostHeaderLines = 10000;
  bool inGedc = false;
  int32_t recordLines = 0;
  size_t start = 0;
  for (int32_t lines = 0; start < text.size() && lines < kMostHeaderLines; ++lines) {
    size_t end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    ZQOptText error;
    const std::optional<ZQGedcomNode::Parts> parts = ZQGedcomNode::parse(text.substr(start, end - start), error);
    start = end + 1;
    if (!parts) continue;
    if (parts->level == 0 && ++recordLines > 1) return false;
    if (parts->level == 1) inGedc = parts->tag == u"GEDC";
    if (inGedc && parts->level == 2 && parts->tag == u"VERS" && parts->value) {
      const ZQTextView version = *parts->value;
      return version == u"7" || (version.size() > 2 && version.starts_with(u"7."));
    }
  }
  return false;
}

bool ZQGedcomRecordSet::isNullPointer(ZQOptTextView value) const {
  return declaresGedcom7_ && value && *value == u"@VOID@";
}

ZQGedcomRecordSet::ZQGedcomRecordSet(std::optional<ZQTextView> text, ZQGedcomErrors* errors)
    : ZQGedcomRecordSet(text, errors, nullptr) {}

ZQGedcomRecordSet::ZQGedcomRecordSet(std::optional<ZQTextView> text, ZQGedcomErrors* errors,
                                     std::shared_ptr<const void> textOwner, bool releaseText)
    : errors_(errors) {
  readRecords(text, std::move(textOwner), releaseText);
}

ZQGedcomRecordSet::~ZQGedcomRecordSet() = default;

void ZQGedcomRecordSet::readRecords(std::optional<ZQTextView> text, std::shared_ptr<const void> textOwner,
                                    bool releaseText) {
  declaresGedcom7_ = text && declaresGedcom7(*text);
  if (text)
    records_ = ZQGedcomRecord::gedcomRecordsFromText(*text, errors_, &numNodes_, std::move(textOwner), declaresGedcom7_,
                                                     releaseText);
  if (text && count() == 0) reportNoRecords(*text);
  if (logger_) logger_->addLogString(fromUtf8(fmt::format("Number of Gedcom records is {}\n", count())));
  indexRecords();
  // The checks never read the name index and building it logs nothing, so
  // a large set builds it beside them.
  ZQParallel::runTasks({[this] { validate(); }, [this] { indexNames(); }},
                       indiRecords_.size() >= kMinimumIndexRange);
}

// The persons, families and sources of a range of records, and the
// records to report.
struct ZQGedcomRecordSet::KeyLists {
  struct Reported {
    uint32_t number;
    bool hasKey;  // false: no key; true: the key of an earlier record
  };
  std::vector<ZQGedcomIndiRecord*> indis;
  std::vector<uint32_t> indiNumbers;
  std::vector<ZQGedcomFamRecord*> fams;
  std::vector<uint32_t> famNumbers;
  std::vector<ZQGedcomSourRecord*> sours;
  std::vector<Reported> reported;
};

void ZQGedcomRecordSet::indexRecords() {
  if (!records_) {
    indiRecords_.reserve(kInitialListRoom);
    famRecords_.reserve(kInitialListRoom);
    sourRecords_.reserve(kInitialListRoom);
    return;
  }
  const size_t count = records_->size();
  std::unique_ptr<ZQGedcomLinkTable::RecordLines[]> recordLines(new ZQGedcomLinkTable::RecordLines[count]);
  IndexEntries entries = readIndexEntries(recordLines.get());
  const std::span<const IndexEntry> all(entries.get(), count);
  keys_ = ZQGedcomKeyTable(all);
  const std::vector<KeyLists> lists = listKeys(all);
  entries.reset();  // before the link table takes its memory
  // The link table reads only the key table and the lines, so it is built
  // beside the join of the lists, which copies into fresh memory on one
  // thread; the key reports are written first, as one pass would.
  ZQParallel::runTasks(
      {[&] { joinKeyLists(lists); },
       [&] { links_ = ZQGedcomLinkTable(std::span(recordLines.get(), count), keys_, declaresGedcom7_); }},
      count >= kMinimumIndexRange);
}

// The records lie where the loading threads made them, and reading them one
// after the other would wait on memory for each: they are read side by side
// into this compact list, which the index builds then read in file order,
// and where each record's lines lie into `lines`, for the link table.
void ZQGedcomRecordSet::FreeIndexEntries::operator()(IndexEntry* entries) const {
  static_assert(std::is_trivially_destructible_v<IndexEntry>);
  ::operator delete[](entries);
}

ZQGedcomRecordSet::IndexEntries ZQGedcomRecordSet::readIndexEntries(
    ZQGedcomLinkTable::RecordLines* lines) const {
  // 32 bytes: a large file has a few hundred thousand records.
  static_assert(sizeof(IndexEntry) <= 32);
  const size_t count = records_->size();
  // Left unwritten here: the ranges below write every entry, so the memory
  // is first touched side by side.
  IndexEntries entries(static_cast<IndexEntry*>(::operator new[](count * sizeof(IndexEntry))));
  const size_t ranges = ZQParallel::rangeCount(count, kMinimumIndexRange);
  // Each record costs a wait for the record, then one for its key, both
  // scattered: those of records a few places on are fetched meanwhile, the
  // record first.
  constexpr size_t kRecordAhead = 16, kPartsAhead = 8;
  ZQParallel::runInRanges(count, ranges, [&](size_t, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      if (i + kRecordAhead < end) __builtin_prefetch((*records_)[i + kRecordAhead].get());
      if (i + kPartsAhead < end) {
        const ZQGedcomRecord& later = *(*records_)[i + kPartsAhead];
        if (const ZQOptTextView key = later.key()) __builtin_prefetch(key->data());
      }
      ZQGedcomRecord* record = (*records_)[i].get();
      lines[i] = {record->lineTable(), record->firstLine(), static_cast<uint32_t>(record->numNodes())};
      using Kind = ZQGedcomKeyTable::Kind;
      Kind kind = Kind::Other;
      const ZQText& tag = record->tag();
      if (tag == u"INDI" && dynamic_cast<ZQGedcomIndiRecord*>(record)) kind = Kind::Indi;
      if (tag == u"FAM" && dynamic_cast<ZQGedcomFamRecord*>(record)) kind = Kind::Fam;
      if (tag == u"SOUR" && dynamic_cast<ZQGedcomSourRecord*>(record)) kind = Kind::Sour;
      // A view of the record's key, which lives and stays put as long as the record.
      const ZQOptTextView key = record->key();
      new (&entries[i]) IndexEntry(ZQGedcomKeyTable::inputOf(record, key, kind));
    }
  });
  return entries;
}

std::vector<ZQGedcomRecordSet::KeyLists> ZQGedcomRecordSet::listKeys(std::span<const IndexEntry> entries) const {
  using Kind = ZQGedcomKeyTable::Kind;
  const size_t ranges = ZQParallel::rangeCount(entries.size(), kMinimumIndexRange);
  return ZQParallel::mapRanges(entries.size(), ranges, [&](size_t, size_t begin, size_t end) {
    KeyLists mine;
    for (size_t i = begin; i < end; ++i) {
      const IndexEntry& entry = entries[i];
      const auto number = static_cast<uint32_t>(i);
      if (!entry.hasKey()) {
        mine.reported.push_back({number, false});
        continue;
      }
      const uint32_t keyNumber = keys_.keyNumberOf(number);
      if (keyNumber != number) mine.reported.push_back({number, true});
      if (entry.kind == Kind::Other || keys_.firstOfKind(entry.kind, keyNumber) != number) continue;
      if (entry.kind == Kind::Indi) {
        mine.indis.push_back(static_cast<ZQGedcomIndiRecord*>(entry.record));
        mine.indiNumbers.push_back(number);
      } else if (entry.kind == Kind::Fam) {
        mine.fams.push_back(static_cast<ZQGedcomFamRecord*>(entry.record));
        mine.famNumbers.push_back(number);
      } else {
        mine.sours.push_back(static_cast<ZQGedcomSourRecord*>(entry.record));
      }
    }
    return mine;
  });
}

void ZQGedcomRecordSet::joinKeyLists(const std::vector<KeyLists>& parts) {
  size_t indis = 0, fams = 0, sours = 0;
  for (const KeyLists& part : parts) {
    indis += part.indis.size();
    fams += part.fams.size();
    sours += part.sours.size();
  }
  indiRecords_.reserve(std::max(kInitialListRoom, indis));
  famRecords_.reserve(std::max(kInitialListRoom, fams));
  sourRecords_.reserve(std::max(kInitialListRoom, sours));
  indiNumbers_.reserve(indis);
  famNumbers_.reserve(fams);
  for (const KeyLists& part : parts) {
    for (const KeyLists::Reported reported : part.reported) {
      const ZQGedcomRecord& record = *keys_.record(reported.number);
      if (!reported.hasKey) {
        const ZQText& tag = record.tag();
        if (tag != u"HEAD" && tag != u"TRLR") {
          addError(errors_, ZQGedcomErrorMissingKey, record.lineNumber(), tag + u" record with no key");
          reportMissingKey(record);
        }
        continue;
      }
      addError(errors_, ZQGedcomErrorMultiplyDefinedKey, record.lineNumber(), record.tag() + u" " + ZQText(*record.key()));
      reportDuplicateKey(record, *keys_.record(keys_.keyNumberOf(reported.number)));
    }
    indiRecords_.insert(indiRecords_.end(), part.indis.begin(), part.indis.end());
    indiNumbers_.insert(indiNumbers_.end(), part.indiNumbers.begin(), part.indiNumbers.end());
    famRecords_.insert(famRecords_.end(), part.fams.begin(), part.fams.end());
    famNumbers_.insert(famNumbers_.end(), part.famNumbers.begin(), part.famNumbers.end());
    sourRecords_.insert(sourRecords_.end(), part.sours.begin(), part.sours.end());
  }
}

template <typename Record>
Record* ZQGedcomRecordSet::recordOfKind(ZQGedcomKeyTable::Kind kind, uint32_t keyNumber) const {
  // The kind is found by a checked cast (readIndexEntries).
  return static_cast<Record*>(keys_.record(keys_.firstOfKind(kind, keyNumber)));
}

void ZQGedcomRecordSet::reportNoRecords(ZQTextView text) const {
  const bool blank = std::all_of(text.begin(), text.end(), [](char16_t c) { return ZQUnicode::isWhiteOrNewline(c); });
  addProblem(errors_, ZQProblemSeverity::Error, blank ? "empty-file" : "not-gedcom", 0, {},
             blank ? "the file is empty" : "the file holds no GEDCOM record: no line starts with level 0");
}

void ZQGedcomRecordSet::reportMissingKey(const ZQGedcomRecord& record) const {
  const std::string tag = toUtf8(record.tag());
  // Records of a program's own (user tags) need no key.
  if (tag.starts_with('_')) return;
  // "0 @I1 INDI": a key without its closing at-sign is read as the tag.
  const std::string message =
      tag.starts_with('@') ? fmt::format("the record on line {} has no key: {} lacks its closing @", record.lineNumber(), tag)
                           : fmt::format("the {} record on line {} has no key, so nothing can point to it", tag,
                                         record.lineNumber());
  addProblem(errors_, ZQProblemSeverity::Error, "missing-key", record.lineNumber(), {}, message);
}

void ZQGedcomRecordSet::reportDuplicateKey(const ZQGedcomRecord& record, const ZQGedcomRecord& first) const {
  const std::string key = toUtf8(*record.key());
  addProblem(errors_, ZQProblemSeverity::Error, "duplicate-key", record.lineNumber(), key,
             fmt::format("{} is the key of the {} record on line {} and again of the {} record on line {}; links to "
                         "{} go to the first",
                         key, toUtf8(first.tag()), first.lineNumber(), toUtf8(record.tag()), record.lineNumber(), key));
}

void ZQGedcomRecordSet::indexNames() {
  nameIndex_.reserve(kInitialNameRoom);
  // Ranges of persons read their names' keys side by side and list, per
  // name key, their persons in order; the lists are then appended range by
  // range. A range's keys come in the order it first met them, so the
  // index takes its keys in the order one pass over the persons would.
  struct RangeNames {
    std::vector<ZQText> keys;
    std::vector<std::vector<ZQTextView>> persons;  // per key, in person order
  };
  // Every person key is listed once in indiRecords and persons are taken
  // one after the other, so a list holds the person's key already exactly
  // when the person put it there last. The lists hold views of the persons'
  // own keys, so that is the same view, and no key text is read.
  const auto addOnce = [](std::vector<ZQTextView>& list, ZQTextView personKey) {
    if (list.empty() || list.back().data() != personKey.data()) list.push_back(personKey);
  };
  const size_t ranges = ZQParallel::rangeCount(indiRecords_.size(), kMinimumIndexRange);
  const std::vector<RangeNames> parts =
      ZQParallel::mapRanges(indiRecords_.size(), ranges, [&](size_t, size_t begin, size_t end) {
    RangeNames named;
    // Nearly every key is packed in a word (packedKey), which is hashed as
    // it is; the few others are found by their texts.
    std::unordered_map<uint64_t, size_t> slotOfPacked;
    std::unordered_map<ZQText, size_t> slotOfText;
    const auto listOf = [&](uint64_t packed, ZQOptTextView value) -> std::vector<ZQTextView>& {
      ZQText text;
      if (!packed) {
        text = ZQGedcomName::keyOf(value);
        packed = ZQGedcomIndiRecord::packedKey(text);
      }
      const size_t next = named.keys.size();
      const size_t slot = packed ? slotOfPacked.try_emplace(packed, next).first->second
                                 : slotOfText.try_emplace(text, next).first->second;
      if (slot == next) {
        named.keys.push_back(packed ? ZQGedcomIndiRecord::unpackedKey(packed) : std::move(text));
        named.persons.emplace_back();
      }
      return named.persons[slot];
    };
    // A table numbers each tag once: once a NAME line of a table is met,
    // its lines are told by number.
    const ZQGedcomLineTable* nameTable = nullptr;
    uint32_t nameTag = 0;
    const auto isName = [&](const ZQGedcomRecord& record, const ZQGedcomRecord::Line& line) {
      if (record.lineTable() == nameTable) return line.tag() == nameTag;
      if (record.tagOf(line) != u"NAME") return false;
      nameTable = record.lineTable();
      nameTag = line.tag();
      return true;
    };
    for (size_t p = begin; p < end; ++p) {
      // The persons lie where the loading threads made them: those a few
      // on are fetched meanwhile (prefetch).
      if (p + kPersonAhead < end) __builtin_prefetch(indiRecords_[p + kPersonAhead]);
      const ZQGedcomIndiRecord* person = indiRecords_[p];
      bool first = true;
      for (const ZQGedcomRecord::Line& name : person->lines()) {
        if (name.level != 1 || !isName(*person, name)) continue;
        const bool isFirst = std::exchange(first, false);
        const ZQOptTextView value = person->valueOf(name);
        if (!value || value->empty()) continue;
        // The first name's key is made already.
        addOnce(listOf(isFirst ? person->packedNameKey() : 0, value), *person->key());
      }
    }
    return named;
  });
  for (const RangeNames& part : parts) {
    for (size_t k = 0; k < part.keys.size(); ++k) {
      std::vector<ZQTextView>& keys = nameIndex_[part.keys[k]];
      const std::vector<ZQTextView>& persons = part.persons[k];
      addOnce(keys, persons.front());
      keys.insert(keys.end(), persons.begin() + 1, persons.end());
    }
  }
}

int32_t ZQGedcomRecordSet::count() const { return records_ ? static_cast<int32_t>(records_->size()) : 0; }

int32_t ZQGedcomRecordSet::numNodes() const {
  return static_cast<int32_t>(std::min<int64_t>(numNodes_, std::numeric_limits<int32_t>::max()));
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::indiWithKey(std::optional<ZQTextView> key) const {
  return key ? recordOfKind<ZQGedcomIndiRecord>(ZQGedcomKeyTable::Kind::Indi, keys_.numberOf(*key)) : nullptr;
}
ZQGedcomFamRecord* ZQGedcomRecordSet::famWithKey(std::optional<ZQTextView> key) const {
  return key ? recordOfKind<ZQGedcomFamRecord>(ZQGedcomKeyTable::Kind::Fam, keys_.numberOf(*key)) : nullptr;
}
ZQGedcomSourRecord* ZQGedcomRecordSet::sourWithKey(std::optional<ZQTextView> key) const {
  return key ? recordOfKind<ZQGedcomSourRecord>(ZQGedcomKeyTable::Kind::Sour, keys_.numberOf(*key)) : nullptr;
}
ZQGedcomIndiRecord* ZQGedcomRecordSet::indiByIndex(int32_t position) const {
  return atPosition(indiRecords_, position);
}
ZQGedcomFamRecord* ZQGedcomRecordSet::famByIndex(int32_t position) const { return atPosition(famRecords_, position); }
ZQGedcomSourRecord* ZQGedcomRecordSet::sourByIndex(int32_t position) const {
  return atPosition(sourRecords_, position);
}
