/*
 * Fixes at compile time the numbering of all 220 choices of three lines out of twelve. `build`
 * walks five tables in a fixed order to fill the triples, and each triple becomes the union mask
 * of its lines. Size groups name ranges of combination numbers. The static asserts check three
 * things: every choice appears once, every combination in a group has the group's square count,
 * and sample entries land on their expected numbers.
 */
#pragma once

#include <array>
#include <bit>
#include <cstddef>

#include "game/analysis/combination_group.h"
#include "game/state/card_shapes.h"

namespace callora {

// The 220 choices of three of the twelve lines, numbered 1 to 220 (index k - 1) in the order the
// three-line analysis compares them. A combination's squares are the union of its lines.
using LineTriple = std::array<Line, 3>;

namespace three_line_numbering {

// 1 to 140: two parallel lines and a third line across both, seven per pair.
constexpr std::array<std::array<Line, 2>, 10> kColumnPairs = {{
    {Line::B, Line::I},
    {Line::B, Line::N},
    {Line::B, Line::G},
    {Line::B, Line::O},
    {Line::I, Line::N},
    {Line::I, Line::G},
    {Line::I, Line::O},
    {Line::N, Line::G},
    {Line::N, Line::O},
    {Line::G, Line::O},
}};
// The ten row pairs. After the ten column pairs (1 to 70), each row pair takes seven numbers,
// giving 71 to 140.
constexpr std::array<std::array<Line, 2>, 10> kRowPairs = {{
    {Line::R1, Line::R2},
    {Line::R1, Line::R3},
    {Line::R1, Line::R4},
    {Line::R1, Line::R5},
    {Line::R2, Line::R3},
    {Line::R2, Line::R4},
    {Line::R2, Line::R5},
    {Line::R3, Line::R4},
    {Line::R3, Line::R5},
    {Line::R4, Line::R5},
}};
// The seven lines that cross both columns of a pair: the five rows and the two diagonals.
constexpr std::array<Line, 7> kAcrossColumns = {Line::R1, Line::R2, Line::R3, Line::R4,
                                                Line::R5, Line::D1, Line::D2};
// The pair B + O alone takes D2 before D1.
constexpr std::array<Line, 7> kAcrossColumnsBO = {Line::R1, Line::R2, Line::R3, Line::R4,
                                                  Line::R5, Line::D2, Line::D1};
// The seven lines that cross both rows of a pair: the five columns and the two diagonals.
constexpr std::array<Line, 7> kAcrossRows = {Line::B, Line::I,  Line::N, Line::G,
                                             Line::O, Line::D1, Line::D2};

// 141 to 188: two fixed lines, then each of four third lines in turn.
struct CrossingRun {
  Line first;
  Line second;
  // Taken in array order, giving four consecutive numbers.
  std::array<Line, 4> third;
};
// 12 runs of 4 give the 48 numbers 141 to 188. Each line of a run meets the other two in different
// squares. So B, D1 and R2 cover 15 - 3 = 12 squares.
constexpr std::array<CrossingRun, 12> kCrossingRuns = {{
    {Line::B, Line::D1, {Line::R2, Line::R3, Line::R4, Line::R5}},
    {Line::I, Line::D1, {Line::R1, Line::R3, Line::R4, Line::R5}},
    {Line::N, Line::D1, {Line::R1, Line::R2, Line::R4, Line::R5}},
    {Line::G, Line::D1, {Line::R1, Line::R2, Line::R3, Line::R5}},
    {Line::G, Line::D2, {Line::R1, Line::R3, Line::R4, Line::R5}},
    {Line::O, Line::D2, {Line::R2, Line::R3, Line::R4, Line::R5}},
    {Line::D1, Line::D2, {Line::R1, Line::R2, Line::R4, Line::R5}},
    {Line::D1, Line::D2, {Line::B, Line::I, Line::G, Line::O}},
    {Line::O, Line::D1, {Line::R1, Line::R2, Line::R3, Line::R4}},
    {Line::B, Line::D2, {Line::R1, Line::R2, Line::R3, Line::R4}},
    {Line::I, Line::D2, {Line::R1, Line::R2, Line::R3, Line::R5}},
    {Line::N, Line::D2, {Line::R1, Line::R2, Line::R4, Line::R5}},
}};

// 189 to 200: three lines through one common square.
constexpr std::array<LineTriple, 12> kMeetingInOneSquare = {{
    {Line::I, Line::R2, Line::D1},
    {Line::B, Line::R5, Line::D2},
    {Line::N, Line::R3, Line::D1},
    {Line::I, Line::R4, Line::D2},
    {Line::G, Line::R4, Line::D1},
    {Line::N, Line::R3, Line::D2},
    {Line::O, Line::R5, Line::D1},
    {Line::G, Line::R2, Line::D2},
    {Line::B, Line::R1, Line::D1},
    {Line::O, Line::R1, Line::D2},
    {Line::R3, Line::D1, Line::D2},
    {Line::N, Line::D1, Line::D2},
}};

// 201 to 220: three rows, then three columns.
constexpr std::array<LineTriple, 20> kParallelTriples = {{
    {Line::R1, Line::R2, Line::R3}, {Line::R1, Line::R2, Line::R4}, {Line::R1, Line::R2, Line::R5},
    {Line::R1, Line::R3, Line::R4}, {Line::R1, Line::R3, Line::R5}, {Line::R1, Line::R4, Line::R5},
    {Line::R2, Line::R3, Line::R4}, {Line::R2, Line::R3, Line::R5}, {Line::R3, Line::R4, Line::R5},
    {Line::R2, Line::R4, Line::R5}, {Line::B, Line::I, Line::N},    {Line::B, Line::I, Line::G},
    {Line::B, Line::I, Line::O},    {Line::B, Line::N, Line::G},    {Line::B, Line::N, Line::O},
    {Line::B, Line::G, Line::O},    {Line::I, Line::N, Line::G},    {Line::I, Line::N, Line::O},
    {Line::N, Line::G, Line::O},    {Line::I, Line::G, Line::O},
}};

// Fills slots in table order. The counts add up to 70 + 70 + 48 + 12 + 20 = 220, so every slot is
// written exactly once.
constexpr std::array<LineTriple, 220> build() {
  std::array<LineTriple, 220> triples{};
  std::size_t next = 0;
  for (const auto& pair : kColumnPairs) {
    // Only the pair B + O swaps in the D2-first order.
    const bool b_and_o = pair[0] == Line::B && pair[1] == Line::O;
    for (const Line third : b_and_o ? kAcrossColumnsBO : kAcrossColumns) {
      triples[next++] = {pair[0], pair[1], third};
    }
  }
  for (const auto& pair : kRowPairs) {
    for (const Line third : kAcrossRows) triples[next++] = {pair[0], pair[1], third};
  }
  for (const CrossingRun& run : kCrossingRuns) {
    for (const Line third : run.third) triples[next++] = {run.first, run.second, third};
  }
  for (const LineTriple& triple : kMeetingInOneSquare) triples[next++] = triple;
  for (const LineTriple& triple : kParallelTriples) triples[next++] = triple;
  return triples;
}

}  // namespace three_line_numbering

// Index k - 1 holds combination number k.
constexpr std::array<LineTriple, 220> kThreeLineTriples = three_line_numbering::build();

// Shared squares count once in the union. Two parallel lines with one line across cover 15 - 2 =
// 13 squares, and three parallel lines cover 15.
constexpr std::array<SquareMask, 220> kThreeLineCombinations = [] {
  std::array<SquareMask, 220> masks{};
  for (std::size_t k = 0; k < masks.size(); ++k) {
    for (const Line line : kThreeLineTriples[k]) masks[k] |= line_squares(line);
  }
  return masks;
}();

// Size groups; group 1 is two runs, 1 to 140 and 189 to 200.
constexpr CombinationGroup kThreeLineGroup1 = {1, 140, 13};
constexpr CombinationGroup kThreeLineGroup2 = {141, 188, 12};
constexpr CombinationGroup kThreeLineGroup1Rest = {189, 200, 13};
constexpr CombinationGroup kThreeLineGroup3 = {201, 220, 15};

static_assert([] {
  // Every choice of three lines appears exactly once.
  std::array<int, 4096> seen{};
  for (const LineTriple& triple : kThreeLineTriples) {
    int key = 0;
    // One bit per line: a repeated line leaves fewer than three bits set. Since there are exactly
    // 220 choices of three from twelve, 220 distinct keys mean every choice appears.
    for (const Line line : triple) key |= 1 << static_cast<int>(line);
    if (std::popcount(static_cast<unsigned>(key)) != 3 || seen[key]++ != 0) return false;
  }
  return true;
}());
// Each group's `size` must match the square count of every combination in its range.
static_assert([] {
  for (const CombinationGroup& group :
       {kThreeLineGroup1, kThreeLineGroup2, kThreeLineGroup1Rest, kThreeLineGroup3}) {
    for (int k = group.first; k <= group.last; ++k) {
      if (std::popcount(kThreeLineCombinations[k - 1]) != group.size) return false;
    }
  }
  return true;
}());
// Index 26 is number 27. B + O is the fourth column pair, numbered 22 to 28, and its D2 comes
// sixth, before D1.
static_assert(kThreeLineTriples[26] == LineTriple{Line::B, Line::O, Line::D2});
// Index 76 is number 77, the last of R1 + R2 (71 to 77).
static_assert(kThreeLineTriples[76] == LineTriple{Line::R1, Line::R2, Line::D2});
// Index 139 is number 140, the end of the two-parallel-lines run.
static_assert(kThreeLineTriples[139] == LineTriple{Line::R4, Line::R5, Line::D2});
// Index 69 is number 70, the last of the column pairs.
static_assert(kThreeLineTriples[69] == LineTriple{Line::G, Line::O, Line::D2});

}  // namespace callora
