#include <gtest/gtest.h>

#include <tuple>

#include "card_set_case.h"

namespace callora::testing {
namespace {

const std::string kBlank = " ";

class FixedShapeAnalysis : public ::testing::TestWithParam<CardSetCase> {};

TEST_P(FixedShapeAnalysis, LeavesWinnersLevelsRankingAndStatusLines) {
  RunCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedShapeAnalysis,
    ::testing::Values(
        // The covered centre is not one of the eight squares of the X.
        CardSetCase{"LetterXWinsWithItsEightSquares",
                    GameId::letter_x,
                    &Analyses::AnalyzeLetterX,
                    {13},
                    {{{4}, {1, 5, 7, 9, 17, 19, 21, 25}}, {{9}, {1, 5, 7, 9, 17, 19, 21}}},
                    1,
                    10,
                    {{1, 1}, {8, 98}},
                    {4, 9, 1, 2, 3, 5, 6, 7, 8, 10},
                    {Away(1, 1), Away(0, 2), Away(0, 3), Away(0, 4)}},
        CardSetCase{"LargeCrossDoesNotCountTheCentre",
                    GameId::large_cross,
                    &Analyses::AnalyzeLargeCross,
                    {13},
                    {{{1}, {3, 8, 11, 12, 14, 15, 18, 23}}, {{2}, {11, 12, 14, 15}}},
                    1,
                    10,
                    {{4, 1}, {8, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 4), Away(0, 5), Away(0, 6), Away(0, 7)}},
        // Early in a game no card is 1 to 7 away, so the three blocks stay on the board.
        CardSetCase{"FieldGoalKeepsItsBlocksEarly",
                    GameId::field_goal,
                    &Analyses::AnalyzeFieldGoal,
                    {},
                    {{{5}, {1}}, {{6}, {1, 2}}, {{7}, {13}}},
                    0,
                    10,
                    {{8, 1}, {9, 1}, {10, 98}},
                    {6, 5, 1, 2, 3, 4, 7, 8, 9, 10},
                    {kBlank, Away(1, 8), Away(1, 9), Away(98, 10)}},
        // Block A: nobody 16 away; blocks B and C: 15 and 14 away; nothing 1 to 13 away.
        CardSetCase{"LargePictureFrameKeepsItsBlocksEarly",
                    GameId::large_picture_frame,
                    &Analyses::AnalyzeLargePictureFrameBingo,
                    {1},
                    {{{3}, {2}}},
                    0,
                    16,
                    {{14, 1}, {15, 99}},
                    {3, 1, 2, 4, 5, 6, 7, 8, 9, 10},
                    {kBlank, Away(1, 14), Away(99, 15), Away(0, 16)}},
        // The analysis covers the centre itself, so nobody is 9 away; the scan then shows the
        // levels above the ones this game clears as an earlier analysis left them.
        CardSetCase{"Lucky7CoversTheCentre",
                    GameId::lucky7,
                    &Analyses::AnalyzeLucky7,
                    {},
                    {{{1}, {1, 6, 11, 16, 21, 17, 9, 5}}},
                    1,
                    9,
                    {{8, 99}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(99, 8), Away(0, 9), Away(910, 10), Away(911, 11)}},
        // Block A runs when level 24 has cards; a card with nothing covered is on no level.
        CardSetCase{"BlackoutBlockAWhenLevel24HasCards",
                    GameId::blackout_bingo,
                    &Analyses::AnalyzeBlackOutBingo,
                    {},
                    {{cards_from_to(3, 100), {13}},
                     {{1}, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}}},
                    1,
                    24,
                    {{24, 98}},
                    {1, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                    {kBlank, kBlank, kBlank, Away(98, 24)}},
        // Blocks B and C write levels 23 and 22, above the scan's top level 21, so their lines
        // stay while no card is 1 to 21 away.
        CardSetCase{"BlackoutBlocksAboveTheScanStay",
                    GameId::blackout_bingo,
                    &Analyses::AnalyzeBlackOutBingo,
                    {13},
                    {{{1}, {1, 2}}, {{2}, {1}}},
                    0,
                    24,
                    {{22, 1}, {23, 1}, {24, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {kBlank, Away(1, 22), Away(1, 23), Away(98, 24)}},
        CardSetCase{
            "OddEvenBlackoutNearlyDone",
            GameId::odd_even_blackout_bingo,
            &Analyses::AnalyzeBlackOutBingo,
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
            {{{8}, {24, 25}}, {{9}, {24}}},
            1,
            24,
            {{1, 1}, {2, 98}},
            {8, 9, 1, 2, 3, 4, 5, 6, 7, 10},
            {Away(1, 1), Away(98, 2), Away(0, 3), Away(0, 4)}},
        // The diamond's scan stops at level 5; the small frame's scans from 21.
        CardSetCase{"LargeDiamondKeepsItsBlocks",
                    GameId::large_diamond,
                    &Analyses::AnalyzeLargeDiamond,
                    {},
                    {{{1}, {7, 9}}},
                    0,
                    8,
                    {{6, 1}, {8, 99}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {kBlank, Away(1, 6), Away(0, 7), Away(99, 8)}},
        CardSetCase{"SmallPictureFrameScansFromTwentyOne",
                    GameId::small_picture_frame,
                    &Analyses::AnalyzeLargeDiamond,
                    {},
                    {{{1}, {7, 9}}},
                    0,
                    8,
                    {{6, 1}, {8, 99}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 6), Away(0, 7), Away(99, 8), Away(909, 9)}},
        // A diamond square is not a frame square and the other way round.
        CardSetCase{"SmallPictureFrameCountsItsOwnSquares",
                    GameId::small_picture_frame,
                    &Analyses::AnalyzeLargeDiamond,
                    {},
                    {{{1}, {7, 8, 9, 12, 14, 17, 18, 19}}, {{2}, {3, 11, 15, 23, 8}}},
                    1,
                    8,
                    {{7, 1}, {8, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 7), Away(98, 8), Away(909, 9), Away(910, 10)}},
        CardSetCase{"LayerCakeCountsTheCentre",
                    GameId::layer_cake,
                    &Analyses::AnalyzeLayerCake,
                    {13},
                    {{{2}, {1}}},
                    0,
                    15,
                    {{13, 1}, {14, 99}},
                    {2, 1, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 13), Away(99, 14), Away(0, 15), Away(916, 16)}},
        // Before any shape square is covered a card is at level 10 and ranked last.
        CardSetCase{"OldFashionedBOUncoveredCardsLast",
                    GameId::old_fashioned_bo,
                    &Analyses::AnalyzeOldFashionedBO,
                    {},
                    {{{50}, {1, 13}}},
                    0,
                    10,
                    {{9, 1}, {10, 99}},
                    {50, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                    {Away(1, 9), Away(99, 10), Away(911, 11), Away(912, 12)}}),
    CaseName);

TEST(FixedShapeAnalysis, Lucky7CoversEveryCentreInPlayAndColoursTheShownOnes) {
  AnalysisBench bench(GameId::lucky7, 100);
  bench.analyses.AnalyzeLucky7();
  for (int card = 1; card <= 100; ++card) EXPECT_EQ(bench.program.Cards.covered(13, card), 1);
  EXPECT_EQ(bench.program.Cards.covered(13, 101), 0);
  EXPECT_EQ(bench.surface.free_cues, std::vector<std::string>{"on"});
  EXPECT_EQ(bench.analyses.combination_rows(), 1);
  EXPECT_EQ(bench.analyses.CombinationCount(1, 1), 1);
}

TEST(FixedShapeAnalysis, OnlyLucky7AndLayerCakeColourTheFreeSquare) {
  for (const auto& [game, analyze, cues] :
       std::vector<std::tuple<GameId, void (Analyses::*)(), std::size_t>>{
           {GameId::layer_cake, &Analyses::AnalyzeLayerCake, 1},
           {GameId::letter_x, &Analyses::AnalyzeLetterX, 0},
           {GameId::blackout_bingo, &Analyses::AnalyzeBlackOutBingo, 0},
           {GameId::field_goal, &Analyses::AnalyzeFieldGoal, 0}}) {
    AnalysisBench bench(game, 100);
    const std::string_view key = game_row(game).key;
    (bench.analyses.*analyze)();
    EXPECT_EQ(bench.surface.free_cues.size(), cues) << key;
    EXPECT_EQ(bench.program.Cards.covered(13, 1), 0) << key;
  }
}

}  // namespace
}  // namespace callora::testing
