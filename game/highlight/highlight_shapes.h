#pragma once

#include <array>
#include <cstddef>

#include "game/state/card_shapes.h"

// The shapes that the win highlighting tests and paints, beyond the lines, rows and corner stamps
// of game/state/card_shapes.h, in the order it tests them. The preview and the analyses keep
// their own tables, in their own orders.
namespace callora::highlight {

// `ArrowShape` 1 to 4: heads in the corners 21, 5, 25 and 1.
constexpr std::array<SquareMask, 4> kArrowShapes = {arrow_squares(21), arrow_squares(5),
                                                    arrow_squares(25), arrow_squares(1)};

// `SixPackBlock` 1 to 24: first the two-column by three-row blocks, then the three-column by
// two-row ones; within each kind the columns change fastest.
constexpr std::array<SquareMask, 24> kSixPackBlocks = [] {
  std::array<SquareMask, 24> blocks{};
  std::size_t next = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) blocks[next++] = block_squares(column, row, 2, 3);
  }
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) blocks[next++] = block_squares(column, row, 3, 2);
  }
  return blocks;
}();
static_assert(kSixPackBlocks.size() == 24);
static_assert(kSixPackBlocks[0] == squares_mask({1, 2, 3, 6, 7, 8}));
static_assert(kSixPackBlocks[11] == squares_mask({18, 19, 20, 23, 24, 25}));
static_assert(kSixPackBlocks[12] == squares_mask({1, 2, 6, 7, 11, 12}));

// `NinePackBlock` 1 to 9: the 3 x 3 blocks, columns changing fastest.
constexpr std::array<SquareMask, 9> kNinePackBlocks = kThreeByThreeBlocks;
static_assert(kNinePackBlocks.size() == 9);
static_assert(kNinePackBlocks[4] == kInnerBlock);

}  // namespace callora::highlight
