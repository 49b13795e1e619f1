#pragma once
// Memory for one line table (ZQGedcomLineTable): the texts and tags of its
// lines, and the nodes of the trees built from them. A viewer builds the
// trees of the records it shows, a node per line; taking them from a few
// large blocks instead of one heap allocation each makes them cheaper to
// build, to walk and to release.
//
// Nodes are shared and may outlive the table that built them, so the arena
// counts the nodes it holds and frees its blocks when the last of them and
// its creator are gone. Memory of a node that dies early is not reused. One
// thread fills an arena at a time; a load split over threads gives each of
// its ranges an arena of its own.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <unordered_map>
#include <vector>

#include "ZQNode.h"
#include "platform/ZQText.h"

class ZQNodeArena {
 public:
  // The arena starts with one reference, its creator's; see release().
  static ZQNodeArena* create();
  void release();

  void* allocate(size_t size, size_t alignment);
  // A copy of the text that lives as long as the arena.
  ZQTextView copy(ZQTextView text);
  // Keeps `owner` (which keeps `text` alive) as long as the arena; hold()
  // then gives views into that text as they are.
  void keepText(std::shared_ptr<const void> owner, ZQTextView text);
  // A view of the text that lives as long as the arena: the text itself
  // when it lies in the kept text, else a copy.
  ZQTextView hold(ZQTextView text) { return textOwner_ && liesIn(text, keptText_) ? text : copy(text); }
  // Whether `text` lies inside `outer`.
  static bool liesIn(ZQTextView text, ZQTextView outer) {
    const auto start = reinterpret_cast<uintptr_t>(outer.data());
    const auto at = reinterpret_cast<uintptr_t>(text.data());
    return at >= start && (at - start) / sizeof(char16_t) + text.size() <= outer.size();
  }
  // One shared copy of each distinct name (tags repeat all through a file),
  // numbered from 0 in the order first met.
  uint32_t internNumber(ZQTextView name);
  const ZQText& name(uint32_t number) const { return *nameList_[number]; }
  // Memory for child lists (ZQNode::reserveChildren): taken from the
  // blocks and given back only with them.
  std::pmr::memory_resource* listMemory() { return &listMemory_; }
  // Whether the list's memory is an arena's.
  static bool holdsList(const ZQNodeList& list);

  // An allocator for std::allocate_shared: each allocation holds a reference.
  template <typename T>
  class Allocator {
   public:
    using value_type = T;
    explicit Allocator(ZQNodeArena* arena) : arena_(arena) {}
    template <typename U>
    Allocator(const Allocator<U>& other) : arena_(other.arena()) {}

    T* allocate(size_t n) {
      arena_->retain();
      return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T*, size_t) { arena_->release(); }
    ZQNodeArena* arena() const { return arena_; }
    template <typename U>
    bool operator==(const Allocator<U>& other) const { return arena_ == other.arena(); }

   private:
    ZQNodeArena* arena_;
  };

  // Holds the creator's reference.
  struct Releaser {
    void operator()(ZQNodeArena* arena) const;
  };
  using Owner = std::unique_ptr<ZQNodeArena, Releaser>;

 private:
  ZQNodeArena() = default;
  void retain() { references_.fetch_add(1, std::memory_order_relaxed); }

  class ListMemory : public std::pmr::memory_resource {
   public:
    explicit ListMemory(ZQNodeArena* arena) : arena_(arena) {}

   private:
    void* do_allocate(size_t bytes, size_t alignment) override { return arena_->allocate(bytes, alignment); }
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    ZQNodeArena* arena_;
  };

  std::atomic<size_t> references_{1};
  ListMemory listMemory_{this};

  std::shared_ptr<const void> textOwner_;
  ZQTextView keptText_;
  std::unordered_map<ZQTextView, uint32_t> names_;
  std::vector<std::unique_ptr<ZQText>> nameList_;  // by number
  // The names of up to four units last interned (nearly every tag), each
  // slot found by a hash of the units packed into one word and compared as
  // that word and the length, so most lines find their tag without reading
  // any text. A slot not yet used has length 0, which no name it takes has.
  struct RecentName {
    uint64_t units = 0;
    uint32_t size = 0;
    uint32_t number = 0;
  };
  std::array<RecentName, 256> recentNames_{};
  // The full lookup, for names not in the slots.
  uint32_t internInTable(ZQTextView name);
  // Blocks of huge-page size start on a huge-page boundary, so that the
  // system can back them with huge pages whole.
  struct BlockRelease {
    size_t alignment;
    void operator()(std::byte* block) const { ::operator delete(block, std::align_val_t(alignment)); }
  };
  std::vector<std::unique_ptr<std::byte, BlockRelease>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
  size_t nextBlockSize_ = 0;
};
