/*
 * Checks the previews that blink a single shape. A newly opened board lights the game's shape,
 * then shows nothing or the centre alone, then the shape again, and keeps alternating;
 * "layer_cake" runs the opposite phase, starting dark. `PreviewBoard` advances the board tick by
 * tick, and `LitAfterTick` reads the lit squares as a mask. The counter tests trace `PatternStep`
 * after each tick. A last test feeds the step functions a counter that lies outside the cycle.
 */
#include <gtest/gtest.h>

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

// Square 13 is the centre of the 25-square card.
constexpr SquareMask kCentre = square_bit(13);

// What the preview shows after the first three ticks of a newly opened board.
struct BlinkCase {
  GameId game;
  SquareMask tick1;
  SquareMask tick2;
  SquareMask tick3;
};

// Names a failing case by its game key instead of printing raw fields.
void PrintTo(const BlinkCase& blink, std::ostream* out) {
  *out << game_row(blink.game).key;
}

class BlinkingPreviewTest : public ::testing::TestWithParam<BlinkCase> {};

// The cycle has length two, so every even tick must match tick 2 (40 here) and every odd tick must
// match tick 3 (41 here).
TEST_P(BlinkingPreviewTest, BlinksItsShapeFromTheFirstTicks) {
  PreviewBoard board(GetParam().game);
  EXPECT_EQ(board.LitAfterTick(1), GetParam().tick1);
  EXPECT_EQ(board.LitAfterTick(2), GetParam().tick2);
  EXPECT_EQ(board.LitAfterTick(3), GetParam().tick3);
  // The blink goes on for as long as the board is open.
  EXPECT_EQ(board.LitAfterTick(40), GetParam().tick2);
  EXPECT_EQ(board.LitAfterTick(41), GetParam().tick3);
}

constexpr SquareMask kBO = squares({1, 2, 3, 4, 5, 21, 22, 23, 24, 25});
constexpr SquareMask kCross = squares({3, 8, 11, 12, 13, 14, 15, 18, 23});
constexpr SquareMask kSmallFrame = squares({7, 8, 9, 12, 13, 14, 17, 18, 19});
constexpr SquareMask kLargeFrame =
    squares({1, 2, 3, 4, 5, 6, 10, 11, 15, 16, 20, 21, 22, 23, 24, 25});
constexpr SquareMask kLetterX = squares({1, 5, 7, 9, 13, 17, 19, 21, 25});
constexpr SquareMask kFieldGoal = squares({1, 2, 3, 8, 13, 14, 15, 18, 21, 22, 23});
constexpr SquareMask kDiamond = squares({3, 7, 9, 11, 15, 17, 19, 23});
constexpr SquareMask kLucky7 = squares({1, 5, 6, 9, 11, 13, 16, 17, 21});
constexpr SquareMask kLayerCake = squares({1, 3, 5, 6, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 25});

// The blackout and odd/even blackout previews light all 25 squares and then only the centre. The
// small frame also falls back to the centre alone. The other games go dark between shapes.
INSTANTIATE_TEST_SUITE_P(
    TenPreviews, BlinkingPreviewTest,
    ::testing::Values(BlinkCase{GameId::old_fashioned_bo, kBO, 0, kBO},
                      BlinkCase{GameId::large_cross, kCross, 0, kCross},
                      BlinkCase{GameId::blackout_bingo, squares_from_to(1, 25), kCentre,
                                squares_from_to(1, 25)},
                      BlinkCase{GameId::odd_even_blackout_bingo, squares_from_to(1, 25), kCentre,
                                squares_from_to(1, 25)},
                      BlinkCase{GameId::small_picture_frame, kSmallFrame, kCentre, kSmallFrame},
                      BlinkCase{GameId::large_picture_frame, kLargeFrame, 0, kLargeFrame},
                      BlinkCase{GameId::letter_x, kLetterX, 0, kLetterX},
                      BlinkCase{GameId::field_goal, kFieldGoal, 0, kFieldGoal},
                      BlinkCase{GameId::large_diamond, kDiamond, 0, kDiamond},
                      BlinkCase{GameId::lucky7, kLucky7, 0, kLucky7},
                      BlinkCase{GameId::layer_cake, 0, kLayerCake, 0}),
    [](const ::testing::TestParamInfo<BlinkCase>& info) {
      return callora::testing::GameTestName(info.param.game);
    });

// The counter starts at 0 and then alternates between 1 and 2, never returning to 0.
TEST(BlinkingPreviewCounterTest, EvenPhaseRunsZeroOneTwoOneTwo) {
  PreviewBoard board(GameId::letter_x);
  std::vector<int> steps;
  for (int tick = 0; tick < 6; ++tick) {
    board.Tick();
    steps.push_back(board.board().PatternStep);
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

// The counter alternates between 1 and 0, so it passes through 0 on every second tick.
TEST(BlinkingPreviewCounterTest, OddPhaseRunsZeroOneZeroOne) {
  PreviewBoard board(GameId::layer_cake);
  std::vector<int> steps;
  for (int tick = 0; tick < 4; ++tick) {
    board.Tick();
    steps.push_back(board.board().PatternStep);
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 0, 1, 0}));
}

// The small frame keeps the centre lit on every tick, because both its shape and its dark phase
// include square 13. The diamond never lights the centre, because its shape leaves out 13 and its
// dark phase is empty.
TEST(BlinkingPreviewCentreTest, CentreRules) {
  PreviewBoard small_frame(GameId::small_picture_frame);
  PreviewBoard diamond(GameId::large_diamond);
  for (int tick = 1; tick <= 6; ++tick) {
    EXPECT_EQ(small_frame.LitAfterTick(tick) & kCentre, kCentre) << "tick " << tick;
    EXPECT_EQ(diamond.LitAfterTick(tick) & kCentre, 0u) << "tick " << tick;
  }
}

// A counter that no board's set-up leaves (another game's step, say) shows nothing and leads
// back into the blink.
TEST(BlinkingPreviewStepsTest, StrayCounterLeadsBackIntoTheCycle) {
  using preview::BlinkingPreviewNext;
  using preview::BlinkingPreviewShape;
  // With a stray counter of 57, the letter X preview resumes at 1, while layer cake resumes at 0
  // and shows no squares at 57.
  EXPECT_EQ(BlinkingPreviewNext(preview::kLetterXPreview, 57), 1);
  EXPECT_EQ(BlinkingPreviewNext(preview::kLayerCakePreview, 57), 0);
  EXPECT_EQ(BlinkingPreviewShape(preview::kLayerCakePreview, 57), 0u);
}

}  // namespace
}  // namespace callora
