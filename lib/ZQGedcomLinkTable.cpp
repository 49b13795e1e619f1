#include "ZQGedcomLinkTable.h"

#include <algorithm>
#include <utility>

#include "ZQGedcomRecordSet.h"
#include "platform/ZQParallel.h"

namespace {

// Fewer records than this are read in one piece.
constexpr size_t kMinimumRange = 4096;
// Up to this many links a scan is cheaper than a search.
constexpr size_t kScanLimit = 16;
// Looking a value up waits on memory for its slot; the slots of the
// values a few links on are fetched meanwhile (prefetch).
constexpr size_t kLookAhead = 24;

using Tag = ZQGedcomLinkTable::Tag;

bool isRoleTag(Tag tag) { return tag >= Tag::Famc && tag <= Tag::Chil; }

// The role of a link in a role count, or -1.
int roleOf(const ZQGedcomLinkTable::Link& link, ZQGedcomLinkTable::Roles roles) {
  if (!link.atLevel1) return -1;
  if (roles == ZQGedcomLinkTable::Roles::OfFamily)
    return link.tag >= Tag::Husb && link.tag <= Tag::Chil ? static_cast<int>(link.tag) - static_cast<int>(Tag::Husb)
                                                           : -1;
  return link.tag == Tag::Famc || link.tag == Tag::Fams
             ? static_cast<int>(link.tag) - static_cast<int>(Tag::Famc)
             : -1;
}

// The table's tag of each of a line table's tag numbers, and whether it is
// SEX, worked out from the tag's text the first time a number comes and
// then read by number: records follow each other in their line tables, so
// a range of records meets one table or two.
class TagsOfNumbers {
 public:
  struct Known {
    Tag tag;
    bool sex;
  };
  Known of(const ZQGedcomLineTable& table, const ZQGedcomRecord::Line& line) {
    if (&table != table_) {
      table_ = &table;
      codes_.clear();
    }
    const uint32_t number = line.tag();
    if (number >= codes_.size()) codes_.resize(std::max<size_t>(number + 1, codes_.size() * 2), kUnknown);
    int8_t& code = codes_[number];
    if (code == kUnknown) {
      const ZQText& text = table.tagOf(line);
      code = static_cast<int8_t>(static_cast<int8_t>(ZQGedcomLinkTable::tagOf(text)) | (text == u"SEX" ? kSex : 0));
    }
    return {static_cast<Tag>(code & ~kSex), (code & kSex) != 0};
  }

 private:
  static constexpr int8_t kUnknown = -1;
  static constexpr int8_t kSex = 0x40;
  const ZQGedcomLineTable* table_ = nullptr;
  std::vector<int8_t> codes_;
};

// Calls visit(place, line, tag) for each of the record's lines that the
// table holds, in file order, and sex(line) for its first level-1 SEX line.
template <typename Visit, typename Sex>
void forEachLinkLine(const ZQGedcomLinkTable::RecordLines& record, TagsOfNumbers& tags, Visit visit, Sex sex) {
  if (record.count == 0) return;
  const std::span<const ZQGedcomRecord::Line> lines = record.table->lines(record.first, record.count);
  bool sexSeen = false;
  for (uint32_t i = 0; i < record.count; ++i) {
    const ZQGedcomRecord::Line& line = lines[i];
    if (!line.links() && line.level != 1) continue;
    const TagsOfNumbers::Known known = tags.of(*record.table, line);
    if (known.sex && line.level == 1 && !sexSeen) {
      sexSeen = true;
      sex(line);
    }
    if (line.links() || isRoleTag(known.tag)) visit(i, line, known.tag);
  }
}

}  // namespace

ZQGedcomLinkTable::Tag ZQGedcomLinkTable::tagOf(ZQTextView tag) {
  if (tag.size() == 4) {
    if (tag == u"FAMC") return Tag::Famc;
    if (tag == u"FAMS") return Tag::Fams;
    if (tag == u"HUSB") return Tag::Husb;
    if (tag == u"WIFE") return Tag::Wife;
    if (tag == u"CHIL") return Tag::Chil;
    if (tag == u"SOUR") return Tag::Sour;
  }
  return Tag::Other;
}

