/*
 * Tests the one-based containers. OneBased is a fixed table, OneBasedVector is sized at run time,
 * and OneBasedRows is a grid stored as one contiguous run. In each, index 1 is the first entry,
 * last() is the highest valid index, and iteration covers entries 1 to N only. A debug build
 * asserts on a row or entry index outside that range.
 */
#include "game/state/one_based.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace callora {
namespace {

// Being constexpr, these checks show that indexing, last() and size() all work at compile time.
constexpr OneBased<int, 4> kSteps{{10, 20, 30, 40}};
static_assert(kSteps[1] == 10 && kSteps[4] == 40);
static_assert(kSteps.last() == 4 && kSteps.size() == 4);

TEST(OneBased, IndexOneIsTheFirstEntryAndIterationRunsOneToN) {
  OneBased<std::int16_t, 5> table;
  // index * 11 is an int, so it is narrowed explicitly to the table's entry type.
  for (int index = 1; index <= 5; ++index) table[index] = static_cast<std::int16_t>(index * 11);
  // The iterators cover exactly the five entries in order, with no slot for index 0.
  EXPECT_EQ(std::vector<std::int16_t>(table.begin(), table.end()),
            (std::vector<std::int16_t>{11, 22, 33, 44, 55}));
  table.fill(7);
  for (int index = 1; index <= 5; ++index) EXPECT_EQ(table[index], 7) << index;
}

TEST(OneBased, TablesCompareEntryByEntry) {
  OneBased<int, 3> left{{1, 2, 3}};
  const OneBased<int, 3> right{{1, 2, 3}};
  EXPECT_EQ(left, right);
  left[3] = 4;
  EXPECT_NE(left, right);
}

TEST(OneBasedVector, HoldsEntriesOneToTheCountAssigned) {
  // An empty vector has last() equal to 0, so no index is held.
  OneBasedVector<std::int16_t> table;
  EXPECT_EQ(table.last(), 0);
  EXPECT_FALSE(table.holds(1));
  table.assign(3, 9);
  EXPECT_EQ(table.last(), 3);
  EXPECT_FALSE(table.holds(0));
  EXPECT_TRUE(table.holds(1));
  EXPECT_TRUE(table.holds(3));
  EXPECT_FALSE(table.holds(4));
  table[3] = 5;
  EXPECT_EQ(table[1], 9);
  EXPECT_EQ(table[3], 5);
  // A negative count leaves the table empty rather than failing.
  table.assign(-2, 1);
  EXPECT_EQ(table.last(), 0);
}

TEST(OneBasedRows, EachRowLiesRightAfterThePreviousOne) {
  OneBasedRows<std::int16_t> rows;
  rows.assign(3, 4, 0);
  EXPECT_EQ(rows.rows(), 3);
  EXPECT_EQ(rows.width(), 4);
  // row(r) points at the row's first entry, and rows follow one another with width entries apiece,
  // so row 3 starts 2 × 4 = 8 entries after row 1.
  EXPECT_EQ(rows.row(2), rows.row(1) + 4);
  EXPECT_EQ(rows.row(3), rows.row(1) + 8);
  // Only the row index is checked: row(2)[3] is row(1) + 4 + 3, the same entry that row(1)[7]
  // reads below.
  rows.row(2)[3] = 6;            // the last entry of row 2 ...
  EXPECT_EQ(rows.row(3)[0], 0);  // ... is not the first of row 3
  EXPECT_EQ(rows.row(1)[7], 6);
}

#ifndef NDEBUG
using OneBasedDeathTest = ::testing::Test;

// The asserts exist only when NDEBUG is unset, hence the guard around these tests. The threadsafe
// style re-runs the test binary for each death. Each container dies on index 0 and on one past its
// last index.
TEST_F(OneBasedDeathTest, ADebugBuildStopsOnAnIndexOutsideTheTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  OneBased<int, 4> fixed;
  EXPECT_DEATH(fixed[0] = 1, "Assertion");
  EXPECT_DEATH(fixed[5] = 1, "Assertion");
  OneBasedVector<int> sized;
  sized.assign(2, 0);
  EXPECT_DEATH(sized[0] = 1, "Assertion");
  EXPECT_DEATH(sized[3] = 1, "Assertion");
  OneBasedRows<int> rows;
  rows.assign(2, 3, 0);
  EXPECT_DEATH(rows.row(0)[0] = 1, "Assertion");
  EXPECT_DEATH(rows.row(3)[0] = 1, "Assertion");
}
#endif

}  // namespace
}  // namespace callora
