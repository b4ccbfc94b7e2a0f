#pragma once

#include <array>

#include "game/highlight/card_shapes.h"

// The shapes that the win highlighting tests and paints, in the order it tests them. The
// preview and the analyses keep their own tables, in their own orders.
namespace callora::highlight {

// The 12 lines in line order: C1 to C5, R1 to R5, D1, D2.
constexpr std::array<SquareMask, 12> kLines = [] {
  std::array<SquareMask, 12> lines{};
  for (int line = 1; line <= shapes::kLineCount; ++line) lines[line - 1] = shapes::line_mask(line);
  return lines;
}();
static_assert(kLines.size() == 12);

// R1 to R5, the lines that the double horizontal game counts.
constexpr std::array<SquareMask, 5> kRows = {kLines[5], kLines[6], kLines[7], kLines[8], kLines[9]};

// The corner stamps in the order TL, BL, TR, BR.
constexpr std::array<SquareMask, 4> kCornerStamps = {
    shapes::kTopLeftStamp, shapes::kBottomLeftStamp, shapes::kTopRightStamp,
    shapes::kBottomRightStamp};

// `ArrowShape` 1 to 4: heads in the corners 21, 5, 25 and 1.
constexpr std::array<SquareMask, 4> kArrowShapes = {shapes::arrow_mask(21), shapes::arrow_mask(5),
                                                    shapes::arrow_mask(25), shapes::arrow_mask(1)};

// `SixPackBlock` 1 to 24: first the two-column by three-row blocks, then the three-column by
// two-row ones; within each kind the columns change fastest.
constexpr std::array<SquareMask, 24> kSixPackBlocks = [] {
  std::array<SquareMask, 24> blocks{};
  std::size_t next = 0;
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 4; ++column)
      blocks[next++] = shapes::block_mask(column, row, 2, 3);
  }
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 3; ++column)
      blocks[next++] = shapes::block_mask(column, row, 3, 2);
  }
  return blocks;
}();
static_assert(kSixPackBlocks.size() == 24);

// `NinePackBlock` 1 to 9: the 3 x 3 blocks, columns changing fastest.
constexpr std::array<SquareMask, 9> kNinePackBlocks = [] {
  std::array<SquareMask, 9> blocks{};
  std::size_t next = 0;
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 3; ++column)
      blocks[next++] = shapes::block_mask(column, row, 3, 3);
  }
  return blocks;
}();
static_assert(kNinePackBlocks.size() == 9);

}  // namespace callora::highlight
