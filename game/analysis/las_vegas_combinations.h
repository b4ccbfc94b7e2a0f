/*
 * Builds the 48 Las Vegas combinations at compile time from eight runs, each a corner stamp paired
 * with some of the lines, and groups them by size. Runs 1 to 4 hold the five lines that cross
 * their stamp, sharing two squares with it (4 + 5 - 2 = 7). Runs 5 to 8 hold the seven lines that
 * miss it (4 + 5 = 9). Taken in order, this gives the 20-then-28 numbering the groups rely on, and
 * the static checks tie the run counts and group sizes to the table.
 */
#pragma once

#include <array>
#include <bit>
#include <cstddef>

#include "game/analysis/combination_group.h"
#include "game/state/card_shapes.h"

namespace callora {

// The 48 combinations of the Las Vegas analysis, numbered 1 to 48 (index k - 1): each corner
// stamp with each of the twelve lines. 1 to 20 are the pairs whose line crosses the stamp (7
// squares), 21 to 48 those whose line misses it (9 squares).
struct StampWithLines {
  SquareMask stamp;
  // Only the first count entries are read; unlisted entries are value-initialised to Line::B.
  std::array<Line, 7> lines;
  std::size_t count;
};

constexpr std::array<StampWithLines, 8> kLasVegasRuns = {{
    {kTopLeftStamp, {Line::B, Line::I, Line::R1, Line::R2, Line::D1}, 5},
    {kBottomLeftStamp, {Line::B, Line::I, Line::R4, Line::R5, Line::D2}, 5},
    {kTopRightStamp, {Line::G, Line::O, Line::R1, Line::R2, Line::D2}, 5},
    {kBottomRightStamp, {Line::G, Line::O, Line::R4, Line::R5, Line::D1}, 5},
    {kTopLeftStamp, {Line::N, Line::G, Line::O, Line::R3, Line::R4, Line::R5, Line::D2}, 7},
    {kBottomLeftStamp, {Line::N, Line::G, Line::O, Line::R1, Line::R2, Line::R3, Line::D1}, 7},
    {kTopRightStamp, {Line::B, Line::I, Line::N, Line::R3, Line::R4, Line::R5, Line::D1}, 7},
    {kBottomRightStamp, {Line::B, Line::I, Line::N, Line::R1, Line::R2, Line::R3, Line::D2}, 7},
}};

// Combinations are numbered in run order, so run 5 starts at index 20 (combination 21).
constexpr std::array<SquareMask, 48> kLasVegasCombinations = [] {
  std::array<SquareMask, 48> masks{};
  std::size_t next = 0;
  for (const StampWithLines& run : kLasVegasRuns) {
    for (std::size_t i = 0; i < run.count; ++i)
      masks[next++] = run.stamp | line_squares(run.lines[i]);
  }
  return masks;
}();

constexpr std::array<CombinationGroup, 2> kLasVegasGroups = {{{1, 20, 7}, {21, 48, 9}}};

// Stops the build if the run counts do not add up to 48 or a group holds a mask of another size.
static_assert([] {
  std::size_t total = 0;
  for (const StampWithLines& run : kLasVegasRuns) total += run.count;
  if (total != kLasVegasCombinations.size()) return false;
  for (const CombinationGroup& group : kLasVegasGroups) {
    for (int k = group.first; k <= group.last; ++k) {
      if (std::popcount(kLasVegasCombinations[k - 1]) != group.size) return false;
    }
  }
  return true;
}());
static_assert(kLasVegasCombinations[0] == squares_mask({1, 2, 3, 4, 5, 6, 7}));
// Index 26 is run 5's seventh line: the top-left stamp with D2.
static_assert(kLasVegasCombinations[26] == squares_mask({5, 9, 13, 17, 21, 1, 2, 6, 7}));

}  // namespace callora
