#pragma once

#include <bit>

#include "game/state/card_shapes.h"

namespace callora {

// The one shape of each fixed-shape game, as it is counted (the centre left out where the game
// does not count it).

constexpr SquareMask kOldFashionedBOShape = lines_squares({Line::B, Line::O});
constexpr SquareMask kLetterXShape = lines_squares({Line::D1, Line::D2}) & ~kCentreBit;
constexpr SquareMask kLargeCrossShape = lines_squares({Line::N, Line::R3}) & ~kCentreBit;
constexpr SquareMask kFieldGoalShape = squares_mask({1, 2, 3, 8, 14, 15, 18, 21, 22, 23});
constexpr SquareMask kLucky7Shape = lines_squares({Line::R1, Line::D2});
constexpr SquareMask kLargePictureFrameShape =
    lines_squares({Line::B, Line::O, Line::R1, Line::R5});
constexpr SquareMask kBlackoutShape = kAllSquares;
constexpr SquareMask kLargeDiamondShape = squares_mask({3, 7, 9, 11, 15, 17, 19, 23});
constexpr SquareMask kSmallPictureFrameShape = kInnerBlock & ~kCentreBit;
constexpr SquareMask kLayerCakeShape = lines_squares({Line::R1, Line::R3, Line::R5});

static_assert(std::popcount(kOldFashionedBOShape) == 10);
static_assert(std::popcount(kLetterXShape) == 8);
static_assert(std::popcount(kLargeCrossShape) == 8);
static_assert(std::popcount(kFieldGoalShape) == 10);
static_assert(std::popcount(kLucky7Shape) == 9);
static_assert(std::popcount(kLargePictureFrameShape) == 16);
static_assert(std::popcount(kBlackoutShape) == 25);
static_assert(std::popcount(kLargeDiamondShape) == 8);
static_assert(std::popcount(kSmallPictureFrameShape) == 8);
static_assert(std::popcount(kLayerCakeShape) == 15);
static_assert(kLargeCrossShape == squares_mask({3, 8, 11, 12, 14, 15, 18, 23}));
static_assert(kLargePictureFrameShape ==
              (lines_squares({Line::B, Line::O}) | squares_mask({6, 11, 16, 10, 15, 20})));

}  // namespace callora
