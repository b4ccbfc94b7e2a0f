// The long cycles of the double-line, Las Vegas and three-line previews, held row by row
// against the games' own listings of their steps, written with the line and stamp names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/preview/preview_steps.h"
#include "tests/game/preview/preview_board.h"
#include "tests/game/preview/shape_labels.h"

namespace callora {
namespace {

using callora::testing::numbered_shapes;
using callora::testing::PreviewBoard;
using callora::testing::shape_of;

// Steps 1 to 78 of "DoubleBingo" and, from step 13 on, of "Reno".
constexpr const char* kDoubleLineRows =
    "1 C1+K, 2 C2+K, 3 C3+K, 4 C4+K, 5 C5+K, 6 R1+K, 7 R2+K, 8 R3+K, 9 R4+K, "
    "10 R5+K, 11 D1+K, 12 D2+K, 13 C1+C2, 14 C1+C3, 15 C1+C4, 16 C1+C5, 17 C1+R1, "
    "18 C1+R2, 19 C1+R3, 20 C1+R4, 21 C1+R5, 22 C1+D1, 23 C1+D2, 24 C2+C3, 25 C2+C4, "
    "26 C2+C5, 27 C2+R1, 28 C2+R2, 29 C2+R3, 30 C2+R4, 31 C2+R5, 32 C2+D1, 33 C2+D2, "
    "34 C3+C4, 35 C3+C5, 36 C3+R1, 37 C3+R2, 38 C3+R3, 39 C3+R4, 40 C3+R5, 41 C3+D1, "
    "42 C3+D2, 43 C4+C5, 44 C4+R1, 45 C4+R2, 46 C4+R3, 47 C4+R4, 48 C4+R5, 49 C4+D1, "
    "50 C4+D2, 51 C5+R1, 52 C5+R2, 53 C5+R3, 54 C5+R4, 55 C5+R5, 56 C5+D1, 57 C5+D2, "
    "58 R1+R2, 59 R1+R3, 60 R1+R4, 61 R1+R5, 62 R1+D1, 63 R1+D2, 64 R2+R3, 65 R2+R4, "
    "66 R2+R5, 67 R2+D1, 68 R2+D2, 69 R3+R4, 70 R3+R5, 71 R3+D1, 72 R3+D2, 73 R4+R5, "
    "74 R4+D1, 75 R4+D2, 76 R5+D1, 77 R5+D2, 78 D1+D2";

// Steps 1 to 160 of "CrazyReno", "BackwardForward" and "Triple".
constexpr const char* kThreeLineRows =
    "1 C1+C2+R1, 2 C1+C2+R2, 3 C1+C2+R3, 4 C1+C2+R4, 5 C1+C2+R5, 6 C1+C2+D1, 7 C1+C2+D2, "
    "8 C1+C3+R1, 9 C1+C3+R2, 10 C1+C3+R3, 11 C1+C3+R4, 12 C1+C3+R5, 13 C1+C3+D1, "
    "14 C1+C3+D2, 15 C1+C4+R1, 16 C1+C4+R2, 17 C1+C4+R3, 18 C1+C4+R4, 19 C1+C4+R5, "
    "20 C1+C4+D1, 21 C1+C4+D2, 22 C1+C5+R1, 23 C1+C5+R2, 24 C1+C5+R3, 25 C1+C5+R4, "
    "26 C1+C5+R5, 27 C1+C5+D2, 28 C1+C5+D1, 29 C2+C3+R1, 30 C2+C3+R2, 31 C2+C3+R3, "
    "32 C2+C3+R4, 33 C2+C3+R5, 34 C2+C3+D1, 35 C2+C3+D2, 36 C2+C4+R1, 37 C2+C4+R2, "
    "38 C2+C4+R3, 39 C2+C4+R4, 40 C2+C4+R5, 41 C2+C4+D1, 42 C2+C4+D2, 43 C2+C5+R1, "
    "44 C2+C5+R2, 45 C2+C5+R3, 46 C2+C5+R4, 47 C2+C5+R5, 48 C2+C5+D1, 49 C2+C5+D2, "
    "50 C3+C4+R1, 51 C3+C4+R2, 52 C3+C4+R3, 53 C3+C4+R4, 54 C3+C4+R5, 55 C3+C4+D1, "
    "56 C3+C4+D2, 57 C3+C5+R1, 58 C3+C5+R2, 59 C3+C5+R3, 60 C3+C5+R4, 61 C3+C5+R5, "
    "62 C3+C5+D1, 63 C3+C5+D2, 64 C4+C5+R1, 65 C4+C5+R2, 66 C4+C5+R3, 67 C4+C5+R4, "
    "68 C4+C5+R5, 69 C4+C5+D1, 70 C4+C5+D2, 71 R1+R2+C1, 72 R1+R2+C2, 73 R1+R2+C3, "
    "74 R1+R2+C4, 75 R1+R2+C5, 76 R1+R2+D1, 77 R1+R2+D2, 78 R1+R3+C1, 79 R1+R3+C2, "
    "80 R1+R3+C3, 81 R1+R3+C4, 82 R1+R3+C5, 83 R1+R3+D1, 84 R1+R3+D2, 85 R1+R4+C1, "
    "86 R1+R4+C2, 87 R1+R4+C3, 88 R1+R4+C4, 89 R1+R4+C5, 90 R1+R4+D1, 91 R1+R4+D2, "
    "92 R1+R5+C1, 93 R1+R5+C2, 94 R1+R5+C3, 95 R1+R5+C4, 96 R1+R5+C5, 97 R1+R5+D1, "
    "98 R1+R5+D2, 99 R2+R3+C1, 100 R2+R3+C2, 101 R2+R3+C3, 102 R2+R3+C4, 103 R2+R3+C5, "
    "104 R2+R3+D1, 105 R2+R3+D2, 106 R2+R4+C1, 107 R2+R4+C2, 108 R2+R4+C3, 109 R2+R4+C4, "
    "110 R2+R4+C5, 111 R2+R4+D1, 112 R2+R4+D2, 113 R2+R5+C1, 114 R2+R5+C2, 115 R2+R5+C3, "
    "116 R2+R5+C4, 117 R2+R5+C5, 118 R2+R5+D1, 119 R2+R5+D2, 120 R3+R4+C1, 121 R3+R4+C2, "
    "122 R3+R4+C3, 123 R3+R4+C4, 124 R3+R4+C5, 125 R3+R4+D1, 126 R3+R4+D2, 127 R3+R5+C1, "
    "128 R3+R5+C2, 129 R3+R5+C3, 130 R3+R5+C4, 131 R3+R5+C5, 132 R3+R5+D1, 133 R3+R5+D2, "
    "134 R4+R5+C1, 135 R4+R5+C2, 136 R4+R5+C3, 137 R4+R5+C4, 138 R4+R5+C5, 139 R4+R5+D1, "
    "140 R4+R5+D2, 141 C1+C2+C3, 142 C1+C2+C4, 143 C1+C2+C5, 144 C1+C3+C4, 145 C1+C3+C5, "
    "146 C1+C4+C5, 147 C2+C3+C4, 148 C2+C3+C5, 149 C2+C4+C5, 150 C3+C4+C5, 151 R1+R2+R3, "
    "152 R1+R2+R4, 153 R1+R2+R5, 154 R1+R3+R4, 155 R1+R3+R5, 156 R1+R4+R5, 157 R2+R3+R4, "
    "158 R2+R3+R5, 159 R2+R4+R5, 160 R3+R4+R5";

// The 48 shapes of the "LasVegas" cycle, in the order the preview shows them.
constexpr const char* kLasVegasCycle =
    "TL+C1, TL+C2, TL+C3, TL+C4, TL+C5, TL+R1, TL+R2, TL+R3, TL+R4, TL+R5, TL+D1, TL+D2, "
    "BL+C1, BL+C2, BL+C3, BL+C4, BL+C5, BL+R1, BL+R2, BL+R3, BL+R4, BL+R5, BL+D1, BL+D2, "
    "TR+C1, TR+C2, TR+C3, TR+C4, TR+C5, TR+R1, TR+R2, TR+R3, TR+R4, TR+R5, TR+D1, TR+D2, "
    "BR+C1, BR+C2, BR+C3, BR+C4, BR+C5, BR+R1, BR+R2, BR+R3, BR+R4, BR+R5, BR+D1, BR+D2";

// Splits the list at each ", " and maps every label through `shape_of`; when no separator is left,
// `substr(0, npos)` takes the remaining label and the loop stops. An empty list gives no shapes.
// For example, "TL+C1, TL+C2" gives two masks.
std::vector<SquareMask> listed_shapes(std::string_view list) {
  std::vector<SquareMask> shapes;
  while (!list.empty()) {
    const std::size_t comma = list.find(", ");
    shapes.push_back(shape_of(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 2);
  }
  return shapes;
}

// `numbered_shapes` parses each "step label" entry into a step and its mask. The count and
// numbering are asserted first, so a row that is dropped or misnumbered fails loudly instead of
// shifting every later comparison.
TEST(DoubleLineCycleTest, EveryStepShowsItsListedShape) {
  const auto rows = numbered_shapes(kDoubleLineRows);
  ASSERT_EQ(rows.size(), 78u);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const auto& [step, shape] = rows[index];
    ASSERT_EQ(step, static_cast<int>(index) + 1);
    EXPECT_EQ(preview::DoubleBingoPreviewShape(step), shape) << "step " << step;
  }
}

// DoubleBingo shows step s on tick s + 1, because its first tick is empty. Reno starts directly at
// step 13, so it shows step s on tick s − 12. For example, step 13 appears on tick 1 and step 78
// on tick 66.
TEST(DoubleLineCycleTest, BoardsShowTheRowsTickByTick) {
  const auto rows = numbered_shapes(kDoubleLineRows);
  PreviewBoard double_bingo(GameId::double_bingo);
  PreviewBoard reno(GameId::reno);
  for (const auto& [step, shape] : rows) {
    EXPECT_EQ(double_bingo.LitAfterTick(step + 1), shape) << "DoubleBingo step " << step;
    if (step >= 13) {
      EXPECT_EQ(reno.LitAfterTick(step - 12), shape) << "Reno step " << step;
    }
  }
}

// All 160 rows are checked against the step function directly; the three games that share this
// cycle are run on boards in the other preview file.
TEST(ThreeLineCycleTest, EveryStepShowsItsListedShape) {
  const auto rows = numbered_shapes(kThreeLineRows);
  ASSERT_EQ(rows.size(), 160u);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const auto& [step, shape] = rows[index];
    ASSERT_EQ(step, static_cast<int>(index) + 1);
    EXPECT_EQ(preview::CrazyRenoPreviewShape(step), shape) << "step " << step;
  }
}

// The 48 shapes are the 4 stamps each paired with the 12 lines. Ticks start at 2 because tick 1
// shows the stamp alone. Two rounds are run so that the wrap is checked: round 0, index 0 is tick
// 2, and round 1, index 47 is tick 97.
TEST(LasVegasCycleTest, TicksTwoToFortyNineShowTheCycleInOrder) {
  const std::vector<SquareMask> cycle = listed_shapes(kLasVegasCycle);
  ASSERT_EQ(cycle.size(), 48u);
  PreviewBoard board(GameId::las_vegas);
  for (int round = 0; round < 2; ++round) {
    for (std::size_t index = 0; index < cycle.size(); ++index) {
      const int tick = 2 + round * 48 + static_cast<int>(index);
      EXPECT_EQ(board.LitAfterTick(tick), cycle[index]) << "tick " << tick;
    }
  }
}

}  // namespace
}  // namespace callora
