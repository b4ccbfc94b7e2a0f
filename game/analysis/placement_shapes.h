#pragma once

#include <array>
#include <bit>
#include <span>

#include "game/state/card_shapes.h"

namespace callora {

// The placements of each placement game, in the order the analysis evaluates them.

constexpr SquareMask union_of(std::span<const SquareMask> masks) {
  SquareMask all = 0;
  for (const SquareMask mask : masks) all |= mask;
  return all;
}

constexpr bool all_of_size(std::span<const SquareMask> masks, int size) {
  for (const SquareMask mask : masks) {
    if (std::popcount(mask) != size) return false;
  }
  return true;
}

// The upright H (B + O + R3) and the sideways H (R1 + R5 + N).
constexpr std::array<SquareMask, 2> kLetterHPlacements = masks_of_lines<2, 3>({{
    {Line::B, Line::O, Line::R3},
    {Line::R1, Line::R5, Line::N},
}});

// Each kite is a corner stamp and the two squares of that stamp's diagonal beyond the centre.
constexpr std::array<SquareMask, 4> kKitePlacements = {
    kTopLeftStamp | squares_mask({19, 25}),
    kBottomRightStamp | squares_mask({1, 7}),
    kBottomLeftStamp | squares_mask({17, 21}),
    kTopRightStamp | squares_mask({5, 9}),
};

constexpr std::array<SquareMask, 4> kLetterTPlacements = masks_of_lines<4, 2>({{
    {Line::B, Line::R3},
    {Line::R1, Line::N},
    {Line::O, Line::R3},
    {Line::R5, Line::N},
}});

constexpr std::array<SquareMask, 4> kLetterLPlacements = masks_of_lines<4, 2>({{
    {Line::B, Line::R5},
    {Line::R5, Line::O},
    {Line::O, Line::R1},
    {Line::R1, Line::B},
}});

// A diagonal with a head of six squares in one corner: heads in the squares 21, 5, 25 and 1.
constexpr std::array<SquareMask, 4> kArrowPlacements = {arrow_squares(21), arrow_squares(5),
                                                        arrow_squares(25), arrow_squares(1)};

// TL+BL, TL+TR, TL+BR, BL+TR, BL+BR, TR+BR.
constexpr std::array<SquareMask, 6> kDoublePostageStampPlacements = pairs_of(kCornerStamps);

// Rows R1-R3, then R2-R4, then R3-R5; within each, columns B-I-N, I-N-G, N-G-O.
constexpr std::array<SquareMask, 9> kNinePackPlacements = kThreeByThreeBlocks;

// R1+R2, R1+R3, R1+R4, R1+R5, R2+R3, R2+R4, R2+R5, R3+R4, R3+R5, R4+R5.
constexpr std::array<SquareMask, 10> kDoubleHorizontalPlacements = pairs_of(kRowSquares);

// First the 12 blocks of three columns by two rows (row pairs R1-R2 to R4-R5, each with the
// column triples B-I-N, I-N-G, N-G-O), then the 12 of two columns by three rows (column pairs
// B-I to G-O, each with the row triples R1-R3, R2-R4, R3-R5).
constexpr std::array<SquareMask, 24> kSixPackPlacements = [] {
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

// The squares that lie in none of the placements, cleared on every card after the ranking.
constexpr SquareMask kLetterHClearedSquares = squares_mask({7, 9, 17, 19});
constexpr SquareMask kLetterTClearedSquares = squares_mask({7, 9, 17, 19});
constexpr SquareMask kLetterLClearedSquares = kInnerBlock;
constexpr SquareMask kArrowClearedSquares = squares_mask({8, 18, 12, 14});

static_assert(all_of_size(kLetterHPlacements, 13));
static_assert(all_of_size(kKitePlacements, 6));
static_assert(all_of_size(kLetterTPlacements, 9));
static_assert(all_of_size(kLetterLPlacements, 9));
static_assert(all_of_size(kArrowPlacements, 11));
static_assert(all_of_size(kDoublePostageStampPlacements, 8));
static_assert(all_of_size(kNinePackPlacements, 9));
static_assert(all_of_size(kDoubleHorizontalPlacements, 10));
static_assert(all_of_size(kSixPackPlacements, 6));
static_assert(kNinePackPlacements[0] == squares_mask({1, 2, 3, 6, 7, 8, 11, 12, 13}));
static_assert(kSixPackPlacements[0] == squares_mask({1, 2, 6, 7, 11, 12}));
static_assert(kSixPackPlacements[12] == squares_mask({1, 2, 3, 6, 7, 8}));
static_assert(kArrowPlacements[1] == squares_mask({5, 9, 13, 17, 21, 2, 3, 4, 10, 15, 20}));
static_assert(kDoublePostageStampPlacements[2] == squares_mask({1, 2, 6, 7, 19, 20, 24, 25}));
static_assert(kDoubleHorizontalPlacements[3] ==
              squares_mask({1, 6, 11, 16, 21, 5, 10, 15, 20, 25}));
static_assert(kLetterHClearedSquares == (kAllSquares & ~union_of(kLetterHPlacements)));
static_assert(kLetterTClearedSquares == (kAllSquares & ~union_of(kLetterTPlacements)));
static_assert(kLetterLClearedSquares == (kAllSquares & ~union_of(kLetterLPlacements)));
static_assert(kArrowClearedSquares == (kAllSquares & ~union_of(kArrowPlacements)));

}  // namespace callora
