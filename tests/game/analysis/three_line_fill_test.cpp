#include <gtest/gtest.h>

#include <initializer_list>

#include "analysis_bench.h"

namespace callora::testing {
namespace {

// The three-line counts of one card after the analysis has run its four fill-ins.
class ThreeLineCounts : public ::testing::Test {
 protected:
  AnalysisBench bench{GameId::crazy_reno, 100};

  void Analyze(std::initializer_list<int> squares) {
    bench.cover(1, squares);
    bench.analyses.AnalyzeCrazyReno();
    ASSERT_EQ(bench.analyses.combination_rows(), 220);
  }
  int count(int combination) const { return bench.analyses.CombinationCount(combination, 1); }
};

TEST_F(ThreeLineCounts, CentreOnlyCountsInTheCombinationsThroughIt) {
  Analyze({13});
  int ones = 0;
  int zeros = 0;
  for (int k = 1; k <= 220; ++k) {
    ones += count(k) == 1 ? 1 : 0;
    zeros += count(k) == 0 ? 1 : 0;
  }
  EXPECT_EQ(ones, 164);
  EXPECT_EQ(zeros, 56);
}

TEST_F(ThreeLineCounts, FullCardHoldsEverySize) {
  Analyze(
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
  for (int k = 1; k <= 220; ++k) {
    const int size = k <= 140 || (k >= 189 && k <= 200) ? 13 : k <= 188 ? 12 : 15;
    EXPECT_EQ(count(k), size) << "combination " << k;
  }
  EXPECT_EQ(bench.analyses.CardBest(1), 0);
  EXPECT_EQ(bench.analyses.GroupBest(1, 1), 13);
  EXPECT_EQ(bench.analyses.GroupBest(2, 1), 12);
  EXPECT_EQ(bench.analyses.GroupBest(4, 1), 15);
}

TEST_F(ThreeLineCounts, ColumnsBAndOWithTheFallingDiagonal) {
  Analyze({1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 7, 13, 19});
  EXPECT_EQ(count(28), 13);
  EXPECT_EQ(count(27), 11);
}

TEST_F(ThreeLineCounts, LastRowAndColumnTriplesOutOfOrder) {
  Analyze({3, 8, 13, 18, 23, 4, 9, 14, 19, 24, 5, 10, 15, 20, 25});
  EXPECT_EQ(count(209), 15);
  EXPECT_EQ(count(210), 10);
}

TEST_F(ThreeLineCounts, LastColumnTriple) {
  Analyze({11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
  EXPECT_EQ(count(219), 15);
  EXPECT_EQ(count(220), 10);
}

TEST_F(ThreeLineCounts, ColumnIWithBothDiagonals) {
  Analyze({6, 7, 8, 9, 10, 1, 13, 19, 25, 5, 17, 21});
  EXPECT_EQ(count(170), 12);
  EXPECT_EQ(bench.analyses.CardBest(1), 0);
}

// One more covered square raises exactly the combinations through it: 100 on two lines, 136
// on three, 164 for the centre. Each fill-in adds only its own squares.
TEST(ThreeLineFill, OneSquareRaisesTheCombinationsThroughIt) {
  for (const auto& [square, raised] :
       {std::pair{2, 100}, {7, 136}, {13, 164}, {25, 136}, {24, 100}}) {
    AnalysisBench bench(GameId::triple, 100);
    bench.cover(2, {square});
    bench.analyses.AnalyzeCrazyReno();
    int changed = 0;
    for (int k = 1; k <= 220; ++k) {
      const int difference =
          bench.analyses.CombinationCount(k, 2) - bench.analyses.CombinationCount(k, 1);
      EXPECT_TRUE(difference == 0 || difference == 1);
      changed += difference;
    }
    EXPECT_EQ(changed, raised) << "square " << square;
  }
}

TEST(ThreeLineFill, EachFillInAddsItsOwnSquaresAgain) {
  AnalysisBench bench(GameId::crazy_reno, 100);
  bench.cover(1, {1, 9, 17, 25});
  bench.analyses.AnalyzeCrazyReno();
  const int before = bench.analyses.CombinationCount(197, 1);  // B + R1 + D1 holds 1 and 25
  ASSERT_EQ(before, 2);
  bench.analyses.AnalyzeCrazyReno1();   // square 1 again
  bench.analyses.AnalyzeCrazyReno1a();  // square 9: not in 197
  bench.analyses.AnalyzeCrazyReno1c();  // square 25 again
  EXPECT_EQ(bench.analyses.CombinationCount(197, 1), 4);
}

// The fill-ins add into the table their caller sized; after another game's analysis the table
// has other rows, and a fill-in leaves it alone rather than write past it.
TEST(ThreeLineFill, LeavesATableOfAnotherSizeAlone) {
  AnalysisBench bench(GameId::crazy_reno, 100);
  bench.cover(1, {1, 2, 3, 4, 5});
  bench.analyses.AnalyzeSingleBingo();
  bench.analyses.AnalyzeCrazyReno1();
  bench.analyses.AnalyzeDoubleBingo2();
  EXPECT_EQ(bench.analyses.combination_rows(), 12);
  EXPECT_EQ(bench.analyses.CombinationCount(1, 1), 5);
  EXPECT_EQ(bench.analyses.CombinationCount(2, 1), 0);
}

}  // namespace
}  // namespace callora::testing
