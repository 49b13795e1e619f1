// ZQMemory::resizeLarge grows a large string without writing its new units
// on one thread: they are cleared in ranges afterwards. Whatever the path,
// the string must read as resize() leaves it: the old units kept, the new
// ones zero, also where the memory held other units before.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/ZQMemory.h"
#include "TestSupport.h"

namespace {

template <typename String>
void expectResizedLikeResize(String text, size_t size) {
  String expected = text;
  expected.resize(size);
  ZQMemory::resizeLarge(text, size);
  ASSERT_EQ(text.size(), size);
  EXPECT_EQ(text.c_str()[size], 0) << "the terminator";
  EXPECT_TRUE(text == expected);
}

// A string whose room holds units other than zero beyond its end.
template <typename String>
String withDirtyRoom(size_t room, size_t kept) {
  String text(room, typename String::value_type('x'));
  text.resize(kept);
  return text;
}

}  // namespace

TEST(ZQMemory, ResizeLargeReadsAsResize) {
  // Sizes on both sides of where the clearing goes side by side (8 MiB),
  // and one that ends inside a huge page.
  constexpr size_t kMiB = size_t{1} << 20;
  struct Case {
    const char* what;
    size_t before;  // units kept
    size_t room;    // units the string's memory held before (0: none)
    size_t after;
  };
  const Case cases[] = {
      {"small, from empty", 0, 0, 1000},
      {"large, from empty", 0, 0, 9 * kMiB + 12345},
      {"large, after a few units", 3, 0, 12 * kMiB},
      {"large, in room that held other units", 5, 12 * kMiB, 12 * kMiB - 7},
      {"just too small to clear side by side", 1, 8 * kMiB, 4 * kMiB},
      {"shrinking", 10 * kMiB, 0, 2 * kMiB},
  };
  for (const size_t threads : {1, 4}) {
    const ThreadLimitScope limit(threads);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
      if (c.room > 0) {
        expectResizedLikeResize(withDirtyRoom<std::u16string>(c.room, c.before), c.after);
        expectResizedLikeResize(withDirtyRoom<std::string>(c.room * 2, c.before * 2), c.after * 2);
      } else {
        expectResizedLikeResize(std::u16string(c.before, u'a'), c.after);
        expectResizedLikeResize(std::string(c.before * 2, 'a'), c.after * 2);
      }
    }
  }
}

TEST(ZQMemory, ResizeForOverwriteKeepsWhatWasThere) {
  // The new units of a large growth are the caller's to write; the old ones
  // stay, the length and the terminator are right, and a growth too small
  // to skip its clearing reads as resize() leaves it.
  constexpr size_t kMiB = size_t{1} << 20;
  struct Case {
    const char* what;
    size_t before;
    size_t room;
    size_t after;
  };
  const Case cases[] = {
      {"small, in room that held other units", 2, 4096, 1000},
      {"large, from empty", 0, 0, 9 * kMiB + 12345},
      {"large, after a few units", 3, 0, 12 * kMiB},
      {"large, in room that held other units", 5, 12 * kMiB, 12 * kMiB - 7},
      {"shrinking", 10 * kMiB, 0, 2 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string text = c.room > 0 ? withDirtyRoom<std::u16string>(c.room, c.before) : std::u16string(c.before, u'a');
    const std::u16string old = text;
    ZQMemory::resizeForOverwrite(text, c.after);
    ASSERT_EQ(text.size(), c.after);
    EXPECT_EQ(text.c_str()[c.after], 0) << "the terminator";
    const size_t kept = std::min(c.before, c.after);
    EXPECT_TRUE(std::equal(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(kept), text.begin()));
    if ((c.after > c.before ? c.after - c.before : 0) * sizeof(char16_t) < 8 * kMiB) {
      EXPECT_TRUE(std::all_of(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(),
                              [](char16_t unit) { return unit == 0; }));
    }
  }
}
