/*
 * Checks the placement and shape analyses of several games against fixed card sets. Each
 * CardSetCase gives a game, the Analyses method it dispatches to, the cards with their covered
 * squares, and the winners, cards-away levels, top-ten ranking and four status lines expected
 * after one call; RunCase checks them. A second suite covers every square on cards 1 to 101, with
 * 100 cards in play, and checks which squares each game uncovers after ranking. Single tests pin
 * the kite's kept placement counts, the double postage stamp's free-square cue and the centres the
 * double horizontal covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "card_set_case.h"
#include "tests/support/game_test_name.h"

namespace callora::testing {
namespace {

// The single space a block writes above its level lines; the expected lines use it where no level
// fills that slot.
const std::string kBlank = " ";
// All 25 squares, so a card holding it completes every placement of its game at once.
const std::vector<int> kEverySquare = cards_from_to(1, 25);

class PlacementAnalysis : public ::testing::TestWithParam<CardSetCase> {};

TEST_P(PlacementAnalysis, LeavesWinnersLevelsRankingAndStatusLines) {
  RunCase(GetParam());
}

// A card's level is its game's size minus its best placement's covered count. The lines come from
// the lowest non-empty level at or below the game's scan top, or else from the blocks. Letter H
// example: card 2 misses only square 8 of the first placement, 12 of 13, so it is 1 away; the
// other 98 hold only the centre, 12 away; level 12's lines are written, then level 1's over them.
// Levels past the cleared range, such as 914, keep what they held before the call.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementAnalysis,
    ::testing::Values(
        // Card 1 completes both H placements and counts once.
        CardSetCase{"LetterHTwoPlacementsCountOnce",
                    GameId::letter_h,
                    &Analyses::AnalyzeLetterH,
                    {13},
                    {{{1}, kEverySquare}, {{2}, {1, 2, 3, 4, 5, 13, 18, 21, 22, 23, 24, 25}}},
                    1,
                    13,
                    {{1, 1}, {12, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 1), Away(0, 2), Away(0, 3), Away(0, 4)}},
        // Only the centre covered is 12 away; a card with one more square is 11 away.
        CardSetCase{"LetterHCentreOnlyIsTwelveAway",
                    GameId::letter_h,
                    &Analyses::AnalyzeLetterH,
                    {13},
                    {{{5}, {1}}},
                    0,
                    13,
                    {{11, 1}, {12, 99}},
                    {5, 1, 2, 3, 4, 6, 7, 8, 9, 10},
                    {Away(1, 11), Away(99, 12), Away(0, 13), Away(914, 14)}},
        // A kite needs no centre; nothing covered is six away. Nothing 1 to 3 away keeps the
        // blocks.
        CardSetCase{"KiteWithTailKeepsItsBlocksEarly",
                    GameId::kite_with_tail,
                    &Analyses::AnalyzeKiteWithTail,
                    {},
                    {{{8}, {1, 2}}, {{9}, {1}}, {{10}, {1, 2, 6, 7, 19, 25}}},
                    1,
                    6,
                    {{4, 1}, {5, 1}, {6, 97}},
                    {10, 8, 9, 1, 2, 3, 4, 5, 6, 7},
                    {kBlank, Away(1, 4), Away(1, 5), Away(97, 6)}},
        CardSetCase{"LetterTEveryCardHoldsTheCentre",
                    GameId::letter_t,
                    &Analyses::AnalyzeLetterT,
                    {13},
                    {{{3}, {5, 10, 11, 12, 14, 15, 20, 25}}},
                    1,
                    9,
                    {{8, 99}},
                    {3, 1, 2, 4, 5, 6, 7, 8, 9, 10},
                    {Away(99, 8), Away(0, 9), Away(910, 10), Away(911, 11)}},
        CardSetCase{"LetterLNeedsNoInnerSquare",
                    GameId::letter_l,
                    &Analyses::AnalyzeLetterL,
                    {7, 8, 13},
                    {{{1}, {1, 2, 3, 4, 5, 10, 15, 20, 25}}},
                    1,
                    9,
                    {{9, 99}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(99, 9), Away(910, 10), Away(911, 11), Away(912, 12)}},
        CardSetCase{"ArrowHeadInSquare21",
                    GameId::arrow,
                    &Analyses::AnalyzeArrow,
                    {13},
                    {{{1}, {5, 9, 17, 21, 6, 11, 16, 22, 23, 24}}, {{2}, {8, 12}}},
                    1,
                    11,
                    {{10, 99}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(99, 10), Away(0, 11), Away(912, 12), Away(913, 13)}},
        // Stamps top left and bottom right win; the centre is in no placement.
        CardSetCase{"DoublePostageStampScansFromFive",
                    GameId::double_postage_stamp,
                    &Analyses::AnalyzeDoublePostageStamp,
                    {13},
                    {{{1}, {1, 2, 6, 7, 19, 20, 24, 25}}, {{2}, {1, 2, 6, 7}}, {{3}, {1}}},
                    1,
                    8,
                    {{4, 1}, {7, 1}, {8, 97}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 4), Away(0, 5), Away(0, 6), Away(1, 7)}},
        CardSetCase{"NinePackFirstBlock",
                    GameId::nine_pack,
                    &Analyses::AnalyzeNinePack,
                    {13},
                    {{{1}, {1, 2, 3, 6, 7, 8, 11, 12}}, {{2}, {19, 20, 24, 25, 18, 23}}},
                    1,
                    9,
                    {{2, 1}, {8, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 2), Away(0, 3), Away(0, 4), Away(0, 5)}},
        // The analysis covers the centre, so every card is at most 9 away; nothing 1 to 6
        // away keeps the blocks.
        CardSetCase{"DoubleHorizontalKeepsItsBlocksEarly",
                    GameId::double_horizontal,
                    &Analyses::AnalyzeDoubleHorizontal,
                    {},
                    {{{1}, {1}}},
                    0,
                    10,
                    {{8, 1}, {9, 99}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {kBlank, kBlank, Away(1, 8), Away(99, 9)}},
        CardSetCase{"DoubleHorizontalRowsOneAndFive",
                    GameId::double_horizontal,
                    &Analyses::AnalyzeDoubleHorizontal,
                    {},
                    {{{1}, {1, 6, 11, 16, 21, 5, 10, 15, 20, 25}}, {{2}, {2, 7, 12, 17, 22}}},
                    1,
                    10,
                    {{4, 1}, {9, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 4), Away(0, 5), Away(0, 6), Away(0, 7)}},
        // Levels 7 and 8 are cleared but never reached.
        CardSetCase{"SixPackClearsSevenAndEight",
                    GameId::six_pack,
                    &Analyses::AnalyzeSixPack,
                    {13},
                    {{{1}, {1, 2, 6, 7, 11, 12}}, {{2}, {19, 20, 24, 25, 18}}},
                    1,
                    8,
                    {{1, 1}, {5, 98}},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    {Away(1, 1), Away(0, 2), Away(0, 3), Away(0, 4)}},
        CardSetCase{"SixPackTwoByThreeBlock",
                    GameId::six_pack,
                    &Analyses::AnalyzeSixPack,
                    {13},
                    {{{4}, {19, 20, 24, 25, 18, 23}}},
                    1,
                    8,
                    {{5, 99}},
                    {4, 1, 2, 3, 5, 6, 7, 8, 9, 10},
                    {Away(99, 5), Away(0, 6), Away(0, 7), Away(0, 8)}}),
    CaseName);

// The squares in no placement are cleared on every card in play after the ranking.
struct ClearingCase {
  GameId game;
  // Called through the bench's Analyses object, so one test body serves every game.
  void (Analyses::*analyze)();
  // Squares expected to read uncovered afterwards. Order does not matter, since the test only
  // searches it; it is empty where the placements together reach every square.
  std::vector<int> cleared;

  // A case is named by its game alone.
  friend void PrintTo(const ClearingCase& c, std::ostream* out) { PrintTo(c.game, out); }
};

class PlacementClearing : public ::testing::TestWithParam<ClearingCase> {};

TEST_P(PlacementClearing, UncoversTheSquaresInNoPlacement) {
  const ClearingCase& c = GetParam();
  // 100 cards are in play. Card 101 lies past them and is covered too, so the test can show the
  // analysis leaves it alone.
  AnalysisBench bench(c.game, 100);
  for (int card = 1; card <= 101; ++card)
    bench.program.Cards.set_covered_mask(card, callora::kAllSquares);
  (bench.analyses.*c.analyze)();

  // Every card in play is full, so it completes a placement and wins; the clearing comes after the
  // counts, so the total stays at 100.
  EXPECT_EQ(bench.board.WinnerCount, 100) << "the clearing does not change the results";
  // Cards at both ends of play and one in the middle stand for the rest.
  for (int card : {1, 57, 100}) {
    for (int square = 1; square <= 25; ++square) {
      // A listed square must read 0 and any other square 1.
      const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), square) != c.cleared.end();
      EXPECT_EQ(bench.program.Cards.covered(square, card), cleared ? 0 : 1)
          << "card " << card << " square " << square;
    }
  }
  // A card past the 100 in play keeps its full mask, so the clearing reaches only cards in play.
  EXPECT_EQ(bench.program.Cards.covered_mask(101), callora::kAllSquares)
      << "card 101 is not in play";
  // Each game here cues the free square on, either plainly or after covering every centre.
  EXPECT_EQ(bench.surface.free_cues, std::vector<std::string>{"on"});
}

INSTANTIATE_TEST_SUITE_P(
    Games, PlacementClearing,
    ::testing::Values(
        ClearingCase{GameId::letter_h, &Analyses::AnalyzeLetterH, {7, 9, 17, 19}},
        ClearingCase{GameId::letter_t, &Analyses::AnalyzeLetterT, {7, 9, 17, 19}},
        ClearingCase{
            GameId::letter_l, &Analyses::AnalyzeLetterL, {7, 8, 9, 12, 13, 14, 17, 18, 19}},
        ClearingCase{GameId::arrow, &Analyses::AnalyzeArrow, {8, 12, 14, 18}},
        ClearingCase{GameId::nine_pack, &Analyses::AnalyzeNinePack, {}},
        ClearingCase{GameId::six_pack, &Analyses::AnalyzeSixPack, {}},
        ClearingCase{GameId::double_horizontal, &Analyses::AnalyzeDoubleHorizontal, {}}),
    [](const ::testing::TestParamInfo<ClearingCase>& info) {
      // Each instance is named after its game.
      return GameTestName(info.param.game);
    });

TEST(PlacementAnalysis, KiteKeepsItsFourPlacementCounts) {
  AnalysisBench bench(GameId::kite_with_tail, 100);
  // No centre is covered: square 13 is in none of the kite's placements.
  bench.cover(1, {1, 7, 19, 25});
  bench.analyses.AnalyzeKiteWithTail();
  // Among the placement games, only the kite keeps one count row per placement: four rows.
  ASSERT_EQ(bench.analyses.combination_rows(), 4);
  EXPECT_EQ(bench.analyses.CombinationCount(1, 1), 4);  // top-left stamp + 19, 25
  EXPECT_EQ(bench.analyses.CombinationCount(2, 1), 4);  // bottom-right stamp + 1, 7
  EXPECT_EQ(bench.analyses.CombinationCount(3, 1), 0);
  EXPECT_EQ(bench.analyses.CombinationCount(4, 1), 0);
  // CardBest holds the largest covered count here, 4 of the 6 needed, not the squares still
  // missing.
  EXPECT_EQ(bench.analyses.CardBest(1), 4);
  // The kite takes no first step, so no cue is sent.
  EXPECT_TRUE(bench.surface.free_cues.empty());
}

TEST(PlacementAnalysis, DoublePostageStampColoursTheCentreUncovered) {
  AnalysisBench bench(GameId::double_postage_stamp, 100);
  // The cue is off because square 13 lies in none of the six stamp pairings.
  bench.analyses.AnalyzeDoublePostageStamp();
  EXPECT_EQ(bench.surface.free_cues, std::vector<std::string>{"off"});
}

TEST(PlacementAnalysis, DoubleHorizontalCoversEveryCentreInPlay) {
  AnalysisBench bench(GameId::double_horizontal, 100);
  // The analysis itself covers square 13 on cards 1 to 100 before counting.
  bench.analyses.AnalyzeDoubleHorizontal();
  for (int card = 1; card <= 100; ++card) EXPECT_EQ(bench.program.Cards.covered(13, card), 1);
  // Card 101 is out of play, so its centre is not covered.
  EXPECT_EQ(bench.program.Cards.covered(13, 101), 0);
  // The centre is on R3, so each card holds one of the ten squares needed and sits at level 9;
  // none is left at level 10.
  EXPECT_EQ(bench.board.CardsAway[9], 100);
  EXPECT_EQ(bench.board.CardsAway[10], 0);
}

}  // namespace
}  // namespace callora::testing
