#pragma once

#include <array>

#include "game/state/card_shapes.h"

namespace callora {

// Every named winning shape of the games, defined once from the parts in card_shapes.h. A shape
// is the figure as it stands on the card, the centre included where the figure passes through
// it. The marking, the analyses, the win highlighting and the preview all use these names: each
// takes the centre out where its game does not count it, and lists the placements of a shape in
// the order its own steps go through them.

// ---- Shapes in one place

constexpr SquareMask kOldFashionedBO = lines_squares({Line::B, Line::O});
constexpr SquareMask kLetterX = lines_squares({Line::D1, Line::D2});
constexpr SquareMask kLargeCross = lines_squares({Line::N, Line::R3});
constexpr SquareMask kLargePictureFrame = lines_squares({Line::B, Line::O, Line::R1, Line::R5});
// The eight squares around the free centre.
constexpr SquareMask kSmallPictureFrame = kInnerBlock & ~kCentreBit;
constexpr SquareMask kBlackout = kAllSquares;
// A seven: the top row and the rising diagonal that ends at its right end.
constexpr SquareMask kLucky7 = lines_squares({Line::R1, Line::D2});
constexpr SquareMask kLayerCake = lines_squares({Line::R1, Line::R3, Line::R5});

// A goal post: the crossbar along the middle row, the two uprights above its ends and the post
// below its middle.
constexpr SquareMask kFieldGoal = line_squares(Line::R3) | block_squares(0, 0, 1, 3) |
                                  block_squares(4, 0, 1, 3) | block_squares(2, 2, 1, 3);

// The squares two steps from the centre along the rows and the columns: a diamond with its
// points in the middle of each edge.
constexpr SquareMask kLargeDiamond = [] {
  SquareMask diamond = 0;
  for (int square = 1; square <= kSquares; ++square) {
    const int across = column_of(square) - 2;
    const int down = row_of(square) - 2;
    if ((across < 0 ? -across : across) + (down < 0 ? -down : down) == 2) {
      diamond |= square_bit(square);
    }
  }
  return diamond;
}();

// ---- Shapes with several placements

// The letter H upright (B + O + R3) and on its side (R1 + R5 + N).
constexpr SquareMask kLetterHUpright = lines_squares({Line::B, Line::O, Line::R3});
constexpr SquareMask kLetterHSideways = lines_squares({Line::R1, Line::R5, Line::N});

// A letter T whose bar is the edge line `bar` (B, O, R1 or R5) and whose stem is the middle line
// across it.
constexpr SquareMask letter_t_squares(Line bar) {
  const bool bar_is_column = bar == Line::B || bar == Line::O;
  return line_squares(bar) | line_squares(bar_is_column ? Line::R3 : Line::N);
}

// A letter L whose corner is the corner square `corner`: the column and the row that meet there.
constexpr SquareMask letter_l_squares(int corner) {
  return column_squares(column_of(corner)) | row_squares(row_of(corner));
}

// A kite with its tail: the corner stamp at the corner square `corner` and the diagonal that
// runs from it through the centre.
constexpr SquareMask kite_squares(int corner) {
  const bool falling = corner == 1 || corner == kSquares;
  const SquareMask diagonal = falling ? kFallingDiagonal : kRisingDiagonal;
  const SquareMask stamp =
      block_squares(column_of(corner) == 0 ? 0 : 3, row_of(corner) == 0 ? 0 : 3, 2, 2);
  return stamp | diagonal;
}

// An arrow: `arrow_squares` in card_shapes.h. The arrows with their heads in the corners 21, 5,
// 25 and 1, the order the analysis and the win highlighting both count them in.
constexpr std::array<SquareMask, 4> kArrows = {arrow_squares(21), arrow_squares(5),
                                               arrow_squares(25), arrow_squares(1)};

// Two corner stamps: TL+BL, TL+TR, TL+BR, BL+TR, BL+BR, TR+BR.
constexpr std::array<SquareMask, 6> kDoublePostageStamps = pairs_of(kCornerStamps);

// Two rows: R1+R2, R1+R3, R1+R4, R1+R5, R2+R3, R2+R4, R2+R5, R3+R4, R3+R5, R4+R5.
constexpr std::array<SquareMask, 10> kDoubleHorizontals = pairs_of(kRowSquares);

// The nine-pack blocks, the 3 x 3 blocks of the card: rows R1-R3, then R2-R4, then R3-R5;
// within each, columns B-I-N, I-N-G, N-G-O.
constexpr std::array<SquareMask, 9> kNinePacks = kThreeByThreeBlocks;

// The six-pack blocks: first the 12 blocks of three columns by two rows (row pairs R1-R2 to
// R4-R5, each with the column triples B-I-N, I-N-G, N-G-O), then the 12 of two columns by three
// rows (column pairs B-I to G-O, each with the row triples R1-R3, R2-R4, R3-R5).
constexpr std::array<SquareMask, 24> kSixPacks = [] {
  std::array<SquareMask, 24> blocks{};
  std::size_t next = 0;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) blocks[next++] = block_squares(column, row, 3, 2);
  }
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) blocks[next++] = block_squares(column, row, 2, 3);
  }
  return blocks;
}();

