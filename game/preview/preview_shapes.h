#pragma once

#include <array>
#include <cstddef>

#include "game/highlight/card_shapes.h"

// The winning shapes that the pattern preview shows, one table per game family, each in the
// order in which its preview steps through them. The win highlighting and the analyses keep
// tables of their own, in their own orders.
namespace callora::preview {

using shapes::block_mask;
using shapes::column_mask;
using shapes::kFallingDiagonal;
using shapes::kRisingDiagonal;
using shapes::row_mask;

// The corner stamps in the order 1 to 4 that `PreviewStamp` counts: TL, BL, TR, BR.
constexpr std::array<SquareMask, 4> kCornerStamps = {
    shapes::kTopLeftStamp, shapes::kBottomLeftStamp, shapes::kTopRightStamp,
    shapes::kBottomRightStamp};

// The 12 lines in line order: C1 to C5, R1 to R5, D1, D2.
constexpr std::array<SquareMask, 12> kLines = [] {
  std::array<SquareMask, 12> lines{};
  for (int line = 1; line <= shapes::kLineCount; ++line) lines[line - 1] = shapes::line_mask(line);
  return lines;
}();

constexpr std::array<SquareMask, 5> kColumns = {column_mask(1), column_mask(2), column_mask(3),
                                                column_mask(4), column_mask(5)};
constexpr std::array<SquareMask, 5> kRows = {row_mask(1), row_mask(2), row_mask(3), row_mask(4),
                                             row_mask(5)};

// Every pair of `parts`, by the first and then the second, each in the order of `parts`.
template <std::size_t N>
constexpr std::array<SquareMask, N*(N - 1) / 2> pairs_of(const std::array<SquareMask, N>& parts) {
  std::array<SquareMask, N*(N - 1) / 2> pairs{};
  std::size_t next = 0;
  for (std::size_t first = 0; first < N; ++first) {
    for (std::size_t second = first + 1; second < N; ++second) {
      pairs[next++] = parts[first] | parts[second];
    }
  }
  return pairs;
}

// Every triple of `parts`, in the same order as `pairs_of`.
template <std::size_t N>
constexpr std::array<SquareMask, N*(N - 1) * (N - 2) / 6> triples_of(
    const std::array<SquareMask, N>& parts) {
  std::array<SquareMask, N*(N - 1) * (N - 2) / 6> triples{};
  std::size_t next = 0;
  for (std::size_t first = 0; first < N; ++first) {
    for (std::size_t second = first + 1; second < N; ++second) {
      for (std::size_t third = second + 1; third < N; ++third) {
        triples[next++] = parts[first] | parts[second] | parts[third];
      }
    }
  }
  return triples;
}

// ---- Blinking previews: one fixed shape, shown every other tick.

// When the shape shows: on the ticks that see an even step (the first tick of a board), or on
// the ticks that see step 1 (the second tick).
enum class BlinkPhase { EvenPhase, OddPhase };

struct BlinkingPreview {
  SquareMask shape;
  BlinkPhase phase;
  bool centre_stays_on;  // square 13 stays lit on the ticks that do not show the shape
};

constexpr BlinkingPreview kOldFashionedBOPreview = {column_mask(1) | column_mask(5),
                                                    BlinkPhase::EvenPhase, false};
constexpr BlinkingPreview kLargeCrossPreview = {column_mask(3) | row_mask(3), BlinkPhase::EvenPhase,
                                                false};
constexpr BlinkingPreview kBlackoutPreview = {kAllSquares, BlinkPhase::EvenPhase, true};
constexpr BlinkingPreview kSmallPictureFramePreview = {block_mask(2, 2, 3, 3),
                                                       BlinkPhase::EvenPhase, true};
constexpr BlinkingPreview kLargePictureFramePreview = {
    column_mask(1) | column_mask(5) | row_mask(1) | row_mask(5), BlinkPhase::EvenPhase, false};
constexpr BlinkingPreview kLetterXPreview = {kFallingDiagonal | kRisingDiagonal,
                                             BlinkPhase::EvenPhase, false};
// A goal post: the crossbar, the two uprights above it and the post below it.
constexpr BlinkingPreview kFieldGoalPreview = {
    row_mask(3) | block_mask(1, 1, 1, 3) | block_mask(5, 1, 1, 3) | block_mask(3, 3, 1, 3),
    BlinkPhase::EvenPhase, false};
// The squares two steps from the centre along the rows and columns: a diamond with its points
// in the middle of each edge.
constexpr BlinkingPreview kLargeDiamondPreview = {
    [] {
      SquareMask diamond = 0;
      for (int square = 1; square <= kSquares; ++square) {
        const int across = column_of(square) - 2;
        const int down = row_of(square) - 2;
        if ((across < 0 ? -across : across) + (down < 0 ? -down : down) == 2) {
          diamond |= square_bit(square);
        }
      }
      return diamond;
    }(),
    BlinkPhase::EvenPhase, false};
constexpr BlinkingPreview kLucky7Preview = {row_mask(1) | kRisingDiagonal, BlinkPhase::EvenPhase,
                                            false};
constexpr BlinkingPreview kLayerCakePreview = {row_mask(1) | row_mask(3) | row_mask(5),
                                               BlinkPhase::OddPhase, false};

// ---- Stepping previews: one shape in each of its places, one a tick.

constexpr std::array<SquareMask, 12> kSingleBingoShapes = kLines;
static_assert(kSingleBingoShapes.size() == 12);

// The lines that miss the centre.
constexpr std::array<SquareMask, 8> kSingleHardwayShapes = {
    column_mask(1), column_mask(2), column_mask(4), column_mask(5),
    row_mask(1),    row_mask(2),    row_mask(4),    row_mask(5)};

constexpr std::array<SquareMask, 2> kLetterHShapes = {column_mask(1) | column_mask(5) | row_mask(3),
                                                      row_mask(1) | row_mask(5) | column_mask(3)};

constexpr std::array<SquareMask, 4> kLetterLShapes = {
    column_mask(1) | row_mask(5), column_mask(5) | row_mask(5), column_mask(5) | row_mask(1),
    column_mask(1) | row_mask(1)};

constexpr std::array<SquareMask, 4> kLetterTShapes = {
    row_mask(1) | column_mask(3), column_mask(5) | row_mask(3), row_mask(5) | column_mask(3),
    column_mask(1) | row_mask(3)};

// Arrows with their heads in the corner squares 21, 25, 5 and 1.
constexpr std::array<SquareMask, 4> kArrowShapes = {shapes::arrow_mask(21), shapes::arrow_mask(25),
                                                    shapes::arrow_mask(5), shapes::arrow_mask(1)};

constexpr std::array<SquareMask, 4> kKiteWithTailShapes = {
    shapes::kTopLeftStamp | kFallingDiagonal, shapes::kTopRightStamp | kRisingDiagonal,
    shapes::kBottomRightStamp | kFallingDiagonal, shapes::kBottomLeftStamp | kRisingDiagonal};

constexpr std::array<SquareMask, 6> kDoublePostageStampShapes = pairs_of(kCornerStamps);
static_assert(kDoublePostageStampShapes.size() == 6);

constexpr std::array<SquareMask, 10> kDoubleHorizontalShapes = pairs_of(kRows);
static_assert(kDoubleHorizontalShapes.size() == 10);

// The 3 x 3 blocks, columns changing fastest.
constexpr std::array<SquareMask, 9> kNinePackShapes = [] {
  std::array<SquareMask, 9> blocks{};
  std::size_t next = 0;
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 3; ++column) blocks[next++] = block_mask(column, row, 3, 3);
  }
  return blocks;
}();
static_assert(kNinePackShapes.size() == 9);

