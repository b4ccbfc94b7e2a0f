#include "game/play/call_marking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace callora {
namespace {

// Three cards whose square s holds, for every column, the column's numbers in a fixed order:
// card c's square s holds 15 * column + ((row + c - 1) mod 5) + 1, so each number lies on
// every card, but on a different row.
CardTables ThreeShiftedCards() {
  CardTables cards;
  cards.resize(3 + 100);
  for (int card = 1; card <= 3; ++card) {
    for (int square = 1; square <= kSquares; ++square) {
      const int number = 15 * column_of(square) + (row_of(square) + card - 1) % 5 + 1;
      cards.set_number(square, card, static_cast<std::int16_t>(number));
    }
  }
  return cards;
}

// Marks `number` with the cards 1 to `cards_in_play` in play.
void MarkWithCardsInPlay(CardTables& cards, int cards_in_play, int number,
                         const CallMarking& marking) {
  cards.set_in_play(cards_in_play);
  MarkCalledNumber(cards, number, marking);
}

// The squares of `card` that hold `number`.
int SquareOf(const CardTables& cards, int card, int number) {
  for (int square = 1; square <= kSquares; ++square) {
    if (cards.number(square, card) == number) return square;
  }
  return 0;
}

TEST(GeneralMarking, CoversTheNumberOnEveryCardAndTheCentre) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 3, 18, call_marking_for("SingleBingo"));
  for (int card = 1; card <= 3; ++card) {
    EXPECT_EQ(cards.covered_mask(card),
              square_bit(SquareOf(cards, card, 18)) | square_bit(kCentreSquare))
        << "card " << card;
  }
}

TEST(GeneralMarking, NumberOnNoCardOnlyCoversTheCentre) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 3, 75, call_marking_for("BlackoutBingo"));
  for (int card = 1; card <= 3; ++card) {
    EXPECT_EQ(cards.covered_mask(card), square_bit(kCentreSquare));
  }
}

TEST(GeneralMarking, CardsBeyondCardsInPlayAreUntouched) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 2, 1, call_marking_for("SingleBingo"));
  EXPECT_NE(cards.covered_mask(2), 0u);
  EXPECT_EQ(cards.covered_mask(3), 0u);
}

TEST(GeneralMarking, SingleHardwayCoversTheCentreOnlyWhenItsNumberIsCalled) {
  CardTables cards = ThreeShiftedCards();
  const CallMarking& marking = call_marking_for("SingleHardway");
  MarkWithCardsInPlay(cards, 3, 2, marking);
  EXPECT_EQ(cards.covered(kCentreSquare, 1), 0);
  // Card 1's centre holds 33 (column N, row 3).
  MarkWithCardsInPlay(cards, 3, cards.number(kCentreSquare, 1), marking);
  EXPECT_EQ(cards.covered(kCentreSquare, 1), 1);
  EXPECT_EQ(cards.covered(kCentreSquare, 2), 0);
}

TEST(GeneralMarking, OldFashionedLeavesTheCentreAlone) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 3, 61, call_marking_for("OldFashionedB&O"));
  EXPECT_EQ(cards.covered(kCentreSquare, 1), 0);
  EXPECT_EQ(cards.covered(21, 1), 1);
}

TEST(GeneralMarking, OutOfRangeNumbersMarkNothing) {
  CardTables cards = ThreeShiftedCards();
  for (const int number : {0, 76, -3}) {
    MarkWithCardsInPlay(cards, 3, number, call_marking_for("SingleBingo"));
  }
  EXPECT_EQ(cards.covered_mask(1), 0u);
}

TEST(GeneralMarking, TheFirstAndTheLastNumberAreMarked) {
  CardTables cards = ThreeShiftedCards();
  cards.set_number(25, 2, 75);  // the last square of card 2's column O
  const CallMarking& marking = call_marking_for("OldFashionedB&O");  // leaves the centre alone
  MarkWithCardsInPlay(cards, 3, 1, marking);
  MarkWithCardsInPlay(cards, 3, 75, marking);
  for (int card = 1; card <= 3; ++card) {
    const SquareMask last = card == 2 ? square_bit(25) : 0;
    EXPECT_EQ(cards.covered_mask(card), square_bit(SquareOf(cards, card, 1)) | last)
        << "card " << card;
  }
}

TEST(GeneralMarking, CardsInPlayBeyondTheTablesStopAtTheirEnd) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 30000, 1, call_marking_for("SingleBingo"));
  EXPECT_EQ(cards.covered(kCentreSquare, cards.card_capacity()), 1);
}

