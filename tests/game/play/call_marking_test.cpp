#include "game/play/call_marking.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/analysis/analysis_table.h"
#include "game/state/card_shapes.h"
#include "tests/support/game_test_name.h"

namespace callora {
namespace {

// The marking of a game, resolved through the game table as the board resolves it.
const CallMarking& marking_of(std::string_view game_key) {
  return call_marking_for(game_row(game_key).marking);
}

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
  mark_called_number(cards, number, marking);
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
  MarkWithCardsInPlay(cards, 3, 18, marking_of("SingleBingo"));
  for (int card = 1; card <= 3; ++card) {
    EXPECT_EQ(cards.covered_mask(card),
              square_bit(SquareOf(cards, card, 18)) | square_bit(kCentreSquare))
        << "card " << card;
  }
}

TEST(GeneralMarking, NumberOnNoCardOnlyCoversTheCentre) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 3, 75, marking_of("BlackoutBingo"));
  for (int card = 1; card <= 3; ++card) {
    EXPECT_EQ(cards.covered_mask(card), square_bit(kCentreSquare));
  }
}

TEST(GeneralMarking, CardsBeyondCardsInPlayAreUntouched) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 2, 1, marking_of("SingleBingo"));
  EXPECT_NE(cards.covered_mask(2), 0u);
  EXPECT_EQ(cards.covered_mask(3), 0u);
}

TEST(GeneralMarking, SingleHardwayCoversTheCentreOnlyWhenItsNumberIsCalled) {
  CardTables cards = ThreeShiftedCards();
  const CallMarking& marking = marking_of("SingleHardway");
  MarkWithCardsInPlay(cards, 3, 2, marking);
  EXPECT_EQ(cards.covered(kCentreSquare, 1), 0);
  // Card 1's centre holds 33 (column N, row 3).
  MarkWithCardsInPlay(cards, 3, cards.number(kCentreSquare, 1), marking);
  EXPECT_EQ(cards.covered(kCentreSquare, 1), 1);
  EXPECT_EQ(cards.covered(kCentreSquare, 2), 0);
}

TEST(GeneralMarking, OldFashionedLeavesTheCentreAlone) {
  CardTables cards = ThreeShiftedCards();
  MarkWithCardsInPlay(cards, 3, 61, marking_of("OldFashionedB&O"));
  EXPECT_EQ(cards.covered(kCentreSquare, 1), 0);
  EXPECT_EQ(cards.covered(21, 1), 1);
}

TEST(GeneralMarking, OutOfRangeNumbersMarkNothing) {
  CardTables cards = ThreeShiftedCards();
  for (const int number : {0, 76, -3}) {
    MarkWithCardsInPlay(cards, 3, number, marking_of("SingleBingo"));
  }
  EXPECT_EQ(cards.covered_mask(1), 0u);
}

TEST(GeneralMarking, TheFirstAndTheLastNumberAreMarked) {
  CardTables cards = ThreeShiftedCards();
  cards.set_number(25, 2, 75);  // the last square of card 2's column O
  const CallMarking& marking = marking_of("OldFashionedB&O");  // leaves the centre alone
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
  MarkWithCardsInPlay(cards, 30000, 1, marking_of("SingleBingo"));
  EXPECT_EQ(cards.covered(kCentreSquare, cards.card_capacity()), 1);
}

// One case per pattern game: what its marking does besides comparing its shape's squares (those
// are checked against what the game's analysis counts, below).
struct PatternCase {
  GameId game;
  bool covers_centre;
  bool clears_centres;
  bool repaints_after_analysis;
};

// clang-format off
const PatternCase kPatternCases[] = {
  {GameId::small_picture_frame, false, false, false},
  {GameId::lucky7, false, false, false},
  {GameId::large_cross, true, false, true},
  {GameId::large_picture_frame, false, false, false},
  {GameId::letter_x, true, false, true},
  {GameId::field_goal, false, false, false},
  {GameId::large_diamond, false, false, false},
  {GameId::double_postage_stamp, false, true, false},
  {GameId::layer_cake, true, false, true},
  {GameId::kite_with_tail, false, false, false},
};
// clang-format on