// First the three-column by two-row blocks with the columns changing fastest, then the
// two-column by three-row blocks with the rows changing fastest.
constexpr std::array<SquareMask, 24> kSixPackShapes = [] {
  std::array<SquareMask, 24> blocks{};
  std::size_t next = 0;
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 3; ++column) blocks[next++] = block_mask(column, row, 3, 2);
  }
  for (int column = 1; column <= 4; ++column) {
    for (int row = 1; row <= 3; ++row) blocks[next++] = block_mask(column, row, 2, 3);
  }
  return blocks;
}();
static_assert(kSixPackShapes.size() == 24);

// ---- Double-line table, steps 1 to 78: each line with the four corners, then every pair of
// lines.
constexpr std::array<SquareMask, 78> kDoubleLineShapes = [] {
  std::array<SquareMask, 78> steps{};
  std::size_t next = 0;
  for (const SquareMask line : kLines) steps[next++] = line | shapes::kFourCorners;
  for (const SquareMask pair : pairs_of(kLines)) steps[next++] = pair;
  return steps;
}();
static_assert(kDoubleLineShapes.size() == 78);

// ---- Three-line table, steps 1 to 160: each pair of columns with a row or a diagonal, each
// pair of rows with a column or a diagonal, then the triples of columns and of rows.
constexpr std::array<SquareMask, 160> kThreeLineShapes = [] {
  std::array<SquareMask, 160> steps{};
  std::size_t next = 0;
  const auto column_pairs = pairs_of(kColumns);
  for (std::size_t pair = 0; pair < column_pairs.size(); ++pair) {
    for (const SquareMask row : kRows) steps[next++] = column_pairs[pair] | row;
    // The outer pair C1+C5 takes its diagonals the other way round.
    const bool outer_columns = column_pairs[pair] == (column_mask(1) | column_mask(5));
    steps[next++] = column_pairs[pair] | (outer_columns ? kRisingDiagonal : kFallingDiagonal);
    steps[next++] = column_pairs[pair] | (outer_columns ? kFallingDiagonal : kRisingDiagonal);
  }
  for (const SquareMask pair : pairs_of(kRows)) {
    for (const SquareMask column : kColumns) steps[next++] = pair | column;
    steps[next++] = pair | kFallingDiagonal;
    steps[next++] = pair | kRisingDiagonal;
  }
  for (const SquareMask triple : triples_of(kColumns)) steps[next++] = triple;
  for (const SquareMask triple : triples_of(kRows)) steps[next++] = triple;
  return steps;
}();
static_assert(kThreeLineShapes.size() == 160);

}  // namespace callora::preview
