/*
 * Tests how CardTables sizes its tables and keeps the count of cards in play within them.
 * choose_count sizes the tables afresh for the chosen count with room left for raising it, and
 * raise_to_multiple_of rounds that count up to a multiple of the players. set_in_play and resize
 * clamp the count into the tables. The raise cases are parameterised, printed through PrintTo and
 * named by a lambda.
 */
#include "game/state/card_tables.h"

#include <gtest/gtest.h>

#include <ostream>

namespace callora {
namespace {

TEST(CardTables, ChoosingACountSizesTheTablesForItAndTheRaise) {
  CardTables cards;
  cards.choose_count(100);
  cards.set_covered(5, 1, true);
  cards.set_number(1, 200, 7);
  // Choosing again resizes and clears the tables. The capacity is the chosen count plus 100, so
  // 25,000 gives 25,100.
  cards.choose_count(25'000);
  EXPECT_EQ(cards.in_play(), 25'000);
  EXPECT_EQ(cards.card_capacity(), 25'100);
  // Sized afresh: nothing of the earlier deal is left.
  EXPECT_EQ(cards.covered_mask(1), 0u);
  EXPECT_EQ(cards.number(1, 200), 0);
}

// One raise case: the count chosen, the number of players, and the count expected once raised.
struct RaiseCase {
  int chosen;
  int players;
  int raised;

  // Google Test calls this to show the case in failure messages instead of dumping raw bytes.
  friend void PrintTo(const RaiseCase& c, std::ostream* out) {
    *out << c.chosen << " cards, " << c.players << " players";
  }
};

class CardTablesRaise : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(CardTablesRaise, RaisesToTheNextMultipleOfThePlayersWithinTheTables) {
  const RaiseCase& raise = GetParam();
  CardTables cards;
  cards.choose_count(raise.chosen);
  // For example, 100 cards for 3 players rise to 102, the next multiple of 3. For 99 players they
  // rise to 198. 25,000 for 99 rise to 25,047 (253 × 99), which still fits the capacity of 25,100.
  cards.raise_to_multiple_of(raise.players);
  EXPECT_EQ(cards.in_play(), raise.raised);
  EXPECT_LE(cards.in_play(), cards.card_capacity());
}

INSTANTIATE_TEST_SUITE_P(Counts, CardTablesRaise,
                         ::testing::Values(RaiseCase{100, 1, 100}, RaiseCase{100, 3, 102},
                                           RaiseCase{100, 100, 100}, RaiseCase{100, 99, 198},
                                           RaiseCase{25'000, 99, 25'047},
                                           RaiseCase{25'000, 100, 25'000},
                                           // No players chosen: the count stays.
                                           RaiseCase{300, 0, 300}, RaiseCase{300, -2, 300}),
                         [](const ::testing::TestParamInfo<RaiseCase>& info) {
                           const RaiseCase& c = info.param;
                           // Test names may hold only letters, digits and underscores, so a
                           // negative player count is spelled with "Minus", as in
                           // 300CardsForMinus2Players.
                           return std::to_string(c.chosen) + "CardsFor" +
                                  (c.players < 0 ? "Minus" : "") +
                                  std::to_string(c.players < 0 ? -c.players : c.players) +
                                  "Players";
                         });

TEST(CardTables, TheCountInPlayNeverLeavesTheTables) {
  CardTables cards;
  // With no tables yet, any count clamps to 0.
  cards.set_in_play(5);
  EXPECT_EQ(cards.in_play(), 0);  // no tables yet
  cards.resize(200);
  cards.set_in_play(200);
  EXPECT_EQ(cards.in_play(), 200);
  // A count past the tables clamps to their size (201 becomes 200), and a negative one clamps to
  // 0.
  cards.set_in_play(201);
  EXPECT_EQ(cards.in_play(), 200);
  cards.set_in_play(-1);
  EXPECT_EQ(cards.in_play(), 0);
  cards.set_in_play(150);
  cards.resize(120);  // smaller tables take the count down with them
  EXPECT_EQ(cards.in_play(), 120);
  // Here holds accepts card numbers 1 through 120 and rejects 0 and 121.
  EXPECT_TRUE(cards.holds(120));
  EXPECT_FALSE(cards.holds(121));
  EXPECT_FALSE(cards.holds(0));
}

}  // namespace
}  // namespace callora