// The games of the table whose call compares only their pattern's squares.
std::vector<GameId> PatternGames() {
  std::vector<GameId> games;
  for (const GameRow& game : kGameTable) {
    if (game.marking != GameMarking::general &&
        game.marking != GameMarking::general_centre_untouched)
      games.push_back(game.id);
  }
  return games;
}

class PatternMarking : public ::testing::TestWithParam<GameId> {
 protected:
  const PatternCase& expected() const {
    const PatternCase* found = callora::testing::CaseOf(GetParam(), kPatternCases);
    if (found == nullptr) throw std::logic_error("no pattern written down for this game");
    return *found;
  }
  const CallMarking& marking() const { return call_marking_for(game_row(GetParam()).marking); }
};

TEST_P(PatternMarking, ComparesTheSquaresItsAnalysisCounts) {
  // A square the marking skips could never complete the game's shape; a square it covers
  // outside every combination would show marks that count for nothing. The centre is the
  // game's own choice, tested below.
  const AnalysisRules& rules = analysis_rules(game_row(GetParam()).analysis);
  ASSERT_FALSE(rules.combinations.empty());
  EXPECT_EQ(marking().compared & ~kCentreBit, union_of(rules.combinations) & ~kCentreBit);
}

TEST_P(PatternMarking, CoversOnlyPatternSquaresOfTheCalledColumn) {
  const PatternCase& game = expected();
  const CallMarking& marking = this->marking();
  EXPECT_EQ(marking.covers_centre, game.covers_centre);
  EXPECT_EQ(marking.clears_centres_after_analysis, game.clears_centres);
  EXPECT_EQ(marking.repaints_after_analysis, game.repaints_after_analysis);

  // Every number lies on every card, each on a different row: calling them all covers exactly
  // the compared squares, plus the centre where the marking covers it.
  CardTables cards = ThreeShiftedCards();
  for (int number = 1; number <= 75; ++number) MarkWithCardsInPlay(cards, 3, number, marking);
  const SquareMask centre = game.covers_centre ? square_bit(kCentreSquare) : 0;
  for (int card = 1; card <= 3; ++card) {
    EXPECT_EQ(cards.covered_mask(card), marking.compared | centre) << "card " << card;
  }
}

TEST_P(PatternMarking, ANumberOffThePatternStaysUncovered) {
  const PatternCase& game = expected();
  const CallMarking& marking = this->marking();
  CardTables cards = ThreeShiftedCards();
  for (int square = 1; square <= kSquares; ++square) {
    if (has_square(marking.compared, square)) continue;
    MarkWithCardsInPlay(cards, 1, cards.number(square, 1), marking);
    EXPECT_EQ(cards.covered(square, 1), square == kCentreSquare && game.covers_centre ? 1 : 0)
        << "square " << square;
  }
}

INSTANTIATE_TEST_SUITE_P(TenGames, PatternMarking, ::testing::ValuesIn(PatternGames()),
                         [](const ::testing::TestParamInfo<GameId>& info) {
                           return callora::testing::GameTestName(info.param);
                         });

TEST(CentreHelpers, ClearAndCoverOnlyTheCentreOfCardsInPlay) {
  CardTables cards = ThreeShiftedCards();
  cards.set_covered_mask(1, kAllSquares);
  cards.set_covered_mask(3, kAllSquares);
  cards.set_in_play(2);
  clear_centres(cards);
  EXPECT_EQ(cards.covered_mask(1), kAllSquares & ~square_bit(kCentreSquare));
  EXPECT_EQ(cards.covered_mask(3), kAllSquares);
  cover_centres(cards);
  EXPECT_EQ(cards.covered_mask(1), kAllSquares);
  EXPECT_EQ(cards.covered_mask(2), square_bit(kCentreSquare));
}

}  // namespace
}  // namespace callora
