/*
 * Checks how bingo card columns are drawn: draw_card_column fills one column of one card from top
 * to bottom with numbers from that column's range of fifteen, and a repeated number starts the
 * whole column again. Scripted values fix each draw for the single-column tests, and a seeded
 * generator fills 500 whole cards with draw_card to check the range and no-repeat rules.
 */
#include "game/play/card_generation.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/random/generator.h"
#include "platform/random/scripted_random.h"
#include "tests/game/play/random_values.h"

namespace callora {
namespace {

using platform::random::ScriptedRandom;
using testing_support::value_giving;

// The first card's tables and the column draws.
class DrawCardColumnTest : public ::testing::Test {
 protected:
  // Only card 1 is written by these tests.
  DrawCardColumnTest() { cards.resize(1 + 100); }

  CardTables cards;
  // Working buffer of the column's draws, handed to each call.
  OneBased<std::int16_t, 5> draws;
};

TEST_F(DrawCardColumnTest, PlacesDrawnNumbersTopToBottom) {
  // Column G (4): numbers 46..60 on squares 16..20.
  ScriptedRandom random({value_giving(50, 15, 46), value_giving(46, 15, 46),
                         value_giving(60, 15, 46), value_giving(47, 15, 46),
                         value_giving(59, 15, 46)});
  draw_card_column(random, cards, 1, 4, draws);
  EXPECT_EQ(cards.number(16, 1), 50);
  EXPECT_EQ(cards.number(17, 1), 46);
  EXPECT_EQ(cards.number(18, 1), 60);
  EXPECT_EQ(cards.number(19, 1), 47);
  EXPECT_EQ(cards.number(20, 1), 59);
  EXPECT_EQ(random.draws(), 5u);
  // The buffer keeps the pass that filled the column, so entry 5 holds the number placed on square
  // 20.
  EXPECT_EQ(draws[5], 59);
}

TEST_F(DrawCardColumnTest, ARepeatStartsTheWholeColumnAgain) {
  // Column B: 3, 7, 3 (repeat) -> start again: 9, 3, 7, 1, 2.
  ScriptedRandom random({value_giving(3, 15, 1), value_giving(7, 15, 1), value_giving(3, 15, 1),
                         value_giving(9, 15, 1), value_giving(3, 15, 1), value_giving(7, 15, 1),
                         value_giving(1, 15, 1), value_giving(2, 15, 1)});
  draw_card_column(random, cards, 1, 1, draws);
  // Three draws up to the repeat, then five for the new pass: 3 + 5 = 8.
  EXPECT_EQ(random.draws(), 8u);
  const std::array<int, 5> expected = {9, 3, 7, 1, 2};
  for (int square = 1; square <= 5; ++square) {
    EXPECT_EQ(cards.number(square, 1), expected[static_cast<std::size_t>(square - 1)]);
  }
}

TEST_F(DrawCardColumnTest, ExtremeValuesStayInTheColumnRange) {
  // r = 0 gives the first number of the range, r just below 1 the last.
  ScriptedRandom random({0.0, 0.999999999, 0.5, 0.2, 0.7});
  // Column O (5) covers 61..75 on squares 21..25, so the first two draws land on the two ends of
  // the range.
  draw_card_column(random, cards, 1, 5, draws);
  EXPECT_EQ(cards.number(21, 1), 61);
  EXPECT_EQ(cards.number(22, 1), 75);
}

TEST(DrawCard, EveryColumnHoldsFiveDifferentNumbersOfItsRange) {
  platform::random::Generator random{7};
  CardTables cards;
  cards.resize(500 + 100);
  OneBased<std::int16_t, 5> draws;
  // The same buffer is reused for every card.
  for (int card = 1; card <= 500; ++card) draw_card(random, cards, card, draws);
  for (int card = 1; card <= 500; ++card) {
    for (int column = 0; column < 5; ++column) {
      std::set<int> numbers;
      for (int row = 0; row < 5; ++row) {
        const int number = cards.number(square_at(column, row), card);
        EXPECT_GE(number, 15 * column + 1);
        EXPECT_LE(number, 15 * column + 15);
        numbers.insert(number);
      }
      EXPECT_EQ(numbers.size(), 5u) << "card " << card << " column " << column;
    }
    // Drawing writes only numbers; no square of a new card starts covered.
    EXPECT_EQ(cards.covered_mask(card), 0u);
  }
  EXPECT_EQ(cards.number(1, 501), 0);  // beyond the cards dealt nothing is written
}

}  // namespace
}  // namespace callora
