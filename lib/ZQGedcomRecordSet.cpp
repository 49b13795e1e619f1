#include "ZQGedcomRecordSet.h"

#include <algorithm>
#include <limits>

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

// Enters the record under its key unless the index holds the key already.
template <typename Record>
bool indexOnce(ZQGedcomRecordSet::Index<Record>& index, std::vector<Record*>& list, ZQTextView key, Record* record) {
  if (!record || !index.tryAdd(key, record)) return false;
  list.push_back(record);
  return true;
}

// Fewer records than this are read in one piece.
constexpr size_t kMinimumIndexRange = 4096;

template <typename Record>
Record* lookUp(const ZQGedcomRecordSet::Index<Record>& index, std::optional<ZQTextView> key) {
  return key ? index.find(*key) : nullptr;
}

template <typename Record>
Record* atPosition(const std::vector<Record*>& list, int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
  return list[static_cast<size_t>(position)];
}

}  // namespace

ZQGedcomRecordSet::ZQGedcomRecordSet(std::optional<ZQTextView> text, ZQGedcomErrors* errors)
    : ZQGedcomRecordSet(text, errors, nullptr) {}

ZQGedcomRecordSet::ZQGedcomRecordSet(std::optional<ZQTextView> text, ZQGedcomErrors* errors,
                                     std::shared_ptr<const void> textOwner)
    : errors_(errors) {
  readRecords(text, std::move(textOwner));
}

ZQGedcomRecordSet::~ZQGedcomRecordSet() = default;

void ZQGedcomRecordSet::readRecords(std::optional<ZQTextView> text, std::shared_ptr<const void> textOwner) {
  if (text) records_ = ZQGedcomRecord::gedcomRecordsFromText(*text, errors_, &numNodes_, std::move(textOwner));
  if (logger_) logger_->addLogString(fromUtf8(fmt::format("Number of Gedcom records is {}\n", count())));
  indexRecords();
  // The checks never read the name index and building it logs nothing, so
  // a large set builds it beside them.
  const bool beside = indiRecords_.size() >= kMinimumIndexRange;
  ZQParallel::run(beside ? 2 : 1, [this, beside](size_t task) {
    if (task == 1 || !beside) indexNames();
    if (task == 0) validate();
  });
}

void ZQGedcomRecordSet::indexRecords() {
  if (!records_) {
    indiRecords_.reserve(kInitialListRoom);
    famRecords_.reserve(kInitialListRoom);
    sourRecords_.reserve(kInitialListRoom);
    return;
  }
  // What the indexes need of each record, read side by side: the records
  // lie where the loading threads made them, and reading them one after the
  // other would wait on memory for each. The entering below then reads this
  // compact list, in file order.
  struct Entry {
    ZQGedcomRecord* record = nullptr;
    ZQTextView key;
    bool hasKey = false;
    ZQGedcomIndiRecord* indi = nullptr;
    ZQGedcomFamRecord* fam = nullptr;
    ZQGedcomSourRecord* sour = nullptr;
  };
  std::vector<Entry> entries(records_->size());
  const size_t ranges = ZQParallel::rangeCount(entries.size(), kMinimumIndexRange);
  ZQParallel::run(ranges, [&](size_t range) {
    const size_t end = entries.size() * (range + 1) / ranges;
    for (size_t i = entries.size() * range / ranges; i < end; ++i) {
      ZQGedcomRecord* record = (*records_)[i].get();
      Entry& entry = entries[i];
      entry.record = record;
      if (!record->key()) continue;
      // A view of the record's own key, which lives and stays put as long as the record.
      entry.key = *record->key();
      entry.hasKey = true;
      const ZQText& tag = record->tag();
      if (tag == u"INDI") entry.indi = dynamic_cast<ZQGedcomIndiRecord*>(record);
      if (tag == u"FAM") entry.fam = dynamic_cast<ZQGedcomFamRecord*>(record);
      if (tag == u"SOUR") entry.sour = dynamic_cast<ZQGedcomSourRecord*>(record);
    }
  });
  size_t indis = 0, fams = 0, sours = 0;
  for (const Entry& entry : entries) {
    indis += entry.indi != nullptr;
    fams += entry.fam != nullptr;
    sours += entry.sour != nullptr;
  }
  indiRecords_.reserve(std::max(kInitialListRoom, indis));
  famRecords_.reserve(std::max(kInitialListRoom, fams));
  sourRecords_.reserve(std::max(kInitialListRoom, sours));
  fullIndex_.reserve(std::max(kInitialListRoom, entries.size()));
  indiIndex_.reserve(std::max(kInitialListRoom, indis));
  famIndex_.reserve(std::max(kInitialListRoom, fams));
  sourIndex_.reserve(std::max(kInitialListRoom, sours));

  // The full index, with every report, and the typed ones are independent
  // of each other: a large set builds them side by side.
  const bool beside = entries.size() >= kMinimumIndexRange;
  ZQParallel::run(beside ? 3 : 1, [&](size_t task) {
    if (task == 0) {
      for (const Entry& entry : entries) {
        ZQGedcomRecord* record = entry.record;
        if (!entry.hasKey) {
          const ZQText& tag = record->tag();
          if (tag != u"HEAD" && tag != u"TRLR")
            addError(errors_, ZQGedcomErrorMissingKey, record->lineNumber(), tag + u" record with no key");
          continue;
        }
        if (!fullIndex_.tryAdd(entry.key, record))
          addError(errors_, ZQGedcomErrorMultiplyDefinedKey, record->lineNumber(),
                   record->tag() + u" " + *record->key());
      }
    }
    // Each kind keeps the first record of a key, even when another kind took the key first.
    if (task == 1 || !beside)
      for (const Entry& entry : entries) indexOnce(indiIndex_, indiRecords_, entry.key, entry.indi);
    if (task == 2 || !beside) {
      for (const Entry& entry : entries) {
        indexOnce(famIndex_, famRecords_, entry.key, entry.fam);
        indexOnce(sourIndex_, sourRecords_, entry.key, entry.sour);
      }
    }
  });
}

