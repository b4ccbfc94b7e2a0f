#pragma once

#include <array>
#include <cstddef>

#include "game/state/game_shapes.h"

// The winning shapes that the pattern preview shows, one table per game family, each in the
// order in which its preview steps through them, built from the named shapes of
// game/state/game_shapes.h. `PreviewStamp` 1 to 4 counts the corner stamps in the order of
// `kCornerStamps`.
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

constexpr BlinkingPreview kOldFashionedBOPreview = {kOldFashionedBO, BlinkPhase::even, false};
constexpr BlinkingPreview kLargeCrossPreview = {kLargeCross, BlinkPhase::even, false};
constexpr BlinkingPreview kBlackoutPreview = {kBlackout, BlinkPhase::even, true};
// The frame with the free centre inside it.
constexpr BlinkingPreview kSmallPictureFramePreview = {kSmallPictureFrame | kCentreBit,
                                                       BlinkPhase::even, true};
constexpr BlinkingPreview kLargePictureFramePreview = {kLargePictureFrame, BlinkPhase::even, false};
constexpr BlinkingPreview kLetterXPreview = {kLetterX, BlinkPhase::even, false};
constexpr BlinkingPreview kFieldGoalPreview = {kFieldGoal, BlinkPhase::even, false};
constexpr BlinkingPreview kLargeDiamondPreview = {kLargeDiamond, BlinkPhase::even, false};
constexpr BlinkingPreview kLucky7Preview = {kLucky7, BlinkPhase::even, false};
constexpr BlinkingPreview kLayerCakePreview = {kLayerCake, BlinkPhase::odd, false};

// ---- Stepping previews: one shape in each of its places, one a tick.

constexpr std::array<SquareMask, 12> kSingleBingoShapes = kLineSquares;

// The lines that miss the centre.
constexpr std::array<SquareMask, 8> kSingleHardwayShapes = kLinesMissingTheCentre;

constexpr std::array<SquareMask, 2> kLetterHShapes = {kLetterHUpright, kLetterHSideways};

// The corner in the squares 5, 25, 21 and 1.
constexpr std::array<SquareMask, 4> kLetterLShapes = {letter_l_squares(5), letter_l_squares(25),
                                                      letter_l_squares(21), letter_l_squares(1)};

// The bar along R1, O, R5, then B.
constexpr std::array<SquareMask, 4> kLetterTShapes = {
    letter_t_squares(Line::R1), letter_t_squares(Line::O), letter_t_squares(Line::R5),
    letter_t_squares(Line::B)};

// Arrows with their heads in the corner squares 21, 25, 5 and 1.
constexpr std::array<SquareMask, 4> kArrowShapes = {arrow_squares(21), arrow_squares(25),
                                                    arrow_squares(5), arrow_squares(1)};

// Kites from the corners 1, 21, 25 and 5, the centre in each.
constexpr std::array<SquareMask, 4> kKiteWithTailShapes = {kite_squares(1), kite_squares(21),
                                                           kite_squares(25), kite_squares(5)};

constexpr std::array<SquareMask, 6> kDoublePostageStampShapes = kDoublePostageStamps;
constexpr std::array<SquareMask, 10> kDoubleHorizontalShapes = kDoubleHorizontals;
constexpr std::array<SquareMask, 9> kNinePackShapes = kNinePacks;
constexpr std::array<SquareMask, 24> kSixPackShapes = kSixPacks;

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