// ---- What each shape holds, square by square: the one place the squares are written out.

static_assert(kOldFashionedBO == squares_mask({1, 2, 3, 4, 5, 21, 22, 23, 24, 25}));
static_assert(kLetterX == squares_mask({1, 5, 7, 9, 13, 17, 19, 21, 25}));
static_assert(kLargeCross == squares_mask({3, 8, 11, 12, 13, 14, 15, 18, 23}));
static_assert(kLargePictureFrame ==
              squares_mask({1, 2, 3, 4, 5, 6, 10, 11, 15, 16, 20, 21, 22, 23, 24, 25}));
static_assert(kSmallPictureFrame == squares_mask({7, 8, 9, 12, 14, 17, 18, 19}));
static_assert(kLucky7 == squares_mask({1, 5, 6, 9, 11, 13, 16, 17, 21}));
static_assert(kLayerCake == squares_mask({1, 3, 5, 6, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 25}));
static_assert(kFieldGoal == squares_mask({1, 2, 3, 8, 13, 14, 15, 18, 21, 22, 23}));
static_assert(kLargeDiamond == squares_mask({3, 7, 9, 11, 15, 17, 19, 23}));
static_assert(kLetterHUpright == squares_mask({1, 2, 3, 4, 5, 8, 13, 18, 21, 22, 23, 24, 25}));
static_assert(kLetterHSideways == squares_mask({1, 5, 6, 10, 11, 12, 13, 14, 15, 16, 20, 21, 25}));
static_assert(letter_t_squares(Line::B) == squares_mask({1, 2, 3, 4, 5, 8, 13, 18, 23}));
static_assert(letter_t_squares(Line::R1) == squares_mask({1, 6, 11, 12, 13, 14, 15, 16, 21}));
static_assert(letter_l_squares(5) == squares_mask({1, 2, 3, 4, 5, 10, 15, 20, 25}));
static_assert(letter_l_squares(21) == squares_mask({1, 6, 11, 16, 21, 22, 23, 24, 25}));
static_assert(kite_squares(1) == squares_mask({1, 2, 6, 7, 13, 19, 25}));
static_assert(kite_squares(5) == squares_mask({4, 5, 9, 10, 13, 17, 21}));
static_assert(kite_squares(21) == squares_mask({5, 9, 13, 16, 17, 21, 22}));
static_assert(kite_squares(25) == squares_mask({1, 7, 13, 19, 20, 24, 25}));
static_assert(kArrows[1] == squares_mask({2, 3, 4, 5, 9, 10, 13, 15, 17, 20, 21}));
static_assert(kDoublePostageStamps[2] == squares_mask({1, 2, 6, 7, 19, 20, 24, 25}));
static_assert(kDoubleHorizontals[3] == squares_mask({1, 5, 6, 10, 11, 15, 16, 20, 21, 25}));
static_assert(kNinePacks[0] == squares_mask({1, 2, 3, 6, 7, 8, 11, 12, 13}));
static_assert(kSixPacks[0] == squares_mask({1, 2, 6, 7, 11, 12}));
static_assert(kSixPacks[12] == squares_mask({1, 2, 3, 6, 7, 8}));

}  // namespace callora
