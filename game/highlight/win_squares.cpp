#include "game/highlight/win_squares.h"

#include <span>

#include "game/highlight/highlight_shapes.h"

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

bool is_stamp_game(std::string_view game_key) {
  return game_key == "DoublePostageStamp" || game_key == "LasVegas" || game_key == "KiteWithTail";
}

}  // namespace

SquareMask LineWinSquares(std::string_view game_key, SquareMask covered) {
  if (game_key == "DoublePostageStamp") return 0;
  // The double horizontal game counts the five rows alone: no other shape can complete.
  if (game_key == "DoubleHorizontal") return complete_shapes(kRowSquares, covered);
  SquareMask squares = complete_shapes(kLineSquares, covered);
  if (game_key == "DoubleBingo" && is_complete(kFourCorners, covered)) {
    squares |= kFourCorners;
  }
  return squares;
}

SquareMask CornerStampWinSquares(std::string_view game_key, SquareMask covered) {
  if (!is_stamp_game(game_key)) return 0;
  return complete_shapes(kCornerStamps, covered);
}

SquareMask BingoWinSquares(std::string_view game_key, SquareMask covered) {
  return LineWinSquares(game_key, covered) | CornerStampWinSquares(game_key, covered);
}

SquareMask ArrowWinSquares(SquareMask covered) {
  return complete_shapes(kArrowShapes, covered);
}

SquareMask SixPackHighlightSquares(SquareMask covered) {
  return complete_shapes(kSixPackBlocks, covered);
}

SquareMask NinePackHighlightSquares(SquareMask covered) {
  return complete_shapes(kNinePackBlocks, covered);
}

}  // namespace callora::highlight
