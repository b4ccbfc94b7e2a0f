/*
 * Runs the preview on a board window opened by BoardFixture, with Timer1's tick calling a Preview
 * built over the fixture's program, state and that window. Results are read back from the window's
 * BingoCombinations squares. The tests cover Large Cross's first two ticks, Reno starting at its
 * first pair of lines, and painting and stepping going on after TurnOffBingoObjects hides the
 * squares.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/preview/preview.h"
#include "tests/game/preview_board/lit_preview_squares.h"
#include "tests/support/board_fixture.h"
#include "tests/support/square_list.h"

namespace callora {
namespace {

using callora::testing::LitPreviewSquares;
using callora::testing::squares;

// One run_for of this length gives Timer1 exactly one tick.
constexpr int kPreviewIntervalMs = 1014;

// The preview on a real board window: its timer `Timer1` drives the tick, and the ticks paint
// the window's `BingoCombinations` squares.
class PreviewOnBoardTest : public ::testing::Test {
 protected:
  BoardForm& Open(GameId game) {
    BoardForm& board = fixture_.open(game);
    // The Preview is built after the window opens, since it paints that window. Keeping it in
    // preview_, which lives as long as the fixture, keeps it alive for every tick of the handler
    // below.
    preview_ = std::make_unique<Preview>(fixture_.program, fixture_.state, board);
    board.Timer1->on_tick = [this] { preview_->Timer1_Timer(); };
    return board;
  }

  callora::testing::BoardFixture fixture_;
  std::unique_ptr<Preview> preview_;
};

TEST_F(PreviewOnBoardTest, TicksPaintThePreviewSquaresOfTheBoard) {
  BoardForm& board = Open(GameId::large_cross);
  fixture_.loop.run_for(kPreviewIntervalMs);
  EXPECT_EQ(LitPreviewSquares(board), squares({3, 8, 11, 12, 13, 14, 15, 18, 23}));
  fixture_.loop.run_for(kPreviewIntervalMs);
  // After the second tick, Large Cross lights no squares.
  EXPECT_EQ(LitPreviewSquares(board), 0u);
}

TEST_F(PreviewOnBoardTest, RenoBoardStartsAtItsFirstPair) {
  BoardForm& board = Open(GameId::reno);
  fixture_.loop.run_for(kPreviewIntervalMs);
  EXPECT_EQ(LitPreviewSquares(board), squares({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Hidden preview squares still get painted, and the counter still moves: the third tick shows C2
// and leaves PatternStep at 3.
TEST_F(PreviewOnBoardTest, GoesOnPaintingTheHiddenSquaresAfterAWin) {
  BoardForm& board = Open(GameId::single_bingo);
  fixture_.loop.run_for(2 * kPreviewIntervalMs);
  ASSERT_EQ(LitPreviewSquares(board), squares({1, 2, 3, 4, 5}));

  board.TurnOffBingoObjects();
  ASSERT_FALSE(board.Combinations->visible());
  fixture_.loop.run_for(kPreviewIntervalMs);
  EXPECT_FALSE(board.BingoCombinations[7]->visible());
  EXPECT_EQ(LitPreviewSquares(board), squares({6, 7, 8, 9, 10}));
  EXPECT_EQ(fixture_.state.PatternStep, 3);
}

}  // namespace
}  // namespace callora
