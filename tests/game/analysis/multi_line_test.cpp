#include <gtest/gtest.h>

#include "card_set_case.h"

namespace callora::testing {
namespace {

const std::string kBlank = " ";
const std::string kEmpty = "";

class MultiLineAnalysis : public ::testing::TestWithParam<CardSetCase> {};

TEST_P(MultiLineAnalysis, LeavesWinnersLevelsRankingAndStatusLines) {
  RunCase(GetParam());
}

// Double bingo and Reno.
const std::vector<std::pair<std::vector<int>, std::vector<int>>> kDoubleBingoCards = {
    {{1}, {1, 5, 7, 19, 21, 25}},                  // D1 and the corners
    {{2}, {1, 2, 3, 4, 5, 11, 12, 14, 15}},        // B and N
    {{3}, {2, 7, 12, 17, 22, 5, 10, 15, 20, 25}},  // R2 and R5
    {{4}, {2, 7, 12, 17, 22, 5, 10, 15, 25}},      // R2 and R5 but square 20
};

// Both diagonals, and N with R3, win in both games; R1 with R3 is one of the pairs left out.
const std::vector<std::pair<std::vector<int>, std::vector<int>>> kCentrePairCards = {
    {{1}, {1, 7, 13, 19, 25, 5, 9, 17, 21}},      // D1 and D2
    {{2}, {11, 12, 13, 14, 15, 3, 8, 18, 23}},    // N and R3
    {{3}, {1, 6, 11, 16, 21, 3, 8, 13, 18, 23}},  // R1 and R3
};

INSTANTIATE_TEST_SUITE_P(
    CentrePairs, MultiLineAnalysis,
    ::testing::Values(CardSetCase{"DoubleBingoRowsOneAndThreeAreTwoAway",
                                  GameId::double_bingo,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {13},
                                  kCentrePairCards,
                                  2,
                                  6,
                                  {{2, 1}, {6, 97}},
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                  {Away(1, 2), Away(0, 3), Away(0, 4), Away(0, 5)}},
                      CardSetCase{"RenoRowsOneAndThreeAreThreeAway",
                                  GameId::reno,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {13},
                                  kCentrePairCards,
                                  2,
                                  6,
                                  {{3, 1}, {6, 97}},
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                  {Away(1, 3), Away(0, 4), Away(0, 5), Away(97, 6)}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    DoubleBingo, MultiLineAnalysis,
    ::testing::Values(CardSetCase{"DoubleBingoLineAndCornersWin",
                                  GameId::double_bingo,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {13},
                                  kDoubleBingoCards,
                                  2,
                                  6,
                                  {{1, 1}, {2, 1}, {6, 96}},
                                  {1, 3, 4, 2, 5, 6, 7, 8, 9, 10},
                                  {Away(1, 1), Away(1, 2), Away(0, 3), Away(0, 4)}},
                      // Reno counts no corners: D1 and the corners is 2 away, B and N 3 away.
                      CardSetCase{"RenoCountsTwoLinesOnly",
                                  GameId::reno,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {13},
                                  kDoubleBingoCards,
                                  1,
                                  6,
                                  {{1, 1}, {2, 1}, {3, 1}, {6, 96}},
                                  {3, 4, 1, 2, 5, 6, 7, 8, 9, 10},
                                  {Away(1, 1), Away(1, 2), Away(1, 3), Away(0, 4)}},
                      // Block C writes the empty text into Text2; the scan stops at level 3.
                      CardSetCase{"DoubleBingoBlockC",
                                  GameId::double_bingo,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {13},
                                  {{{1}, {1, 5}}, {{2}, {1}}},
                                  0,
                                  6,
                                  {{4, 1}, {5, 1}, {6, 98}},
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                  {kEmpty, Away(1, 4), Away(1, 5), Away(98, 6)}},
                      // Block B alone leaves Text3 as it was.
                      CardSetCase{"DoubleBingoBlockBLeavesText3",
                                  GameId::double_bingo,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {13},
                                  {{{2}, {1}}},
                                  0,
                                  6,
                                  {{5, 1}, {6, 99}},
                                  {2, 1, 3, 4, 5, 6, 7, 8, 9, 10},
                                  {kBlank, Old(3), Away(1, 5), Away(99, 6)}},
                      // Everyone 6 away or a winner: the lines keep what they held. The centre need
                      // not be covered to win: it belongs to no combination.
                      CardSetCase{"DoubleBingoWinsWithoutTheCentre",
                                  GameId::double_bingo,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {},
                                  {{{7}, {1, 7, 19, 25, 5, 9, 17, 21}}},
                                  1,
                                  6,
                                  {{6, 99}},
                                  {7, 1, 2, 3, 4, 5, 6, 8, 9, 10},
                                  {Old(2), Old(3), Old(4), Old(5)}},
                      // Reno scans from 21, so block C's lines are replaced.
                      CardSetCase{"RenoReplacesItsBlocks",
                                  GameId::reno,
                                  &Analyses::AnalyzeDoubleBingo,
                                  {13},
                                  {{{1}, {1, 7, 19}}},
                                  0,
                                  6,
                                  {{5, 1}, {6, 99}},
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                  {Away(1, 5), Away(99, 6), Away(907, 7), Away(908, 8)}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    LasVegas, MultiLineAnalysis,
    ::testing::Values(
        // A line with a stamp it crosses (7 squares) or misses (9 squares) wins; a complete
        // line with three squares of a stamp is one away, as is a stamp short of one square.
        CardSetCase{"LasVegasLineAndStamp",
                    GameId::las_vegas,
                    &Analyses::AnalyzeLasVegas,
                    {13},
                    {{{1}, {1, 2, 3, 4, 5, 6, 7}},
                     {{2}, {3, 8, 18, 23, 19, 20, 24, 25}},
                     {{3}, {1, 6, 11, 16, 21, 19, 20, 24}},
                     {{4}, {1, 2, 3, 4, 5, 6}}},
                    2,
                    7,
                    {{1, 2}, {6, 96}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(2, 1), Away(0, 2), Away(0, 3), Away(0, 4)}},
        // A line without a stamp, or a stamp without a line, is no win.
        CardSetCase{"LasVegasLineOrStampAlone",
                    GameId::las_vegas,
                    &Analyses::AnalyzeLasVegas,
                    {13},
                    {{{1}, {1, 2, 3, 4, 5}}, {{2}, {1, 2, 6, 7}}},
                    0,
                    7,
                    {{2, 2}, {6, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(2, 2), Away(0, 3), Away(0, 4), Away(0, 5)}},
        // Nothing 1 to 3 away: blocks A and B stay, with the empty text above their first
        // level line.
        CardSetCase{"LasVegasKeepsItsBlocksEarly",
                    GameId::las_vegas,
                    &Analyses::AnalyzeLasVegas,
                    {13},
                    {{{1}, {1}}},
                    0,
                    7,
                    {{5, 1}, {6, 99}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {kBlank, kEmpty, Away(1, 5), Away(99, 6)}},
        CardSetCase{"LasVegasBlockC",
                    GameId::las_vegas,
                    &Analyses::AnalyzeLasVegas,
                    {13},
                    {{{1}, {1, 7}}, {{2}, {1}}},
                    0,
                    7,
                    {{4, 1}, {5, 1}, {6, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {kEmpty, Away(1, 4), Away(1, 5), Away(98, 6)}}),
    CaseName);

const std::vector<std::pair<std::vector<int>, std::vector<int>>> kThreeLineWinners = {
    {{1}, {1, 6, 11, 16, 21, 2, 7, 12, 17, 22, 3, 8, 18, 23}},  // R1, R2, R3
    {{2}, {1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 7, 19}},          // B, O, D1
    {{3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 21}},         // B, I, R1
    {{4}, {6, 7, 8, 9, 10, 1, 19, 25, 5, 17, 21}},              // I, D1, D2
};

INSTANTIATE_TEST_SUITE_P(ThreeLines, MultiLineAnalysis,
                         ::testing::Values(
                             // Only the centre covered is 11 away; nothing is 12 or 13 away. The
                             // scan of "CrazyReno" stops at level 9, so block B's lines stay.
                             CardSetCase{"CrazyRenoWinnersOfEveryGroup",
                                         GameId::crazy_reno,
                                         &Analyses::AnalyzeCrazyReno,
                                         {13},
                                         kThreeLineWinners,
                                         4,
                                         13,
                                         {{11, 96}},
                                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                         {kBlank, kEmpty, Away(96, 11), Away(0, 12)}},
                             CardSetCase{"TripleScansFromTwentyOne",
                                         GameId::triple,
                                         &Analyses::AnalyzeCrazyReno,
                                         {13},
                                         kThreeLineWinners,
                                         4,
                                         13,
                                         {{11, 96}},
                                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                         {Away(96, 11), Away(0, 12), Away(0, 13), Away(914, 14)}},
                             CardSetCase{"CrazyRenoBlockC",
                                         GameId::crazy_reno,
                                         &Analyses::AnalyzeCrazyReno,
                                         {13},
                                         {{{6}, {1}}},
                                         0,
                                         13,
                                         {{10, 1}, {11, 99}},
                                         {6, 1, 2, 3, 4, 5, 7, 8, 9, 10},
                                         {kEmpty, Away(1, 10), Away(99, 11), Away(0, 12)}},
                             // A full card completes many combinations and counts once.
                             CardSetCase{"BackwardForwardFullCardCountsOnce",
                                         GameId::backward_forward,
                                         &Analyses::AnalyzeCrazyReno,
                                         {13},
                                         {{{7}, cards_from_to(1, 25)},
                                          {{8}, {1, 6, 11, 16, 21, 2, 7, 12, 17, 22, 8, 18, 23}}},
                                         1,
                                         13,
                                         {{1, 1}, {11, 98}},
                                         {7, 8, 1, 2, 3, 4, 5, 6, 9, 10},
                                         {Away(1, 1), Away(0, 2), Away(0, 3), Away(0, 4)}}),
                         CaseName);

TEST(DoubleBingoFill, RenoLeavesTheCornerCombinationsEmpty) {
  for (const GameId game : {GameId::double_bingo, GameId::reno}) {
    const std::string_view key = game_row(game).key;
    AnalysisBench bench(game, 100);
    bench.cover(1, {1, 5, 7, 19, 21, 25, 13});
    bench.analyses.AnalyzeDoubleBingo();
    ASSERT_EQ(bench.analyses.combination_rows(), 70);
    const bool reno = game == GameId::reno;
    EXPECT_EQ(bench.analyses.CombinationCount(1, 1), reno ? 0 : 6) << key;   // D1 + corners
    EXPECT_EQ(bench.analyses.CombinationCount(21, 1), reno ? 0 : 4) << key;  // N + corners
    EXPECT_EQ(bench.analyses.CombinationCount(7, 1), 6) << key;              // D1 + D2, no centre
    EXPECT_EQ(bench.analyses.GroupAway(1, 1), reno ? 6 : 0) << key;
    EXPECT_EQ(bench.analyses.GroupBest(3, 1), 6) << key;
    EXPECT_EQ(bench.analyses.CardBest(1), reno ? 2 : 0) << key;
  }
}

TEST(LasVegasTables, GroupsKeepTheirBestAndTheSquaresStillNeeded) {
  AnalysisBench bench(GameId::las_vegas, 100);
  bench.cover(1, {1, 2, 3, 4, 5, 13});
  bench.analyses.AnalyzeLasVegas();
  ASSERT_EQ(bench.analyses.combination_rows(), 48);
  EXPECT_EQ(bench.analyses.CombinationCount(1, 1), 5);   // top left with B
  EXPECT_EQ(bench.analyses.CombinationCount(27, 1), 4);  // top left with D2: 1, 2, 5, 13
  EXPECT_EQ(bench.analyses.GroupBest(1, 1), 5);
  EXPECT_EQ(bench.analyses.GroupAway(1, 1), 2);
  EXPECT_EQ(bench.analyses.GroupBest(2, 1), 5);  // B with the top-right or bottom-right stamp
  EXPECT_EQ(bench.analyses.GroupAway(2, 1), 4);
  EXPECT_EQ(bench.analyses.CardBest(1), 2);
}

}  // namespace
}  // namespace callora::testing
