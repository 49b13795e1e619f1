/*
 * Finds which role-tagged level-1 lines of a record carry a given value. match and collect both
 * ask indexOf first: null means the record is scanned afresh, otherwise the value is looked up in
 * an index kept for later calls. That index is keyed by the record's address and holds views of
 * its values, so an indexed record must stay alive with its lines unchanged while this object is
 * in use.
 */
#include "ZQGedcomRecordLinkIndex.h"

#include "ZQGedcomRecord.h"

namespace {

// Up to this many lines a scan is cheaper than an index.
constexpr int32_t kScanLimit = 16;

}  // namespace

ZQGedcomRecordLinkIndex::ZQGedcomRecordLinkIndex(std::initializer_list<const char16_t*> roleTags) {
  // Tags past kMaxRoles are dropped, so a role from roleOf always fits the fixed arrays.
  for (const char16_t* tag : roleTags)
    if (roleTags_.size() < kMaxRoles) roleTags_.emplace_back(tag);
}

int32_t ZQGedcomRecordLinkIndex::Match::total() const {
  int32_t sum = 0;
  for (int32_t n : count) sum += n;
  return sum;
}

int ZQGedcomRecordLinkIndex::roleOf(ZQTextView tag) const {
  for (size_t role = 0; role < roleTags_.size(); ++role)
    if (roleTags_[role] == tag) return static_cast<int>(role);
  return -1;
}

template <typename Visit>
void ZQGedcomRecordLinkIndex::scan(const ZQGedcomRecord& record, ZQTextView value, Visit visit) const {
  for (const ZQGedcomRecord::Line& line : record.lines()) {
    // An absent value equals no text, not even an empty one.
    if (line.level != 1 || record.valueOf(line) != value) continue;
    const int role = roleOf(record.tagOf(line));
    if (role >= 0) visit(role, record.lineNumberOf(line));
  }
}

const ZQGedcomRecordLinkIndex::ValueIndex* ZQGedcomRecordLinkIndex::indexOf(const ZQGedcomRecord& record) {
  // Lines of all levels count here: 16 are scanned, 17 get an index.
  if (record.numNodes() <= kScanLimit) return nullptr;
  auto [found, added] = indexes_.try_emplace(&record);
  if (!added) return &found->second;
  ValueIndex& index = found->second;
  for (const ZQGedcomRecord::Line& line : record.lines()) {
    if (line.level != 1 || !line.hasValue()) continue;
    const int role = roleOf(record.tagOf(line));
    // Appending in file order lets match take front() as the first line.
    if (role >= 0) index[*record.valueOf(line)][static_cast<size_t>(role)].push_back(record.lineNumberOf(line));
  }
  return &index;
}

ZQGedcomRecordLinkIndex::Match ZQGedcomRecordLinkIndex::match(const ZQGedcomRecord& record, ZQTextView value) {
  Match result;
  const ValueIndex* index = indexOf(record);
  if (!index) {
    scan(record, value, [&result](int role, int32_t line) {
      if (result.count[role]++ == 0) result.firstLine[role] = line;
    });
    return result;
  }
  auto found = index->find(value);
  if (found == index->end()) return result;
  for (size_t role = 0; role < kMaxRoles; ++role) {
    const std::vector<int32_t>& lines = found->second[role];
    result.count[role] = static_cast<int32_t>(lines.size());
    if (!lines.empty()) result.firstLine[role] = lines.front();
  }
  return result;
}

void ZQGedcomRecordLinkIndex::collect(const ZQGedcomRecord& record, ZQTextView value,
                                      const std::array<std::vector<int32_t>*, kMaxRoles>& lines) {
  const ValueIndex* index = indexOf(record);
  if (!index) {
    scan(record, value, [&lines](int role, int32_t line) {
      // A null list skips its role.
      if (lines[role]) lines[role]->push_back(line);
    });
    return;
  }
  auto found = index->find(value);
  if (found == index->end()) return;
  for (size_t role = 0; role < kMaxRoles; ++role)
    if (lines[role]) lines[role]->insert(lines[role]->end(), found->second[role].begin(), found->second[role].end());
}