ZQGedcomLinkTable::ZQGedcomLinkTable(std::span<const RecordLines> records, const ZQGedcomKeyTable& keys,
                                     bool gedcom7) {
  const size_t count = records.size();
  const size_t ranges = ZQParallel::rangeCount(count, kMinimumRange);
  // One array, each range writing its links from its own place on: a
  // record has no more links than lines, so a range's place is as large as
  // its lines. Only the pages written are taken from the system, and no
  // list grows link by link or is copied.
  std::vector<size_t> starts(ranges + 1, count), places(ranges + 1, 0);
  for (size_t range = 0; range < ranges; ++range) starts[range] = count * range / ranges;
  ZQParallel::runBetween(starts, [&](size_t range, size_t begin, size_t end) {
    size_t lines = 0;
    for (size_t r = begin; r < end; ++r) lines += records[r].count;
    places[range + 1] = lines;
  });
  for (size_t range = 0; range < ranges; ++range) places[range + 1] += places[range];
  // Left unwritten here: the ranges below write every link they hold and
  // every record's span, so the memory is first touched side by side.
  links_.reset(new Link[places[ranges]]);
  spans_.reset(new Span[count]);
  sexes_.reset(new int8_t[count]);
  std::vector<std::vector<uint32_t>> large(ranges);
  ZQParallel::runBetween(starts, [&](size_t range, size_t begin, size_t end) {
    Link* out = links_.get() + places[range];
    // The values to look up, a batch at a time: each value's text is
    // fetched (prefetch) as it joins the batch and read once the batch is
    // full, and then the places of the next few are fetched while one is
    // looked up.
    struct Lookup {
      Link* link;
      ZQGedcomKeyTable::Probe probe;
      ZQTextView value;
    };
    constexpr size_t kBatch = 64;
    Lookup batch[kBatch];
    size_t batched = 0;
    const auto resolve = [&] {
      for (size_t j = 0; j < batched; ++j) batch[j].probe = keys.probeOf(batch[j].value);
      for (size_t j = 0; j < batched; ++j) {
        if (j + kLookAhead < batched) keys.prefetch(batch[j + kLookAhead].probe);
        batch[j].link->target = keys.numberOf(batch[j].value, batch[j].probe);
      }
      batched = 0;
    };
    // The SEX values, read a batch at a time in the same way: the check
    // that wants them reads persons one by one and would wait on each.
    struct SexValue {
      size_t record;
      ZQTextView value;
    };
    SexValue sexBatch[kBatch];
    size_t sexBatched = 0;
    const auto readSexes = [&] {
      for (size_t j = 0; j < sexBatched; ++j) sexes_[sexBatch[j].record] = static_cast<int8_t>(sexValueOf(sexBatch[j].value));
      sexBatched = 0;
    };
    const auto noteSex = [&](size_t record, const ZQGedcomRecord::Line& line) {
      if (!line.hasValue()) return;
      const ZQTextView value = *records[record].table->valueOf(line);
      __builtin_prefetch(value.data());
      sexBatch[sexBatched++] = SexValue{record, value};
      if (sexBatched == kBatch) readSexes();
    };
    TagsOfNumbers tags;
    for (size_t r = begin; r < end; ++r) {
      Link* const first = out;
      sexes_[r] = 0;
      forEachLinkLine(records[r], tags, [&](uint32_t i, const ZQGedcomRecord::Line& line, Tag tag) {
        const ZQGedcomLineTable& table = *records[r].table;
        *out = Link{i, table.lineNumberAt(records[r].first + i), ZQGedcomKeyTable::kNone, tag, line.level == 1,
                    line.links()};
        const ZQOptTextView value = table.valueOf(line);
        // GEDCOM 7.0's @VOID@ is no link, yet it may be a record's key.
        if (line.links() || (gedcom7 && value == u"@VOID@")) {
          __builtin_prefetch(value->data());
          batch[batched++] = Lookup{out, {}, *value};
          if (batched == kBatch) resolve();
        }
        ++out;
      }, [&](const ZQGedcomRecord::Line& line) { noteSex(r, line); });
      spans_[r] = {static_cast<uint32_t>(first - links_.get()), static_cast<uint32_t>(out - first)};
      if (out - first > static_cast<ptrdiff_t>(kScanLimit)) large[range].push_back(static_cast<uint32_t>(r));
    }
    resolve();
    readSexes();
  });
  for (const std::vector<uint32_t>& numbers : large) {
    for (const uint32_t record : numbers) {
      const std::span<const Link> links = linksOf(record);
      std::vector<Link>& sorted = byTarget_[record];
      sorted.assign(links.begin(), links.end());
      std::stable_sort(sorted.begin(), sorted.end(), [](const Link& a, const Link& b) { return a.target < b.target; });
    }
  }
}

ZQGedcomLinkTable::Match ZQGedcomLinkTable::match(uint32_t record, uint32_t keyNumber, Roles roles) const {
  Match result;
  if (keyNumber == ZQGedcomKeyTable::kNone) return result;
  const auto count = [&](const Link& link) {
    const int role = roleOf(link, roles);
    if (role >= 0 && result.count[role]++ == 0) result.firstLine[role] = link.lineNumber;
  };
  if (const auto found = byTarget_.find(record); found != byTarget_.end()) {
    const auto [first, last] =
        std::equal_range(found->second.begin(), found->second.end(), Link{0, 0, keyNumber, Tag::Other, false, false},
                         [](const Link& a, const Link& b) { return a.target < b.target; });
    std::for_each(first, last, count);
    return result;
  }
  for (const Link& link : linksOf(record))
    if (link.target == keyNumber) count(link);
  return result;
}
