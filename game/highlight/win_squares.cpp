#include "game/highlight/win_squares.h"

#include <span>

#include "game/state/game_shapes.h"

namespace callora::highlight {
namespace {

constexpr bool is_complete(SquareMask shape, SquareMask covered) {
  return (shape & covered) == shape;
}

// The union of the shapes among `candidates` whose every square is covered.
SquareMask complete_shapes(std::span<const SquareMask> candidates, SquareMask covered) {
  SquareMask squares = 0;
  for (const SquareMask shape : candidates) {
    if (is_complete(shape, covered)) squares |= shape;
  }
  return squares;
}

}  // namespace

SquareMask line_win_squares(const GameRow& game, SquareMask covered) {
  switch (game.win_lines) {
    case WinLines::none:
      return 0;
    case WinLines::rows_only:
      // The double horizontal game counts the five rows alone: no other shape can complete.
      return complete_shapes(kRowSquares, covered);
    case WinLines::any_line_or_four_corners: {
      const SquareMask corners = is_complete(kFourCorners, covered) ? kFourCorners : 0;
      return complete_shapes(kLineSquares, covered) | corners;
    }
    case WinLines::any_line:
      break;
  }
  return complete_shapes(kLineSquares, covered);
}

SquareMask corner_stamp_win_squares(const GameRow& game, SquareMask covered) {
  if (!game.win_corner_stamps) return 0;
  return complete_shapes(kCornerStamps, covered);
}

SquareMask bingo_win_squares(const GameRow& game, SquareMask covered) {
  return line_win_squares(game, covered) | corner_stamp_win_squares(game, covered);
}

// The highlighting paints the union of the complete shapes, so the order the tables list their
// placements in does not matter here.
SquareMask arrow_win_squares(SquareMask covered) {
  return complete_shapes(kArrows, covered);
}

SquareMask SixPackHighlightSquares(SquareMask covered) {
  return complete_shapes(kSixPacks, covered);
}

SquareMask NinePackHighlightSquares(SquareMask covered) {
  return complete_shapes(kNinePacks, covered);
}

}  // namespace callora::highlight