// One case per pattern game: the squares it may cover, and its centre rule.
struct PatternCase {
  std::string game_key;
  std::vector<int> pattern_squares;
  bool covers_centre;
  bool clears_centre;
  bool repaints_itself;
};

class PatternMarking : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternMarking, CoversOnlyPatternSquaresOfTheCalledColumn) {
  const PatternCase& game = GetParam();
  const CallMarking& marking = call_marking_for(game.game_key);
  EXPECT_EQ(marking.cover_centre, game.covers_centre);
  EXPECT_EQ(marking.clear_centre_after_analysis, game.clears_centre);
  EXPECT_EQ(marking.repaints_after_analysis, game.repaints_itself);
  EXPECT_EQ(marking.variant, "EnterNumber" + game.game_key);

  SquareMask pattern = 0;
  for (const int square : game.pattern_squares) pattern |= square_bit(square);

  // Every number lies on every card, each on a different row: calling them all covers exactly
  // the pattern squares, plus the centre where the variant covers it.
  CardTables cards = ThreeShiftedCards();
  for (int number = 1; number <= 75; ++number) MarkWithCardsInPlay(cards, 3, number, marking);
  const SquareMask centre = game.covers_centre ? square_bit(kCentreSquare) : 0;
  for (int card = 1; card <= 3; ++card) {
    EXPECT_EQ(cards.covered_mask(card), pattern | centre) << "card " << card;
  }
}

TEST_P(PatternMarking, ANumberOffThePatternStaysUncovered) {
  const PatternCase& game = GetParam();
  const CallMarking& marking = call_marking_for(game.game_key);
  CardTables cards = ThreeShiftedCards();
  for (int square = 1; square <= kSquares; ++square) {
    const bool in_pattern = std::find(game.pattern_squares.begin(), game.pattern_squares.end(),
                                      square) != game.pattern_squares.end();
    if (in_pattern) continue;
    MarkWithCardsInPlay(cards, 1, cards.number(square, 1), marking);
    EXPECT_EQ(cards.covered(square, 1), square == kCentreSquare && game.covers_centre ? 1 : 0)
        << "square " << square;
  }
}

INSTANTIATE_TEST_SUITE_P(
    TenGames, PatternMarking,
    testing::Values(
        PatternCase{"SmallPictureFrame", {7, 8, 9, 12, 14, 17, 18, 19}, false, false, false},
        PatternCase{"Lucky7", {1, 5, 6, 9, 11, 16, 17, 21}, false, false, false},
        PatternCase{"LargeCross", {3, 8, 11, 12, 13, 14, 15, 18, 23}, true, false, true},
        PatternCase{"LargePictureFrameBingo",
                    {1, 2, 3, 4, 5, 6, 10, 11, 15, 16, 20, 21, 22, 23, 24, 25},
                    false,
                    false,
                    false},
        PatternCase{"LetterX", {1, 5, 7, 9, 17, 19, 21, 25}, true, false, true},
        PatternCase{"FieldGoal", {1, 2, 3, 8, 14, 15, 18, 21, 22, 23}, false, false, false},
        PatternCase{"LargeDiamond", {3, 7, 9, 11, 15, 17, 19, 23}, false, false, false},
        PatternCase{"DoublePostageStamp",
                    {1, 2, 4, 5, 6, 7, 9, 10, 16, 17, 19, 20, 21, 22, 24, 25},
                    false,
                    true,
                    false},
        PatternCase{
            "LayerCake", {1, 3, 5, 6, 8, 10, 11, 15, 16, 18, 20, 21, 23, 25}, true, false, true},
        PatternCase{"KiteWithTail",
                    {1, 2, 4, 5, 6, 7, 9, 10, 16, 17, 19, 20, 21, 22, 24, 25},
                    false,
                    false,
                    false}),
    [](const testing::TestParamInfo<PatternCase>& info) { return info.param.game_key; });

TEST(CentreHelpers, ClearAndCoverOnlyTheCentreOfCardsInPlay) {
  CardTables cards = ThreeShiftedCards();
  cards.set_covered_mask(1, kAllSquares);
  cards.set_covered_mask(3, kAllSquares);
  cards.set_in_play(2);
  ClearCentres(cards);
  EXPECT_EQ(cards.covered_mask(1), kAllSquares & ~square_bit(kCentreSquare));
  EXPECT_EQ(cards.covered_mask(3), kAllSquares);
  CoverCentres(cards);
  EXPECT_EQ(cards.covered_mask(1), kAllSquares);
  EXPECT_EQ(cards.covered_mask(2), square_bit(kCentreSquare));
}

}  // namespace
}  // namespace callora