void ZQGedcomRecordSet::indexNames() {
  nameIndex_.reserve(kInitialNameRoom);
  // Parsing the names is the costly part: ranges of persons do it side by
  // side, and their keys are then entered in person order.
  struct Named {
    ZQText nameKey;
    ZQTextView personKey;
  };
  const size_t ranges = ZQParallel::rangeCount(indiRecords_.size(), kMinimumIndexRange);
  std::vector<std::vector<Named>> parts(ranges);
  ZQParallel::run(ranges, [&](size_t range) {
    const size_t end = indiRecords_.size() * (range + 1) / ranges;
    for (size_t p = indiRecords_.size() * range / ranges; p < end; ++p) {
      const ZQGedcomIndiRecord* person = indiRecords_[p];
      const ZQGedcomNodes& names = person->nameArray();
      for (size_t i = 0; i < names.size(); ++i) {
        const ZQOptTextView value = names[i]->value();
        if (!value || value->empty()) continue;
        // The first name is parsed already.
        parts[range].push_back({i == 0 ? person->gedcomName()->key() : ZQGedcomName(value).key(), *person->key()});
      }
    }
  });
  for (const std::vector<Named>& part : parts) {
    for (const Named& named : part) {
      std::vector<ZQTextView>& keys = nameIndex_[named.nameKey];
      // Every person key is listed once in indiRecords and persons are taken
      // one after the other, so a list holds the person's key already exactly
      // when the person put it there last.
      if (keys.empty() || keys.back() != named.personKey) keys.push_back(named.personKey);
    }
  }
}

int32_t ZQGedcomRecordSet::count() const { return records_ ? static_cast<int32_t>(records_->size()) : 0; }

int32_t ZQGedcomRecordSet::numNodes() const {
  return static_cast<int32_t>(std::min<int64_t>(numNodes_, std::numeric_limits<int32_t>::max()));
}

ZQGedcomIndiRecord* ZQGedcomRecordSet::indiWithKey(std::optional<ZQTextView> key) const {
  return lookUp(indiIndex_, key);
}
ZQGedcomFamRecord* ZQGedcomRecordSet::famWithKey(std::optional<ZQTextView> key) const {
  return lookUp(famIndex_, key);
}
ZQGedcomSourRecord* ZQGedcomRecordSet::sourWithKey(std::optional<ZQTextView> key) const {
  return lookUp(sourIndex_, key);
}
ZQGedcomIndiRecord* ZQGedcomRecordSet::indiByIndex(int32_t position) const {
  return atPosition(indiRecords_, position);
}
ZQGedcomFamRecord* ZQGedcomRecordSet::famByIndex(int32_t position) const { return atPosition(famRecords_, position); }
ZQGedcomSourRecord* ZQGedcomRecordSet::sourByIndex(int32_t position) const {
  return atPosition(sourRecords_, position);
}
