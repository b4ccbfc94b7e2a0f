#pragma once

#include <string_view>

#include "game/state/squares.h"

// Which squares of a winning card the highlighting paints, worked out from the card's covered
// squares alone. Every function here is pure: it reads its arguments and touches no window.
namespace callora::highlight {

// The complete lines, and for "DoubleBingo" the four corners when all four are covered. Only
// rows count in "DoubleHorizontal"; "DoublePostageStamp" gets no line at all.
SquareMask LineWinSquares(std::string_view game_key, SquareMask covered);

// The complete corner stamps, in the three stamp games "DoublePostageStamp", "LasVegas" and
// "KiteWithTail"; nothing in any other game.
SquareMask CornerStampWinSquares(std::string_view game_key, SquareMask covered);

// What `HighLightBingowin` paints on one slot: the lines and corners, then the stamps.
SquareMask BingoWinSquares(std::string_view game_key, SquareMask covered);

// The squares of every complete `ArrowShape`.
SquareMask ArrowWinSquares(SquareMask covered);

// The squares of every complete `SixPackBlock`.
SquareMask SixPackHighlightSquares(SquareMask covered);

// The squares of every complete `NinePackBlock`.
SquareMask NinePackHighlightSquares(SquareMask covered);

}  // namespace callora::highlight
