/*
 * Checks the win-highlighting functions square by square: each case feeds a covered-square mask in
 * and compares the exact mask of squares to paint. bingo_win_squares takes the game's row from
 * game_row together with the covered mask, and its line step and corner-stamp step are also tested
 * apart. Arrow, six-pack and nine-pack highlighting take only the covered mask. Table tests go
 * through each line, stamp and block alone and then one square short of it, so that a shape is
 * painted only when every one of its squares is covered.
 */
#include "game/highlight/win_squares.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/square_list.h"

namespace callora::highlight {
namespace {

using callora::testing::squares;
using callora::testing::squares_from_to;

// The four 2x2 corner stamps together, sixteen squares; no square belongs to two stamps.
constexpr SquareMask kEveryStampSquare =
    squares({1, 2, 6, 7, 4, 5, 9, 10, 16, 17, 21, 22, 19, 20, 24, 25});

// One game's case: `game_key` is looked up through game_row, `covered` is the card's covered mask
// and `painted` the exact mask expected back.
struct BingoWinCase {
  std::string name;
  std::string game_key;
  SquareMask covered;
  SquareMask painted;
};

// Lets gtest print a failing case by its name alone instead of its raw bytes.
void PrintTo(const BingoWinCase& win, std::ostream* out) {
  *out << win.name;
}

class BingoWinSquaresTest : public ::testing::TestWithParam<BingoWinCase> {};

TEST_P(BingoWinSquaresTest, PaintsExactlyTheCompleteShapesTheGameShows) {
  const BingoWinCase& win = GetParam();
  // The row from game_row decides which extra shapes count besides lines, so the same covered mask
  // can paint differently per key.
  EXPECT_EQ(bingo_win_squares(game_row(win.game_key), win.covered), win.painted);
}

INSTANTIATE_TEST_SUITE_P(
    HandMadeWinners, BingoWinSquaresTest,
    ::testing::Values(
        BingoWinCase{"OneLineOnlyThatLine", "SingleBingo", squares({1, 2, 3, 4, 5, 7, 25}),
                     squares_from_to(1, 5)},
        BingoWinCase{"FullCardEveryLine", "SingleBingo", squares_from_to(1, 25),
                     squares_from_to(1, 25)},
        BingoWinCase{"ExtraLinesAllPainted", "LetterX",
                     squares({1, 7, 13, 19, 25, 5, 9, 17, 21, 6, 11, 16}),
                     squares({1, 7, 13, 19, 25, 5, 9, 17, 21, 6, 11, 16})},
        BingoWinCase{"LineThroughCentreNeedsCentre", "SingleBingo", squares({3, 8, 18, 23}), 0},
        BingoWinCase{"LineThroughCoveredCentre", "SingleBingo", squares({3, 8, 13, 18, 23}),
                     squares({3, 8, 13, 18, 23})},
        BingoWinCase{"DoubleHorizontalRowsOnly", "DoubleHorizontal",
                     squares({1, 6, 11, 16, 21, 4, 9, 14, 19, 24, 7, 8, 10, 13, 25}),
                     squares({1, 6, 11, 16, 21, 4, 9, 14, 19, 24})},
        BingoWinCase{"DoubleHorizontalFullCard", "DoubleHorizontal", squares_from_to(1, 25),
                     squares_from_to(1, 25)},
        BingoWinCase{"DoubleHorizontalIgnoresColumnsAndDiagonals", "DoubleHorizontal",
                     squares({1, 2, 3, 4, 5, 7, 13, 19, 25}), 0},
        BingoWinCase{"PostageStampPaintsStampsNotLines", "DoublePostageStamp",
                     squares({1, 2, 3, 4, 5, 6, 7, 19, 20, 24, 25}),
                     squares({1, 2, 6, 7, 19, 20, 24, 25})},
        BingoWinCase{"PostageStampFullCardSixteenSquares", "DoublePostageStamp",
                     squares_from_to(1, 25), kEveryStampSquare},
        BingoWinCase{"DoubleBingoAddsFourCorners", "DoubleBingo",
                     squares({1, 5, 21, 25, 3, 8, 13, 18, 23}),
                     squares({1, 5, 21, 25, 3, 8, 13, 18, 23})},
        BingoWinCase{"DoubleBingoCornersWithoutLine", "DoubleBingo", kEveryStampSquare,
                     squares({1, 5, 21, 25})},
        BingoWinCase{"OtherGamesLeaveCornersUnpainted", "Reno",
                     squares({1, 5, 21, 25, 3, 8, 13, 18, 23}), squares({3, 8, 13, 18, 23})},
        BingoWinCase{"StampsOnlyInStampGames", "SingleBingo", kEveryStampSquare, 0},
        BingoWinCase{"LasVegasStampAndLine", "LasVegas",
                     squares({1, 2, 6, 7, 19, 20, 24, 11, 12, 13, 14, 15}),
                     squares({1, 2, 6, 7, 11, 12, 13, 14, 15})},
        BingoWinCase{"ThreeQuarterStampNeverPainted", "LasVegas",
                     squares({1, 2, 6, 21, 22, 23, 24, 25}), squares_from_to(21, 25)},
        BingoWinCase{"KiteStampAndTail", "KiteWithTail", squares({1, 2, 6, 7, 13, 19, 25}),
                     squares({1, 2, 6, 7, 13, 19, 25})},
        // The repaint leaves the field goal's centre uncovered, so its crossbar is no line.
        BingoWinCase{"FieldGoalWinnerGetsNoShape", "FieldGoal",
                     squares({1, 2, 3, 8, 14, 15, 18, 21, 22, 23}), 0},
        BingoWinCase{"LargeDiamondWinnerGetsNoShape", "LargeDiamond",
                     squares({3, 7, 9, 11, 15, 17, 19, 23}), 0},
        BingoWinCase{"UnknownKeyStillPaintsLines", "NoSuchGame", squares_from_to(6, 10),
                     squares_from_to(6, 10)}),
    [](const ::testing::TestParamInfo<BingoWinCase>& info) { return info.param.name; });

TEST(LineAndStampStepsTest, StampStepAddsOnlyStampsAndLineStepOnlyLines) {
  const SquareMask covered = squares({1, 2, 6, 7, 21, 22, 23, 24, 25});
  // The line step returns only the line, though a whole stamp is also covered.
  EXPECT_EQ(line_win_squares(game_row("LasVegas"), covered), squares_from_to(21, 25));
  EXPECT_EQ(corner_stamp_win_squares(game_row("LasVegas"), covered), squares({1, 2, 6, 7}));
  // DoubleHorizontal's row has no stamps, so the stamp step gives nothing for the same covered
  // mask.
  EXPECT_EQ(corner_stamp_win_squares(game_row("DoubleHorizontal"), covered), 0u);
}

// Case for the shape functions that take only the covered mask, with no game row.
struct ShapeCase {
  std::string name;
  SquareMask covered;
  SquareMask painted;
};

void PrintTo(const ShapeCase& shape, std::ostream* out) {
  *out << shape.name;
}

// Shared name generator for the three shape suites below.
auto CaseName = [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; };

// Each arrow is one of the two diagonals plus six more squares, eleven in all; arrows 1 and 4
// share 6, 11, 13 and 16.
constexpr SquareMask kArrow1 = squares({5, 9, 13, 17, 21, 6, 11, 16, 22, 23, 24});
constexpr SquareMask kArrow2 = squares({5, 9, 13, 17, 21, 2, 3, 4, 10, 15, 20});
constexpr SquareMask kArrow3 = squares({1, 7, 13, 19, 25, 10, 15, 20, 22, 23, 24});
constexpr SquareMask kArrow4 = squares({1, 7, 13, 19, 25, 2, 3, 4, 6, 11, 16});

class ArrowWinSquaresTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ArrowWinSquaresTest, PaintsEveryCompleteArrow) {
  EXPECT_EQ(arrow_win_squares(GetParam().covered), GetParam().painted);
}

// Extra covered squares such as 8, 12 and 14 stay unpainted. In TenOfElevenLeftOut arrow 1 lacks
// 24, so its squares are painted only where arrow 4 also holds them. The four arrows together
// leave 8, 12, 14 and 18 out, and the centre 13 is needed like any square.
INSTANTIATE_TEST_SUITE_P(
    HandMadeWinners, ArrowWinSquaresTest,
    ::testing::Values(ShapeCase{"Arrow1", kArrow1 | squares({8}), kArrow1},
                      ShapeCase{"Arrow2", kArrow2, kArrow2}, ShapeCase{"Arrow3", kArrow3, kArrow3},
                      ShapeCase{"Arrow4", kArrow4 | squares({12, 14}), kArrow4},
                      ShapeCase{"TenOfElevenLeftOut", kArrow4 | (kArrow1 & ~squares({24})),
                                kArrow4},
                      ShapeCase{"TwoArrowsUnion", kArrow1 | kArrow3, kArrow1 | kArrow3},
                      ShapeCase{"AllFourSpareTheMiddleRing", squares_from_to(1, 25),
                                squares_from_to(1, 25) & ~squares({8, 12, 14, 18})},
                      ShapeCase{"CentreCountsLikeAnyOther", kArrow2 & ~squares({13}), 0}),
    CaseName);

class SixPackHighlightSquaresTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SixPackHighlightSquaresTest, PaintsEveryCompleteBlock) {
  EXPECT_EQ(SixPackHighlightSquares(GetParam().covered), GetParam().painted);
}

