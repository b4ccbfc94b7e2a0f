#pragma once

#include "game/state/game_table.h"
#include "game/state/squares.h"

// Which squares of a winning card the highlighting paints, worked out from the card's covered
// squares alone. Every function here is pure: it reads its arguments and touches no window.
namespace callora::highlight {

// The complete lines of the game's `win_lines`: every line, every line and the four corners
// when all four are covered, the rows alone, or none.
SquareMask line_win_squares(const GameRow& game, SquareMask covered);

// The complete corner stamps, in the games whose row paints them; nothing in any other game.
SquareMask corner_stamp_win_squares(const GameRow& game, SquareMask covered);

// What `HighLightBingowin` paints on one slot: the lines and corners, then the stamps.
SquareMask bingo_win_squares(const GameRow& game, SquareMask covered);

// The squares of every complete arrow (`kArrows`).
SquareMask arrow_win_squares(SquareMask covered);

// The squares of every complete six-pack block (`kSixPacks`).
SquareMask SixPackHighlightSquares(SquareMask covered);

// The squares of every complete nine-pack block (`kNinePacks`).
SquareMask NinePackHighlightSquares(SquareMask covered);

}  // namespace callora::highlight
