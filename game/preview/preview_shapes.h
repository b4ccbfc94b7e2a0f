#pragma once

#include <array>
#include <cstddef>

#include "game/state/card_shapes.h"

// The winning shapes that the pattern preview shows, one table per game family, each in the
// order in which its preview steps through them, built from the parts in
// game/state/card_shapes.h. `PreviewStamp` 1 to 4 counts the corner stamps in the order of
// `kCornerStamps`. The win highlighting and the analyses keep tables of their own, in their own
// orders.
namespace callora::preview {

// ---- Blinking previews: one fixed shape, shown every other tick.

// When the shape shows: on the ticks that see an even step (the first tick of a board), or on
// the ticks that see step 1 (the second tick).
enum class BlinkPhase { even, odd };

struct BlinkingPreview {
  SquareMask shape;
  BlinkPhase phase;
  bool centre_stays_on;  // square 13 stays lit on the ticks that do not show the shape
};

constexpr BlinkingPreview kOldFashionedBOPreview = {lines_squares({Line::B, Line::O}),
                                                    BlinkPhase::even, false};
constexpr BlinkingPreview kLargeCrossPreview = {lines_squares({Line::N, Line::R3}),
                                                BlinkPhase::even, false};
constexpr BlinkingPreview kBlackoutPreview = {kAllSquares, BlinkPhase::even, true};
constexpr BlinkingPreview kSmallPictureFramePreview = {kInnerBlock, BlinkPhase::even, true};
constexpr BlinkingPreview kLargePictureFramePreview = {
    lines_squares({Line::B, Line::O, Line::R1, Line::R5}), BlinkPhase::even, false};
constexpr BlinkingPreview kLetterXPreview = {kFallingDiagonal | kRisingDiagonal, BlinkPhase::even,
                                             false};
// A goal post: the crossbar, the two uprights above it and the post below it.
constexpr BlinkingPreview kFieldGoalPreview = {line_squares(Line::R3) | block_squares(0, 0, 1, 3) |
                                                   block_squares(4, 0, 1, 3) |
                                                   block_squares(2, 2, 1, 3),
                                               BlinkPhase::even, false};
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
    BlinkPhase::even, false};
constexpr BlinkingPreview kLucky7Preview = {lines_squares({Line::R1, Line::D2}), BlinkPhase::even,
                                            false};
constexpr BlinkingPreview kLayerCakePreview = {lines_squares({Line::R1, Line::R3, Line::R5}),
                                               BlinkPhase::odd, false};

// ---- Stepping previews: one shape in each of its places, one a tick.

constexpr std::array<SquareMask, 12> kSingleBingoShapes = kLineSquares;
static_assert(kSingleBingoShapes.size() == 12);

// The lines that miss the centre.
constexpr std::array<SquareMask, 8> kSingleHardwayShapes = kLinesMissingTheCentre;

constexpr std::array<SquareMask, 2> kLetterHShapes = masks_of_lines<2, 3>({{
    {Line::B, Line::O, Line::R3},
    {Line::R1, Line::R5, Line::N},
}});

constexpr std::array<SquareMask, 4> kLetterLShapes = masks_of_lines<4, 2>({{
    {Line::B, Line::R5},
    {Line::O, Line::R5},
    {Line::O, Line::R1},
    {Line::B, Line::R1},
}});

constexpr std::array<SquareMask, 4> kLetterTShapes = masks_of_lines<4, 2>({{
    {Line::R1, Line::N},
    {Line::O, Line::R3},
    {Line::R5, Line::N},
    {Line::B, Line::R3},
}});

// Arrows with their heads in the corner squares 21, 25, 5 and 1.
constexpr std::array<SquareMask, 4> kArrowShapes = {arrow_squares(21), arrow_squares(25),
                                                    arrow_squares(5), arrow_squares(1)};

constexpr std::array<SquareMask, 4> kKiteWithTailShapes = {
    kTopLeftStamp | kFallingDiagonal, kTopRightStamp | kRisingDiagonal,
    kBottomRightStamp | kFallingDiagonal, kBottomLeftStamp | kRisingDiagonal};

constexpr std::array<SquareMask, 6> kDoublePostageStampShapes = pairs_of(kCornerStamps);
static_assert(kDoublePostageStampShapes.size() == 6);

constexpr std::array<SquareMask, 10> kDoubleHorizontalShapes = pairs_of(kRowSquares);
static_assert(kDoubleHorizontalShapes.size() == 10);

// The 3 x 3 blocks, columns changing fastest.
constexpr std::array<SquareMask, 9> kNinePackShapes = kThreeByThreeBlocks;
static_assert(kNinePackShapes.size() == 9);

// First the three-column by two-row blocks with the columns changing fastest, then the
// two-column by three-row blocks with the rows changing fastest.
constexpr std::array<SquareMask, 24> kSixPackShapes = [] {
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
static_assert(kSixPackShapes.size() == 24);

// ---- Double-line table, steps 1 to 78: each line with the four corners, then every pair of
// lines.
constexpr std::array<SquareMask, 78> kDoubleLineShapes = [] {
  std::array<SquareMask, 78> steps{};
  std::size_t next = 0;
  for (const SquareMask line : kLineSquares) steps[next++] = line | kFourCorners;
  for (const SquareMask pair : pairs_of(kLineSquares)) steps[next++] = pair;
  return steps;
}();
static_assert(kDoubleLineShapes.size() == 78);

// ---- Three-line table, steps 1 to 160: each pair of columns with a row or a diagonal, each
// pair of rows with a column or a diagonal, then the triples of columns and of rows.
constexpr std::array<SquareMask, 160> kThreeLineShapes = [] {
  std::array<SquareMask, 160> steps{};
  std::size_t next = 0;
  const auto column_pairs = pairs_of(kColumnSquares);
  for (std::size_t pair = 0; pair < column_pairs.size(); ++pair) {
    for (const SquareMask row : kRowSquares) steps[next++] = column_pairs[pair] | row;
    // The outer pair C1+C5 takes its diagonals the other way round.
    const bool outer_columns = column_pairs[pair] == lines_squares({Line::B, Line::O});
    steps[next++] = column_pairs[pair] | (outer_columns ? kRisingDiagonal : kFallingDiagonal);
    steps[next++] = column_pairs[pair] | (outer_columns ? kFallingDiagonal : kRisingDiagonal);
  }
  for (const SquareMask pair : pairs_of(kRowSquares)) {
    for (const SquareMask column : kColumnSquares) steps[next++] = pair | column;
    steps[next++] = pair | kFallingDiagonal;
    steps[next++] = pair | kRisingDiagonal;
  }
  for (const SquareMask triple : triples_of(kColumnSquares)) steps[next++] = triple;
  for (const SquareMask triple : triples_of(kRowSquares)) steps[next++] = triple;
  return steps;
}();
static_assert(kThreeLineShapes.size() == 160);

}  // namespace callora::preview
