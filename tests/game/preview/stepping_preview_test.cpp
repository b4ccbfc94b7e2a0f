/*
 * Checks the stepping previews, where each preview tick lights one shape from a game's list and
 * moves the board's PatternStep on, starting over after the last shape. A parameterised test
 * drives a newly opened PreviewBoard tick by tick and compares the lit squares with each game's
 * shapes, written out square by square. The first tick is expected to light nothing, so step k
 * shows after tick k + 1. Edge tests check the centre square for two games, and check
 * SteppingPreviewShape and SteppingPreviewNext on counters outside a preview's range.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/preview/preview_steps.h"
#include "tests/game/preview/preview_board.h"
#include "tests/support/game_test_name.h"
#include "tests/support/square_list.h"

namespace callora {
namespace {

using callora::testing::PreviewBoard;
using callora::testing::squares;
using callora::testing::squares_from_to;

// A stepping preview's shapes of steps 1 to n, written out square by square.
struct SteppingCase {
  GameId game;
  // Index 0 holds step 1's shape; the vector's size n is how many ticks one round takes.
  std::vector<SquareMask> steps;
};

// Lets gtest name a failing case by its game key instead of printing the struct's bytes.
void PrintTo(const SteppingCase& stepping, std::ostream* out) {
  *out << game_row(stepping.game).key;
}

class SteppingPreviewTest : public ::testing::TestWithParam<SteppingCase> {};

// Tick 1 lights nothing and tick k + 1 lights step k, so a round of n steps ends at tick n + 1.
// Ticks n + 2 to 2n + 1 must then repeat the shapes. For Letter H, with n = 2: tick 2 shows the H,
// tick 3 the sideways H, and tick 4 the H again.
TEST_P(SteppingPreviewTest, ShowsNothingThenEveryStepInOrderThenStartsAgain) {
  const std::vector<SquareMask>& steps = GetParam().steps;
  const int n = static_cast<int>(steps.size());
  PreviewBoard board(GetParam().game);
  EXPECT_EQ(board.LitAfterTick(1), 0u);
  for (int step = 1; step <= n; ++step) {
    EXPECT_EQ(board.LitAfterTick(step + 1), steps[static_cast<std::size_t>(step - 1)])
        << "step " << step;
  }
  // After the tick that shows the last step, the counter has gone back to 1 rather than on to n +
  // 1; the second round depends on this.
  EXPECT_EQ(board.board().PatternStep, 1);
  for (int step = 1; step <= n; ++step) {
    // LitAfterTick runs only the ticks still missing, so this carries on from tick n + 1 on the
    // same board.
    EXPECT_EQ(board.LitAfterTick(n + step + 1), steps[static_cast<std::size_t>(step - 1)])
        << "second round, step " << step;
  }
}

// Columns C1 to C5 are runs of five consecutive squares, and rows R1 to R5 take every fifth
// square; D1 and D2 are the two diagonals, which cross at square 13.
constexpr SquareMask kC1 = squares({1, 2, 3, 4, 5});
constexpr SquareMask kC2 = squares({6, 7, 8, 9, 10});
constexpr SquareMask kC3 = squares({11, 12, 13, 14, 15});
constexpr SquareMask kC4 = squares({16, 17, 18, 19, 20});
constexpr SquareMask kC5 = squares({21, 22, 23, 24, 25});
constexpr SquareMask kR1 = squares({1, 6, 11, 16, 21});
constexpr SquareMask kR2 = squares({2, 7, 12, 17, 22});
constexpr SquareMask kR3 = squares({3, 8, 13, 18, 23});
constexpr SquareMask kR4 = squares({4, 9, 14, 19, 24});
constexpr SquareMask kR5 = squares({5, 10, 15, 20, 25});
constexpr SquareMask kD1 = squares({1, 7, 13, 19, 25});
constexpr SquareMask kD2 = squares({5, 9, 13, 17, 21});

// The four 2x2 corner stamps. Double Postage Stamp's six steps are the six pairs that four stamps
// make.
constexpr SquareMask kTL = squares({1, 2, 6, 7});
constexpr SquareMask kBL = squares({4, 5, 9, 10});
constexpr SquareMask kTR = squares({16, 17, 21, 22});
constexpr SquareMask kBR = squares({19, 20, 24, 25});

// Double Horizontal's ten steps are the pairs of the five rows, each row with every later one (5 ×
// 4 / 2 = 10). Six Pack's 24 steps are the twelve blocks three columns wide and two rows tall,
// then the twelve blocks two columns wide and three rows tall.
INSTANTIATE_TEST_SUITE_P(
    ElevenPreviews, SteppingPreviewTest,
    ::testing::Values(
        SteppingCase{GameId::single_bingo,
                     {kC1, kC2, kC3, kC4, kC5, kR1, kR2, kR3, kR4, kR5, kD1, kD2}},
        SteppingCase{GameId::single_hardway, {kC1, kC2, kC4, kC5, kR1, kR2, kR4, kR5}},
        SteppingCase{GameId::letter_h,
                     {squares({1, 2, 3, 4, 5, 8, 13, 18, 21, 22, 23, 24, 25}),
                      squares({1, 5, 6, 10, 11, 12, 13, 14, 15, 16, 20, 21, 25})}},
        SteppingCase{
            GameId::letter_l,
            {squares({1, 2, 3, 4, 5, 10, 15, 20, 25}), squares({5, 10, 15, 20, 21, 22, 23, 24, 25}),
             squares({1, 6, 11, 16, 21, 22, 23, 24, 25}), squares({1, 2, 3, 4, 5, 6, 11, 16, 21})}},
        SteppingCase{GameId::letter_t,
                     {squares({1, 6, 11, 12, 13, 14, 15, 16, 21}),
                      squares({3, 8, 13, 18, 21, 22, 23, 24, 25}),
                      squares({5, 10, 11, 12, 13, 14, 15, 20, 25}),
                      squares({1, 2, 3, 4, 5, 8, 13, 18, 23})}},
        SteppingCase{GameId::arrow,
                     {squares({5, 6, 9, 11, 13, 16, 17, 21, 22, 23, 24}),
                      squares({1, 7, 10, 13, 15, 19, 20, 22, 23, 24, 25}),
                      squares({2, 3, 4, 5, 9, 10, 13, 15, 17, 20, 21}),
                      squares({1, 2, 3, 4, 6, 7, 11, 13, 16, 19, 25})}},
        SteppingCase{GameId::kite_with_tail,
                     {squares({1, 2, 6, 7, 13, 19, 25}), squares({5, 9, 13, 16, 17, 21, 22}),
                      squares({1, 7, 13, 19, 20, 24, 25}), squares({4, 5, 9, 10, 13, 17, 21})}},
        SteppingCase{GameId::double_postage_stamp,
                     {kTL | kBL, kTL | kTR, kTL | kBR, kBL | kTR, kBL | kBR, kTR | kBR}},
        SteppingCase{GameId::double_horizontal,
                     {kR1 | kR2, kR1 | kR3, kR1 | kR4, kR1 | kR5, kR2 | kR3, kR2 | kR4, kR2 | kR5,
                      kR3 | kR4, kR3 | kR5, kR4 | kR5}},
        SteppingCase{
            GameId::nine_pack,
            {squares({1, 2, 3, 6, 7, 8, 11, 12, 13}), squares({6, 7, 8, 11, 12, 13, 16, 17, 18}),
             squares({11, 12, 13, 16, 17, 18, 21, 22, 23}), squares({2, 3, 4, 7, 8, 9, 12, 13, 14}),
             squares({7, 8, 9, 12, 13, 14, 17, 18, 19}),
             squares({12, 13, 14, 17, 18, 19, 22, 23, 24}),
             squares({3, 4, 5, 8, 9, 10, 13, 14, 15}), squares({8, 9, 10, 13, 14, 15, 18, 19, 20}),
             squares({13, 14, 15, 18, 19, 20, 23, 24, 25})}},
        SteppingCase{GameId::six_pack,
                     {squares({1, 2, 6, 7, 11, 12}),     squares({6, 7, 11, 12, 16, 17}),
                      squares({11, 12, 16, 17, 21, 22}), squares({2, 3, 7, 8, 12, 13}),
                      squares({7, 8, 12, 13, 17, 18}),   squares({12, 13, 17, 18, 22, 23}),
                      squares({3, 4, 8, 9, 13, 14}),     squares({8, 9, 13, 14, 18, 19}),
                      squares({13, 14, 18, 19, 23, 24}), squares({4, 5, 9, 10, 14, 15}),
                      squares({9, 10, 14, 15, 19, 20}),  squares({14, 15, 19, 20, 24, 25}),
                      squares({1, 2, 3, 6, 7, 8}),       squares({2, 3, 4, 7, 8, 9}),
                      squares({3, 4, 5, 8, 9, 10}),      squares({6, 7, 8, 11, 12, 13}),
                      squares({7, 8, 9, 12, 13, 14}),    squares({8, 9, 10, 13, 14, 15}),
                      squares({11, 12, 13, 16, 17, 18}), squares({12, 13, 14, 17, 18, 19}),
                      squares({13, 14, 15, 18, 19, 20}), squares({16, 17, 18, 21, 22, 23}),
                      squares({17, 18, 19, 22, 23, 24}), squares({18, 19, 20, 23, 24, 25})}}),
    [](const ::testing::TestParamInfo<SteppingCase>& info) {
      // Gives each instance a readable test name built from its game.
      return callora::testing::GameTestName(info.param.game);
    });

// Single Hardway's eight steps leave out C3, R3 and both diagonals, which are the lines through
// square 13. Twenty ticks cover the empty tick, two full rounds and part of a third.
TEST(SteppingPreviewEdgeTest, SingleHardwayNeverShowsTheCentre) {
  PreviewBoard board(GameId::single_hardway);
  for (int tick = 1; tick <= 20; ++tick) {
    EXPECT_EQ(board.LitAfterTick(tick) & square_bit(13), 0u) << "tick " << tick;
  }
}

// Each of Nine Pack's nine 3x3 blocks holds square 13, so the centre stays lit from the first step
// (tick 2) on. Tick 1 is left out because it lights nothing.
TEST(SteppingPreviewEdgeTest, NinePackLightsTheCentreFromTickTwoOn) {
  PreviewBoard board(GameId::nine_pack);
  for (int tick = 2; tick <= 20; ++tick) {
    EXPECT_EQ(board.LitAfterTick(tick) & square_bit(13), square_bit(13)) << "tick " << tick;
  }
}

// Letter H has steps 1 and 2 only. Counters of 13 and -1 give an empty shape, and Next sends both
// 13 and the last step, 2, back to 1.
TEST(SteppingPreviewEdgeTest, StrayCounterShowsNothingAndLeadsBackToStepOne) {
  const preview::SteppingPreview letter_h = preview::kLetterHShapes;
  EXPECT_EQ(preview::SteppingPreviewShape(letter_h, 13), 0u);
  EXPECT_EQ(preview::SteppingPreviewShape(letter_h, -1), 0u);
  EXPECT_EQ(preview::SteppingPreviewNext(letter_h, 13), 1);
  EXPECT_EQ(preview::SteppingPreviewNext(letter_h, 2), 1);
  EXPECT_EQ(preview::SteppingPreviewNext(letter_h, 1), 2);
}

}  // namespace
}  // namespace callora
