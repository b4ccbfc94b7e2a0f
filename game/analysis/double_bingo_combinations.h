#pragma once

#include <array>
#include <bit>
#include <cstddef>

#include "game/analysis/combination_group.h"
#include "game/state/card_shapes.h"

namespace callora {

// The 70 combinations of the double bingo analysis, numbered 1 to 70 (index k - 1): two lines,
// or a line and the four corners. The centre belongs to no combination, so it counts as free.
// The eight pairs that join N with another column or R3 with another row are not among them.
namespace double_bingo_parts {
constexpr SquareMask B = line_squares(Line::B);
constexpr SquareMask I = line_squares(Line::I);
constexpr SquareMask N = line_squares(Line::N);
constexpr SquareMask G = line_squares(Line::G);
constexpr SquareMask O = line_squares(Line::O);
constexpr SquareMask R1 = line_squares(Line::R1);
constexpr SquareMask R2 = line_squares(Line::R2);
constexpr SquareMask R3 = line_squares(Line::R3);
constexpr SquareMask R4 = line_squares(Line::R4);
constexpr SquareMask R5 = line_squares(Line::R5);
constexpr SquareMask D1 = line_squares(Line::D1);
constexpr SquareMask D2 = line_squares(Line::D2);

constexpr std::array<std::array<SquareMask, 2>, 70> kParts = {{
    // group 1, 6 squares
    {D1, kFourCorners},
    {D2, kFourCorners},
    // group 2, 7 squares
    {B, kFourCorners},
    {O, kFourCorners},
    {R1, kFourCorners},
    {R5, kFourCorners},
    // group 3, 8 squares
    {D1, D2},
    {B, D2},
    {B, D1},
    {B, R3},
    {I, D1},
    {I, D2},
    {I, R3},
    {N, R3},
    {N, D1},
    {N, D2},
    {N, R1},
    {N, R2},
    {N, R4},
    {N, R5},
    {N, kFourCorners},
    {R3, kFourCorners},
    {G, D2},
    {G, D1},
    {G, R3},
    {O, D2},
    {O, D1},
    {O, R3},
    {R1, D1},
    {R1, D2},
    {R2, D2},
    {R2, D1},
    {R3, D2},
    {R3, D1},
    {R4, D2},
    {R4, D1},
    {R5, D2},
    {R5, D1},
    // group 4, 9 squares
    {I, kFourCorners},
    {G, kFourCorners},
    {R2, kFourCorners},
    {R4, kFourCorners},
    {B, R1},
    {B, R2},
    {B, R4},
    {B, R5},
    {I, R1},
    {I, R2},
    {I, R4},
    {I, R5},
    {G, R1},
    {G, R2},
    {G, R4},
    {G, R5},
    {O, R1},
    {O, R2},
    {O, R4},
    {O, R5},
    // group 5, 10 squares
    {B, I},
    {B, G},
    {B, O},
    {I, G},
    {G, O},
    {R1, R2},
    {R1, R4},
    {R1, R5},
    {R2, R4},
    {R2, R5},
    {R4, R5},
    {I, O},
}};
}  // namespace double_bingo_parts

constexpr std::array<SquareMask, 70> kDoubleBingoCombinations = [] {
  std::array<SquareMask, 70> masks{};
  for (std::size_t k = 0; k < masks.size(); ++k) {
    const auto& parts = double_bingo_parts::kParts[k];
    masks[k] = (parts[0] | parts[1]) & ~kCentreBit;
  }
  return masks;
}();

// The combinations made with the four corners; "Reno" leaves them unfilled.
constexpr std::array<bool, 70> kDoubleBingoWithCorners = [] {
  std::array<bool, 70> with_corners{};
  for (std::size_t k = 0; k < with_corners.size(); ++k) {
    with_corners[k] = double_bingo_parts::kParts[k][1] == kFourCorners;
  }
  return with_corners;
}();

// The five size groups.
constexpr std::array<CombinationGroup, 5> kDoubleBingoGroups = {{
    {1, 2, 6},
    {3, 6, 7},
    {7, 38, 8},
    {39, 58, 9},
    {59, 70, 10},
}};

static_assert(kDoubleBingoCombinations.size() == 70);
static_assert([] {
  for (const CombinationGroup& group : kDoubleBingoGroups) {
    for (int k = group.first; k <= group.last; ++k) {
      if (std::popcount(kDoubleBingoCombinations[k - 1]) != group.size) return false;
    }
  }
  int with_corners = 0;
  for (const bool flag : kDoubleBingoWithCorners) with_corners += flag ? 1 : 0;
  return with_corners == 12;
}());
static_assert(kDoubleBingoCombinations[0] == squares_mask({1, 5, 7, 19, 21, 25}));
static_assert(kDoubleBingoCombinations[13] == squares_mask({3, 8, 11, 12, 14, 15, 18, 23}));
static_assert(kDoubleBingoCombinations[42] == squares_mask({1, 2, 3, 4, 5, 6, 11, 16, 21}));
static_assert(kDoubleBingoCombinations[67] == squares_mask({2, 5, 7, 10, 12, 15, 17, 20, 22, 25}));

}  // namespace callora
