#pragma once

#include <array>
#include <bit>
#include <span>

#include "game/state/game_shapes.h"

namespace callora {

// The placements of each placement game, in the order the analysis evaluates them.

// Whether every mask of `masks` has as many squares as the first: a placement game counts one
// size for all its placements.
constexpr bool all_of_one_size(std::span<const SquareMask> masks) {
  for (const SquareMask mask : masks) {
    if (std::popcount(mask) != std::popcount(masks.front())) return false;
  }
  return true;
}

constexpr std::array<SquareMask, 2> kLetterHPlacements = {kLetterHUpright, kLetterHSideways};

// Each kite without the centre: the corner stamp and the two squares of its diagonal beyond the
// centre; corners 1, 25, 5 and 21.
constexpr std::array<SquareMask, 4> kKitePlacements = {
    kite_squares(1) & ~kCentreBit,
    kite_squares(25) & ~kCentreBit,
    kite_squares(5) & ~kCentreBit,
    kite_squares(21) & ~kCentreBit,
};

// The bar along B, R1, O, then R5.
constexpr std::array<SquareMask, 4> kLetterTPlacements = {
    letter_t_squares(Line::B), letter_t_squares(Line::R1), letter_t_squares(Line::O),
    letter_t_squares(Line::R5)};

// The corner in the squares 5 (B + R5), 25 (R5 + O), 21 (O + R1) and 1 (R1 + B).
constexpr std::array<SquareMask, 4> kLetterLPlacements = {
    letter_l_squares(5), letter_l_squares(25), letter_l_squares(21), letter_l_squares(1)};

constexpr std::array<SquareMask, 4> kArrowPlacements = kArrows;
constexpr std::array<SquareMask, 6> kDoublePostageStampPlacements = kDoublePostageStamps;
constexpr std::array<SquareMask, 9> kNinePackPlacements = kNinePacks;
constexpr std::array<SquareMask, 10> kDoubleHorizontalPlacements = kDoubleHorizontals;
constexpr std::array<SquareMask, 24> kSixPackPlacements = kSixPacks;

// The squares that lie in none of the placements, cleared on every card after the ranking.
constexpr SquareMask kLetterHClearedSquares = kAllSquares & ~union_of(kLetterHPlacements);
constexpr SquareMask kLetterTClearedSquares = kAllSquares & ~union_of(kLetterTPlacements);
constexpr SquareMask kLetterLClearedSquares = kAllSquares & ~union_of(kLetterLPlacements);
constexpr SquareMask kArrowClearedSquares = kAllSquares & ~union_of(kArrowPlacements);

static_assert(all_of_one_size(kLetterHPlacements) && all_of_one_size(kKitePlacements) &&
              all_of_one_size(kLetterTPlacements) && all_of_one_size(kLetterLPlacements) &&
              all_of_one_size(kArrowPlacements) && all_of_one_size(kDoublePostageStampPlacements) &&
              all_of_one_size(kNinePackPlacements) &&
              all_of_one_size(kDoubleHorizontalPlacements) && all_of_one_size(kSixPackPlacements));
static_assert(kKitePlacements[0] == squares_mask({1, 2, 6, 7, 19, 25}));
static_assert(kLetterHClearedSquares == squares_mask({7, 9, 17, 19}));
static_assert(kLetterTClearedSquares == squares_mask({7, 9, 17, 19}));
static_assert(kLetterLClearedSquares == kInnerBlock);
static_assert(kArrowClearedSquares == squares_mask({8, 12, 14, 18}));

}  // namespace callora
