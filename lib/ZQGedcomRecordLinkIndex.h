#pragma once
// Which level-1 lines of a record name a given key, and in which role: a
// family's HUSB, WIFE and CHIL lines, or a person's FAMC and FAMS lines, by
// the key's text. The counting operations of the record set (checkIndi and
// the like) ask this; the load's checks use the resolved links of
// ZQGedcomLinkTable instead. Asked once for every link line, scanning the
// named record's lines each time would make a family of 100,000 children
// cost 100,000 scans of 100,000 lines. Records with few
// lines are scanned; a larger one is indexed by value on first use, once.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/ZQText.h"

class ZQGedcomRecord;

class ZQGedcomRecordLinkIndex {
 public:
  static constexpr size_t kMaxRoles = 3;

  // The role tags, in the order of the counts and lists below.
  explicit ZQGedcomRecordLinkIndex(std::initializer_list<const char16_t*> roleTags);

  struct Match {
    std::array<int32_t, kMaxRoles> count{};      // lines per role
    std::array<int32_t, kMaxRoles> firstLine{};  // the first such line's number, 0 without one
    int32_t total() const;
  };
  // How the record's level-1 lines name `value`.
  Match match(const ZQGedcomRecord& record, ZQTextView value);
  // Appends the numbers of those lines, per role, in file order.
  void collect(const ZQGedcomRecord& record, ZQTextView value,
               const std::array<std::vector<int32_t>*, kMaxRoles>& lines);

 private:
  using RoleLines = std::array<std::vector<int32_t>, kMaxRoles>;
  using ValueIndex = std::unordered_map<ZQTextView, RoleLines>;

  int roleOf(ZQTextView tag) const;
  // The record's lines by value, or null for a record small enough to scan.
  const ValueIndex* indexOf(const ZQGedcomRecord& record);
  // Calls visit(role, lineNumber) for the record's role lines naming `value`, in file order.
  template <typename Visit>
  void scan(const ZQGedcomRecord& record, ZQTextView value, Visit visit) const;

  std::vector<ZQText> roleTags_;
  std::unordered_map<const ZQGedcomRecord*, ValueIndex> indexes_;
};
