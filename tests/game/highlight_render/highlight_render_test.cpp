// A winning board per kind of highlighting, repainted by the game's own repaint and rendered
// offscreen: the squares of the winning shapes show black, the other covered squares blue and
// the uncovered ones pale yellow.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "game/play/board_play.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/qt_style.h"
#include "platform/qt/render_to_png.h"
#include "tests/support/board_fixture.h"
#include "tests/support/square_list.h"

namespace callora {
namespace {

using callora::testing::squares;
using platform::qt::DesignScale;
using platform::qt::to_qcolor;

constexpr Color kBlack = 0x00000000;
constexpr Color kCoveredBlue = 0x00FF0000;
constexpr Color kUncoveredPaleYellow = 0x00C0FFFF;

struct RenderCase {
  std::string name;
  GameId game;
  int winners;
  SquareMask covered;  // on every winner's card
  SquareMask highlighted;
  int covered_plain_square;  // covered, in no winning shape
  int uncovered_square;
};

void PrintTo(const RenderCase& render, std::ostream* out) {
  *out << render.name;
}

class HighlightRenderTest : public ::testing::TestWithParam<RenderCase> {
 protected:
  HighlightRenderTest() {
    fixture_.boards.add_equipper([this](BoardForm& board) {
      auto play = std::make_unique<BoardPlay>(board);
      play_ = play.get();
      board.attach(std::move(play));
    });
  }

  // Opens the board for the case's game with ten cards shown, the first `winners` of them
  // covered as the case says, and repaints it as after the winning call.
  BoardForm& RepaintWinningBoard() {
    const RenderCase& render = GetParam();
    BoardForm& board = fixture_.open(render.game);
    ProgramState& program = fixture_.program;
    BoardState& state = fixture_.state;
    program.Cards.resize(200);
    for (int slot = 1; slot <= 10; ++slot) {
      state.TopCards[slot] = static_cast<std::int16_t>(slot);
      for (int square = 1; square <= kSquares; ++square) {
        program.Cards.set_number(square, slot, static_cast<std::int16_t>(square * 3));
      }
      if (slot <= render.winners) program.Cards.set_covered_mask(slot, render.covered);
    }
    program.Cards.set_in_play(100);
    state.WinnerCount = static_cast<std::int16_t>(render.winners);
    play_->PrintToScreen();
    return board;
  }

  callora::testing::BoardFixture fixture_;
  BoardPlay* play_ = nullptr;
};

// The colour a square's panel shows a few pixels inside its top-left corner.
QColor RenderedSquare(const BoardForm& board, const QImage& image, int slot, int square) {
  const DesignScale scale(board.design_width(), board.design_height(), image.width(),
                          image.height());
  const auto* panel = board.BingoCard[slot][square];
  const platform::qt::PixelRect rect = scale.to_pixels(panel->bounds_on_form());
  return image.pixelColor(rect.left + 4, rect.top + 4);
}

TEST_P(HighlightRenderTest, WinningShapesShowWhiteOnBlack) {
  const RenderCase& render = GetParam();
  BoardForm& board = RepaintWinningBoard();
  const QImage image = platform::qt::render_form(board, 1920, 1040);
  ASSERT_FALSE(image.isNull());

  for (const int slot : {1, render.winners}) {
    ASSERT_TRUE(board.BingoCard[slot][1]->shown()) << "slot " << slot;
    for (int square = 1; square <= kSquares; ++square) {
      if (!has_square(render.highlighted, square)) continue;
      EXPECT_EQ(RenderedSquare(board, image, slot, square), to_qcolor(kBlack))
          << "slot " << slot << " square " << square;
    }
    EXPECT_EQ(RenderedSquare(board, image, slot, render.covered_plain_square),
              to_qcolor(kCoveredBlue))
        << "slot " << slot;
    EXPECT_EQ(RenderedSquare(board, image, slot, render.uncovered_square),
              to_qcolor(kUncoveredPaleYellow))
        << "slot " << slot;
  }
  // The slot after the last winner stays hidden.
  if (render.winners < 10) {
    EXPECT_FALSE(board.BingoCard[render.winners + 1][1]->shown());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, HighlightRenderTest,
    ::testing::Values(RenderCase{"Line", GameId::single_bingo, 1, squares({1, 2, 3, 4, 5, 7, 13}),
                                 squares({1, 2, 3, 4, 5}), 7, 25},
                      RenderCase{"FourCorners", GameId::double_bingo, 2,
                                 squares({1, 5, 21, 25, 3, 8, 13, 18, 23, 7}),
                                 squares({1, 5, 21, 25, 3, 8, 13, 18, 23}), 7, 2},
                      RenderCase{"CornerStamps", GameId::double_postage_stamp, 1,
                                 squares({1, 2, 3, 4, 5, 6, 7, 19, 20, 24, 25}),
                                 squares({1, 2, 6, 7, 19, 20, 24, 25}), 3, 13},
                      RenderCase{"Arrow", GameId::arrow, 3,
                                 squares({1, 7, 13, 19, 25, 2, 3, 4, 6, 11, 16, 8}),
                                 squares({1, 7, 13, 19, 25, 2, 3, 4, 6, 11, 16}), 8, 12},
                      RenderCase{"SixPack", GameId::six_pack, 7, squares({1, 2, 3, 6, 7, 8, 13}),
                                 squares({1, 2, 3, 6, 7, 8}), 13, 25},
                      RenderCase{"NinePack", GameId::nine_pack, 6,
                                 squares({7, 8, 9, 12, 13, 14, 17, 18, 19, 1}),
                                 squares({7, 8, 9, 12, 13, 14, 17, 18, 19}), 1, 25}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace callora
