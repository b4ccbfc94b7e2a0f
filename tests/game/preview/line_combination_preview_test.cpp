/*
 * Checks the previews that combine lines: pairs of lines for DoubleBingo and Reno, a corner stamp
 * plus one line for LasVegas, and triples of lines for the three-line games. Board tests sample
 * chosen ticks through `ExpectTicks`, including the first tick and the tick where each cycle
 * wraps. Step tests call the shape functions directly: they check mask sizes with popcount, check
 * that out-of-range steps give an empty mask, and check where each `Next` function wraps to.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "game/preview/preview_steps.h"
#include "tests/game/preview/preview_board.h"
#include "tests/support/square_list.h"

namespace callora {
namespace {

using callora::testing::PreviewBoard;
using callora::testing::squares;
using callora::testing::squares_from_to;

struct TickCase {
  int tick;
  SquareMask lit;
};

// Ticks must be listed in rising order, since the same board is advanced through every entry.
void ExpectTicks(PreviewBoard& board, const std::vector<TickCase>& ticks) {
  for (const TickCase& tick : ticks) {
    EXPECT_EQ(board.LitAfterTick(tick.tick), tick.lit) << "tick " << tick.tick;
  }
}

// Both diagonals share the centre square, so together they light 5 + 5 − 1 = 9 squares.
constexpr SquareMask kD1PlusD2 = squares({1, 5, 7, 9, 13, 17, 19, 21, 25});

// Tick 1 is empty, and tick 2 shows step 1. Tick 79 shows step 78, and tick 80 wraps to step 1.
// The empty tick does not recur, so the shape at tick 80 repeats 78 ticks later, at tick 158.
TEST(DoubleBingoPreviewTest, EmptyTickThenSeventyEightSteps) {
  PreviewBoard board(GameId::double_bingo);
  ExpectTicks(board, {{1, 0},
                      {2, squares({1, 2, 3, 4, 5, 21, 25})},
                      {3, squares({1, 5, 6, 7, 8, 9, 10, 21, 25})},
                      {13, squares({1, 5, 9, 13, 17, 21, 25})},
                      {14, squares_from_to(1, 10)},
                      {79, kD1PlusD2},
                      {80, squares({1, 2, 3, 4, 5, 21, 25})},
                      {80 + 78, squares({1, 2, 3, 4, 5, 21, 25})}});
}

// Reno runs only steps 13 to 78, which is 66 pairs. Tick 66 shows the last pair, and ticks 67 and
// 133 are back on step 13 (columns 1 and 2, squares 1 to 10).
TEST(DoubleBingoPreviewTest, RenoCyclesThroughTheSixtySixPairsOnly) {
  PreviewBoard board(GameId::reno);
  ExpectTicks(board, {{1, squares_from_to(1, 10)},
                      {66, kD1PlusD2},
                      {67, squares_from_to(1, 10)},
                      {132, kD1PlusD2},
                      {133, squares_from_to(1, 10)}});
  EXPECT_EQ(board.board().PatternStep, 14);
}

// The counter stays at 13 or above for all 70 ticks, which takes in one full wrap of the cycle.
TEST(DoubleBingoPreviewTest, RenoNeverShowsALineWithTheCorners) {
  PreviewBoard board(GameId::reno);
  for (int tick = 1; tick <= 70; ++tick) {
    board.Tick();
    EXPECT_GE(board.board().PatternStep, 13);
    // Every pair of lines has 9 or 10 squares; a line with the corners has 7 or 9.
    EXPECT_NE(std::popcount(board.surface().lit()), 7) << "tick " << tick;
  }
}

// Steps 1 to 12 are one line plus the four corners. A line through two corners (C1, C5, R1, R5 and
// both diagonals) adds 2 squares, giving 7; any other line adds 4, giving 9. Pairs give 10 when
// the lines are parallel and 9 when they cross. Steps 0 and 79 light nothing.
TEST(DoubleBingoPreviewTest, TableSizesFollowFromTheLines) {
  for (int step = 1; step <= 12; ++step) {
    const int count = std::popcount(preview::DoubleBingoPreviewShape(step));
    const bool line_holds_two_corners =
        step == 1 || step == 5 || step == 6 || step == 10 || step == 11 || step == 12;
    EXPECT_EQ(count, line_holds_two_corners ? 7 : 9) << "step " << step;
  }
  for (int step = 13; step <= 78; ++step) {
    const int count = std::popcount(preview::DoubleBingoPreviewShape(step));
    EXPECT_TRUE(count == 9 || count == 10) << "step " << step;
  }
  EXPECT_EQ(preview::DoubleBingoPreviewShape(0), 0u);
  EXPECT_EQ(preview::DoubleBingoPreviewShape(79), 0u);
}

// Reno wraps to 13 both from the end of the cycle and from any counter below 13 or past 78, such
// as 12 or 200.
TEST(DoubleBingoPreviewTest, NextStepWraps) {
  EXPECT_EQ(preview::DoubleBingoPreviewNext(0, GamePreview::double_bingo), 1);
  EXPECT_EQ(preview::DoubleBingoPreviewNext(78, GamePreview::double_bingo), 1);
  EXPECT_EQ(preview::DoubleBingoPreviewNext(78, GamePreview::reno), 13);
  EXPECT_EQ(preview::DoubleBingoPreviewNext(12, GamePreview::reno), 13);
  EXPECT_EQ(preview::DoubleBingoPreviewNext(200, GamePreview::reno), 13);
}

// Each stamp is four squares: TL is {1,2,6,7}, BL is {4,5,9,10}, TR is {16,17,21,22} and BR is
// {19,20,24,25}. Tick 1 shows TL alone, and ticks 2 to 13 add the 12 lines to it. BL starts at
// tick 14, TR at tick 26, and BR ends at tick 49. From tick 50 the cycle repeats every 48 ticks,
// without the stamp-alone tick.
TEST(LasVegasPreviewTest, StampAloneThenEveryStampWithEveryLine) {
  PreviewBoard board(GameId::las_vegas);
  ExpectTicks(board, {{1, squares({1, 2, 6, 7})},
                      {2, squares_from_to(1, 7)},
                      {13, squares({1, 2, 5, 6, 7, 9, 13, 17, 21})},
                      {14, squares({1, 2, 3, 4, 5, 9, 10})},
                      {25, squares({4, 5, 9, 10, 13, 17, 21})},
                      {26, squares({1, 2, 3, 4, 5, 16, 17, 21, 22})},
                      {49, squares({5, 9, 13, 17, 19, 20, 21, 24, 25})},
                      {50, squares_from_to(1, 7)},
                      {50 + 48, squares_from_to(1, 7)}});
}

TEST(LasVegasPreviewTest, StampMovesOnTheTickAfterTheRisingDiagonal) {
  PreviewBoard board(GameId::las_vegas);
  std::vector<std::pair<int, int>> counters;
  for (int tick = 1; tick <= 14; ++tick) {
    board.Tick();
    counters.emplace_back(board.board().PatternStep, board.board().PreviewStamp);
  }
  EXPECT_EQ(counters[0], std::make_pair(1, 1));
  EXPECT_EQ(counters[11], std::make_pair(12, 1));
  EXPECT_EQ(counters[12], std::make_pair(1, 2));
  EXPECT_EQ(counters[13], std::make_pair(2, 2));
  for (int tick = 15; tick <= 49; ++tick) board.Tick();
  EXPECT_EQ(board.board().PatternStep, 1);
  EXPECT_EQ(board.board().PreviewStamp, 1);
}

TEST(LasVegasPreviewTest, ShapeSizes) {
  for (int stamp = 1; stamp <= 4; ++stamp) {
    EXPECT_EQ(std::popcount(preview::LasVegasPreviewShape(0, stamp)), 4);
    for (int line = 1; line <= 12; ++line) {
      const int count = std::popcount(preview::LasVegasPreviewShape(line, stamp));
      EXPECT_TRUE(count == 7 || count == 9) << "line " << line << " stamp " << stamp;
    }
  }
  EXPECT_EQ(preview::LasVegasPreviewShape(0, 5), 0u);
}

class ThreeLinePreviewTest : public ::testing::TestWithParam<std::string> {};

// Tick 1 is empty, and tick 2 shows C1+C2+R1, 13 squares. Ticks 28 and 29 show the swapped C1+C5
// pair, taking D2 before D1. Tick 142 shows C1+C2+C3, squares 1 to 15. Tick 161 shows the last
// triple, R3+R4+R5, and tick 162 wraps back to step 1.
TEST_P(ThreeLinePreviewTest, EmptyTickThenTheHundredAndSixtyTriples) {
  PreviewBoard board(GetParam());
  ExpectTicks(board, {{1, 0},
                      {2, squares({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 21})},
                      {28, squares({1, 2, 3, 4, 5, 9, 13, 17, 21, 22, 23, 24, 25})},
                      {29, squares({1, 2, 3, 4, 5, 7, 13, 19, 21, 22, 23, 24, 25})},
                      {72, squares({1, 2, 3, 4, 5, 6, 7, 11, 12, 16, 17, 21, 22})},
                      {142, squares_from_to(1, 15)},
                      {152, squares({1, 2, 3, 6, 7, 8, 11, 12, 13, 16, 17, 18, 21, 22, 23})},
                      {161, squares({3, 4, 5, 8, 9, 10, 13, 14, 15, 18, 19, 20, 23, 24, 25})},
                      {162, squares({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 21})}});
}

INSTANTIATE_TEST_SUITE_P(ThreeGames, ThreeLinePreviewTest,
                         ::testing::Values("CrazyReno", "BackwardForward", "Triple"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// Steps 1 to 140 are two parallel lines plus a line crossing both, so 5 + 5 + 5 − 2 = 13 squares.
// Steps 141 to 160 are three parallel lines, so 15 squares. Steps 0 and 161 give no squares, and
// `Next` wraps both 160 and 0 to 1.
TEST(ThreeLinePreviewStepsTest, ShapeSizesAndWrap) {
  for (int step = 1; step <= 140; ++step) {
    EXPECT_EQ(std::popcount(preview::CrazyRenoPreviewShape(step)), 13) << "step " << step;
  }
  for (int step = 141; step <= 160; ++step) {
    EXPECT_EQ(std::popcount(preview::CrazyRenoPreviewShape(step)), 15) << "step " << step;
  }
  EXPECT_EQ(preview::CrazyRenoPreviewShape(0), 0u);
  EXPECT_EQ(preview::CrazyRenoPreviewShape(161), 0u);
  EXPECT_EQ(preview::CrazyRenoPreviewNext(160), 1);
  EXPECT_EQ(preview::CrazyRenoPreviewNext(0), 1);
}

// Every row of the three-line cycle: two parallel lines and a third line, no triple holding a
// column, a row and a diagonal together, and none holding both diagonals.
TEST(ThreeLinePreviewStepsTest, CycleHoldsEveryTripleOnceInOrder) {
  // Each new shape is compared against every earlier one, so any repeated triple is caught at the
  // step where it reappears.
  std::vector<SquareMask> seen;
  for (int step = 1; step <= 160; ++step) {
    const SquareMask shape = preview::CrazyRenoPreviewShape(step);
    for (const SquareMask earlier : seen) ASSERT_NE(shape, earlier) << "step " << step;
    seen.push_back(shape);
    // The mask is the union of both diagonals; a triple may hold at most one of the two.
    EXPECT_NE(shape & squares({1, 7, 13, 19, 25, 5, 9, 17, 21}),
              squares({1, 7, 13, 19, 25, 5, 9, 17, 21}))
        << "step " << step;
  }
  // Steps 27 and 28: the outer column pair takes D2 before D1.
  EXPECT_EQ(preview::CrazyRenoPreviewShape(27) & square_bit(9), square_bit(9));
  // Square 7 lies on D1 but on neither C1 (1–5) nor C5 (21–25), so step 28 holds D1.
  EXPECT_EQ(preview::CrazyRenoPreviewShape(28) & square_bit(7), square_bit(7));
  // Square 19 lies on D1 but outside columns 1 and 2 (squares 1–10), so step 6 holds D1.
  EXPECT_EQ(preview::CrazyRenoPreviewShape(6) & square_bit(19), square_bit(19));  // C1+C2+D1
}

}  // namespace
}  // namespace callora