// Block names follow the 1-based order of the table in EachSixPackBlockAloneIsPaintedExactly, e.g.
// Block24 is 14,15,19,20,24,25. Overlapping or adjacent complete blocks paint their union, five of
// six paints nothing, and Block16 needs the centre 13 covered.
INSTANTIATE_TEST_SUITE_P(
    HandMadeWinners, SixPackHighlightSquaresTest,
    ::testing::Values(
        ShapeCase{"Block24", squares({14, 15, 19, 20, 24, 25, 1, 3}),
                  squares({14, 15, 19, 20, 24, 25})},
        ShapeCase{"Block1", squares({1, 2, 3, 6, 7, 8, 25}), squares({1, 2, 3, 6, 7, 8})},
        ShapeCase{"Block5", squares({2, 3, 4, 7, 8, 9}), squares({2, 3, 4, 7, 8, 9})},
        ShapeCase{"Block12", squares({18, 19, 20, 23, 24, 25}), squares({18, 19, 20, 23, 24, 25})},
        ShapeCase{"Block13", squares({1, 2, 6, 7, 11, 12}), squares({1, 2, 6, 7, 11, 12})},
        ShapeCase{"Blocks1And13Union", squares({1, 2, 3, 6, 7, 8, 11, 12}),
                  squares({1, 2, 3, 6, 7, 8, 11, 12})},
        ShapeCase{"Blocks1And5Overlap", squares({1, 2, 3, 4, 6, 7, 8, 9}),
                  squares({1, 2, 3, 4, 6, 7, 8, 9})},
        ShapeCase{"FiveOfSixPaintNothing", squares({1, 2, 3, 6, 7, 4, 5}), 0},
        ShapeCase{"Block16ThroughCentre", squares({2, 3, 7, 8, 12, 13}),
                  squares({2, 3, 7, 8, 12, 13})},
        ShapeCase{"Block16WithoutCentre", squares({2, 3, 7, 8, 12}), 0},
        // A checkerboard of covered squares completes no block.
        ShapeCase{"NoBlockComplete", squares({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}), 0}),
    CaseName);

class NinePackHighlightSquaresTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(NinePackHighlightSquaresTest, PaintsEveryCompleteBlock) {
  EXPECT_EQ(NinePackHighlightSquares(GetParam().covered), GetParam().painted);
}

// Every 3x3 block holds the centre 13, so a full card minus 13 paints nothing; in
// EightOfNineBesideCompleteBlock, squares 3, 4, 10 and 15 next to complete block 5 add nothing.
INSTANTIATE_TEST_SUITE_P(
    HandMadeWinners, NinePackHighlightSquaresTest,
    ::testing::Values(ShapeCase{"Block5", squares({7, 8, 9, 12, 13, 14, 17, 18, 19, 1, 25}),
                                squares({7, 8, 9, 12, 13, 14, 17, 18, 19})},
                      ShapeCase{"Block1", squares({1, 2, 3, 6, 7, 8, 11, 12, 13}),
                                squares({1, 2, 3, 6, 7, 8, 11, 12, 13})},
                      ShapeCase{"Block9", squares({13, 14, 15, 18, 19, 20, 23, 24, 25}),
                                squares({13, 14, 15, 18, 19, 20, 23, 24, 25})},
                      ShapeCase{"Blocks1And2", squares({1, 2, 3, 6, 7, 8, 11, 12, 13, 16, 17, 18}),
                                squares({1, 2, 3, 6, 7, 8, 11, 12, 13, 16, 17, 18})},
                      ShapeCase{"FullCard", squares_from_to(1, 25), squares_from_to(1, 25)},
                      ShapeCase{"EightOfNine", squares({1, 2, 3, 6, 7, 8, 11, 12}), 0},
                      ShapeCase{"EightOfNineBesideCompleteBlock",
                                squares({7, 8, 9, 12, 13, 14, 17, 18, 19, 3, 4, 10, 15}),
                                squares({7, 8, 9, 12, 13, 14, 17, 18, 19})},
                      ShapeCase{"CentreMissing", squares_from_to(1, 25) & ~squares({13}), 0}),
    CaseName);

