#include "platform/ZQParallelSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "TestSupport.h"

// Items that tie often, each carrying its first place, so that a merge that
// took the right run's item first on a tie would show. The sizes give one
// range, an even and an odd number of runs, and runs of unequal length.
TEST(ZQParallelSort, SameOrderAsStdStableSortTiesIncluded) {
  using Item = std::pair<int, size_t>;
  const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
  std::mt19937 random(7);
  for (const size_t count : {size_t{0}, size_t{5}, ZQParallelSort::kMinimumRange * 2,
                             ZQParallelSort::kMinimumRange * 3 + 17, ZQParallelSort::kMinimumRange * 7 + 1}) {
    for (const int distinct : {1, 3, 1000}) {
      SCOPED_TRACE(testing::Message() << count << " items, " << distinct << " keys");
      std::vector<Item> items(count);
      for (size_t i = 0; i < count; ++i) items[i] = {static_cast<int>(random() % distinct), i};
      std::vector<Item> expected = items;
      std::stable_sort(expected.begin(), expected.end(), byKey);
      ThreadLimitScope limit(8);
      ZQParallelSort::stableSort(items, byKey);
      EXPECT_EQ(items, expected);
    }
  }
}
