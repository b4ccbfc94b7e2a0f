#include <gtest/gtest.h>

#include "card_set_case.h"

namespace callora::testing {
namespace {

const std::string kNoCards = " ";

class SingleLineAnalysis : public ::testing::TestWithParam<CardSetCase> {};

TEST_P(SingleLineAnalysis, LeavesWinnersLevelsRankingAndWordLines) {
  RunCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLineAnalysis,
    ::testing::Values(
        // Card 3 has column B and row R1 complete and counts once; card 7 has column I.
        CardSetCase{"TwoLinesCountOnceWinnersFirst",
                    GameId::single_bingo,
                    &Analyses::AnalyzeSingleBingo,
                    {13},
                    {{{3}, {1, 2, 3, 4, 5, 6, 11, 16, 21}},
                     {{7}, {6, 7, 8, 9, 10}},
                     {{50}, {2, 7, 12, 17}},
                     {{20}, {1, 2, 3}}},
                    2,
                    5,
                    {{1, 1}, {2, 1}, {4, 96}},
                    {3, 7, 50, 20, 1, 2, 4, 5, 6, 8},
                    {" 1 Cards One Away", " 1 Cards Two Away", kNoCards, " 96 Cards Four Away"}},
        // Thirteen winners: only the ten with the lowest card numbers are displayed.
        CardSetCase{"MoreThanTenWinnersShowTheLowestTen",
                    GameId::single_bingo,
                    &Analyses::AnalyzeSingleBingo,
                    {13},
                    {{cards_from_to(5, 16), {1, 2, 3, 4, 5}}, {{3}, {11, 12, 14, 15}}},
                    13,
                    5,
                    {{4, 87}},
                    {3, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                    {kNoCards, kNoCards, kNoCards, " 87 Cards Four Away"}},
        // No winner: one away in ascending card number, then two away, then the rest.
        CardSetCase{"TiesRankedByLowerCardNumber",
                    GameId::single_bingo,
                    &Analyses::AnalyzeSingleBingo,
                    {13},
                    {{{40, 20}, {1, 2, 3, 4}}, {{30}, {6, 7, 8}}},
                    0,
                    5,
                    {{1, 2}, {2, 1}, {4, 97}},
                    {20, 40, 30, 1, 2, 3, 4, 5, 6, 7},
                    {" 2 Cards One Away", " 1 Cards Two Away", kNoCards, " 97 Cards Four Away"}},
        // The hardway lines avoid the centre: with column N complete a card has one square of
        // a line, with both diagonals two; a card without a line square is on no level.
        CardSetCase{"HardwayCountsNoLineThroughTheCentre",
                    GameId::single_hardway,
                    &Analyses::AnalyzeSingleHardway,
                    {},
                    {{{10}, {13, 1, 2, 3, 4}},
                     {{11}, {11, 12, 13, 14, 15}},
                     {{12}, {1, 7, 13, 19, 25, 5, 9, 17, 21}}},
                    0,
                    5,
                    {{1, 1}, {4, 1}, {3, 1}},
                    {10, 12, 11, 1, 2, 3, 4, 5, 6, 7},
                    {" 1 Cards One Away", kNoCards, " 1 Cards Three Away", " 1 Cards Four Away"}},
        CardSetCase{"HardwayWinsWithARowMissingTheCentre",
                    GameId::single_hardway,
                    &Analyses::AnalyzeSingleHardway,
                    {},
                    {{{60}, {4, 9, 14, 19, 24}}, {{61}, {5, 10, 15, 20}}},
                    1,
                    5,
                    {{1, 1}},
                    {60, 61, 1, 2, 3, 4, 5, 6, 7, 8},
                    {" 1 Cards One Away", kNoCards, kNoCards, kNoCards}}),
    CaseName);

TEST(SingleLineAnalysis, KeepsEveryLineCountOfEveryCard) {
  AnalysisBench bench(GameId::single_bingo, 100);
  bench.cover(1, {1, 2, 3, 13, 25});
  bench.analyses.AnalyzeSingleBingo();
  ASSERT_EQ(bench.analyses.combination_rows(), 12);
  // B, I, N, G, O, R1..R5, D1, D2.
  const std::vector<int> expected = {3, 0, 1, 0, 1, 1, 1, 2, 0, 1, 3, 1};
  for (int line = 1; line <= 12; ++line) {
    EXPECT_EQ(bench.analyses.CombinationCount(line, 1),
              expected[static_cast<std::size_t>(line - 1)])
        << "line " << line;
  }
  EXPECT_EQ(bench.analyses.CardBest(1), 3);
  EXPECT_EQ(bench.analyses.CardBest(2), 0);
}

TEST(SingleLineAnalysis, WritesNoStatusLineWithoutCards) {
  AnalysisBench bench(GameId::single_bingo, 0);
  bench.analyses.AnalyzeSingleBingo();
  EXPECT_EQ(bench.surface.writes, 0);
  EXPECT_EQ(bench.board.WinnerCount, 0);
  EXPECT_EQ(bench.top_cards(), std::vector<int>(10, AnalysisBench::kUntouchedTopCard));
}

}  // namespace
}  // namespace callora::testing