// Every block that wins the six-pack and the nine-pack game, spelled out square by square: a card
// on which that block alone is covered gets exactly its squares painted.
TEST(BlockTablesTest, EachSixPackBlockAloneIsPaintedExactly) {
  // All 24 six-square blocks: twelve of one orientation, then twelve of the other; the printed
  // block number is the 1-based index.
  const std::vector<SquareMask> blocks = {
      squares({1, 2, 3, 6, 7, 8}),       squares({6, 7, 8, 11, 12, 13}),
      squares({11, 12, 13, 16, 17, 18}), squares({16, 17, 18, 21, 22, 23}),
      squares({2, 3, 4, 7, 8, 9}),       squares({7, 8, 9, 12, 13, 14}),
      squares({12, 13, 14, 17, 18, 19}), squares({17, 18, 19, 22, 23, 24}),
      squares({3, 4, 5, 8, 9, 10}),      squares({8, 9, 10, 13, 14, 15}),
      squares({13, 14, 15, 18, 19, 20}), squares({18, 19, 20, 23, 24, 25}),
      squares({1, 2, 6, 7, 11, 12}),     squares({6, 7, 11, 12, 16, 17}),
      squares({11, 12, 16, 17, 21, 22}), squares({2, 3, 7, 8, 12, 13}),
      squares({7, 8, 12, 13, 17, 18}),   squares({12, 13, 17, 18, 22, 23}),
      squares({3, 4, 8, 9, 13, 14}),     squares({8, 9, 13, 14, 18, 19}),
      squares({13, 14, 18, 19, 23, 24}), squares({4, 5, 9, 10, 14, 15}),
      squares({9, 10, 14, 15, 19, 20}),  squares({14, 15, 19, 20, 24, 25})};
  for (std::size_t block = 0; block < blocks.size(); ++block) {
    EXPECT_EQ(SixPackHighlightSquares(blocks[block]), blocks[block]) << "block " << block + 1;
    // One square short of any block paints nothing of it.
    const SquareMask short_one = blocks[block] & (blocks[block] - 1);
    EXPECT_EQ(SixPackHighlightSquares(short_one), 0u) << "block " << block + 1;
  }
}

TEST(BlockTablesTest, EachNinePackBlockAloneIsPaintedExactly) {
  // The nine 3x3 blocks; each contains the centre 13.
  const std::vector<SquareMask> blocks = {
      squares({1, 2, 3, 6, 7, 8, 11, 12, 13}),       squares({6, 7, 8, 11, 12, 13, 16, 17, 18}),
      squares({11, 12, 13, 16, 17, 18, 21, 22, 23}), squares({2, 3, 4, 7, 8, 9, 12, 13, 14}),
      squares({7, 8, 9, 12, 13, 14, 17, 18, 19}),    squares({12, 13, 14, 17, 18, 19, 22, 23, 24}),
      squares({3, 4, 5, 8, 9, 10, 13, 14, 15}),      squares({8, 9, 10, 13, 14, 15, 18, 19, 20}),
      squares({13, 14, 15, 18, 19, 20, 23, 24, 25})};
  for (std::size_t block = 0; block < blocks.size(); ++block) {
    EXPECT_EQ(NinePackHighlightSquares(blocks[block]), blocks[block]) << "block " << block + 1;
    const SquareMask short_one = blocks[block] & (blocks[block] - 1);
    EXPECT_EQ(NinePackHighlightSquares(short_one), 0u) << "block " << block + 1;
  }
}

// Every line and every corner stamp alone, in the games that paint it.
TEST(LineTablesTest, EachLineAndStampAloneIsPaintedExactly) {
  // Five lines of each direction and the two diagonals, twelve in all; SingleBingo paints each
  // alone, and none once a square is cleared.
  const std::vector<SquareMask> lines = {
      squares({1, 2, 3, 4, 5}),      squares({6, 7, 8, 9, 10}),     squares({11, 12, 13, 14, 15}),
      squares({16, 17, 18, 19, 20}), squares({21, 22, 23, 24, 25}), squares({1, 6, 11, 16, 21}),
      squares({2, 7, 12, 17, 22}),   squares({3, 8, 13, 18, 23}),   squares({4, 9, 14, 19, 24}),
      squares({5, 10, 15, 20, 25}),  squares({1, 7, 13, 19, 25}),   squares({5, 9, 13, 17, 21})};
  for (std::size_t line = 0; line < lines.size(); ++line) {
    EXPECT_EQ(bingo_win_squares(game_row("SingleBingo"), lines[line]), lines[line])
        << "line " << line + 1;
    EXPECT_EQ(bingo_win_squares(game_row("SingleBingo"), lines[line] & (lines[line] - 1)), 0u)
        << "line " << line + 1;
  }
  // The four corner stamps, checked alone in each of the three games whose row paints stamps; here
  // the stamp index is printed from 0.
  const std::vector<SquareMask> stamps = {squares({1, 2, 6, 7}), squares({4, 5, 9, 10}),
                                          squares({16, 17, 21, 22}), squares({19, 20, 24, 25})};
  // Each literal becomes a std::string so it can be streamed into the failure message.
  for (const std::string key : {"DoublePostageStamp", "LasVegas", "KiteWithTail"}) {
    for (std::size_t stamp = 0; stamp < stamps.size(); ++stamp) {
      EXPECT_EQ(bingo_win_squares(game_row(key), stamps[stamp]), stamps[stamp])
          << key << " stamp " << stamp;
    }
  }
}

}  // namespace
}  // namespace callora::highlight
