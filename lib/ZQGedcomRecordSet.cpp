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
#include "platform/ZQUnicode.h"

namespace {

constexpr size_t kInitialListRoom = 100;
constexpr size_t kInitialNameRoom = 1000;

// Enters the record under its key unless the index holds the key already.
template <typename Record>
bool indexOnce(ZQGedcomRecordSet::Index<Record>& index, std::vector<Record*>& list, ZQTextView key,
               ZQGedcomRecord* record) {
  auto* typed = dynamic_cast<Record*>(record);
  if (!typed || !index.try_emplace(key, typed).second) return false;
  list.push_back(typed);
  return true;
}

template <typename Record>
Record* lookUp(const ZQGedcomRecordSet::Index<Record>& index, std::optional<ZQTextView> key) {
  if (!key) return nullptr;
  auto found = index.find(*key);
  return found == index.end() ? nullptr : found->second;
}

template <typename Record>
Record* atPosition(const std::vector<Record*>& list, int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
  return list[static_cast<size_t>(position)];
}

}  // namespace

ZQGedcomRecordSet::ZQGedcomRecordSet(std::optional<ZQTextView> text, ZQGedcomErrors* errors) : errors_(errors) {
  readRecords(text);
}

ZQGedcomRecordSet::~ZQGedcomRecordSet() = default;

void ZQGedcomRecordSet::readRecords(std::optional<ZQTextView> text) {
  if (text) records_ = ZQGedcomRecord::gedcomRecordsFromText(*text, errors_, &numNodes_);
  if (logger_) logger_->addLogString(fromUtf8(fmt::format("Number of Gedcom records is {}\n", count())));
  indexRecords();
  indexNames();
  validate();
}

void ZQGedcomRecordSet::indexRecords() {
  indiRecords_.reserve(kInitialListRoom);
  famRecords_.reserve(kInitialListRoom);
  sourRecords_.reserve(kInitialListRoom);
  fullIndex_.reserve(std::max(kInitialListRoom, records_ ? records_->size() : 0));
  indiIndex_.reserve(kInitialListRoom);
  famIndex_.reserve(kInitialListRoom);
  sourIndex_.reserve(kInitialListRoom);
  if (!records_) return;

  for (const std::unique_ptr<ZQGedcomRecord>& record : *records_) {
    const ZQText& tag = record->tag();
    if (!record->key()) {
      if (tag != u"HEAD" && tag != u"TRLR")
        addError(errors_, ZQGedcomErrorMissingKey, record->lineNumber(), tag + u" record with no key");
      continue;
    }
    // A view of the record's own key, which lives and stays put as long as the record.
    const ZQTextView key = *record->key();
    if (!fullIndex_.try_emplace(key, record.get()).second)
      addError(errors_, ZQGedcomErrorMultiplyDefinedKey, record->lineNumber(), tag + u" " + *record->key());
    // Each kind keeps the first record of a key, even when another kind took the key first.
    if (tag == u"INDI" && indexOnce(indiIndex_, indiRecords_, key, record.get())) continue;
    if (tag == u"FAM" && indexOnce(famIndex_, famRecords_, key, record.get())) continue;
    if (tag == u"SOUR") indexOnce(sourIndex_, sourRecords_, key, record.get());
  }
}

void ZQGedcomRecordSet::indexNames() {
  nameIndex_.reserve(kInitialNameRoom);
  for (ZQGedcomIndiRecord* person : indiRecords_) {
    const ZQTextView personKey = *person->key();
    const ZQGedcomNodes& names = person->nameArray();
    for (size_t i = 0; i < names.size(); ++i) {
      const ZQOptTextView value = names[i]->value();
      if (!value || value->empty()) continue;
      // The first name is parsed already.
      const ZQText nameKey = i == 0 ? person->gedcomName()->key() : ZQGedcomName(value).key();
      std::vector<ZQTextView>& keys = nameIndex_[nameKey];
      // Every person key is listed once in indiRecords and persons are taken
      // one after the other, so a list holds the person's key already exactly
      // when the person put it there last.
      if (keys.empty() || keys.back() != personKey) keys.push_back(personKey);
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
