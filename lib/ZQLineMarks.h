#pragma once
// What a Validate found on the lines of one line table: a one-byte code per
// line, indexed like the table's lines, and the reasons of the few lines
// that have any. The lines themselves are matched (see
// ZQGedcomSpecification), so a Validate builds no trees; a tree built
// afterwards, and one built before, carry the same marks as the node
// attributes "validcode" and "validreason" (markTree).
//
// Codes of different lines may be written from different threads at once
// (each record's lines by one thread); the reasons take a lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/ZQText.h"

class ZQNode;

class ZQLineMarks {
 public:
  // A line's code; kNone for a line no Validate has marked.
  enum Code : uint8_t { kNone = 0, kGood, kBadChild, kBad };

  ZQLineMarks() = default;
  ~ZQLineMarks();
  ZQLineMarks(const ZQLineMarks&) = delete;
  ZQLineMarks& operator=(const ZQLineMarks&) = delete;

  // The codes of the table's `count` lines, all kNone when first asked for.
  uint8_t* codes(uint32_t count);
  Code code(uint32_t line) const {
    const uint8_t* codes = codes_.load(std::memory_order_acquire);
    return codes && line < count_ ? static_cast<Code>(codes[line]) : kNone;
  }
  // "good", "badchild", "bad", or null for kNone.
  static const ZQText* codeText(Code code);

  // Removes the codes and reasons of `count` lines from `first`.
  void clear(uint32_t first, uint32_t count);
  void setReason(uint32_t line, ZQText reason);
  std::optional<ZQText> reason(uint32_t line) const;

  // Sets the attributes of the tree of the `count` lines from `first` (its
  // nodes in pre-order are those lines) to the lines' codes and reasons;
  // lines without a code or a reason keep what they have.
  void markTree(uint32_t first, uint32_t count, ZQNode& root) const;

 private:
  std::once_flag made_;
  std::unique_ptr<uint8_t[]> owned_;
  std::atomic<uint8_t*> codes_{nullptr};
  uint32_t count_ = 0;
  mutable std::mutex reasonsLock_;
  std::map<uint32_t, ZQText> reasons_;
};
