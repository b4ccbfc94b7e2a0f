#pragma once

#include <cstdint>

#include "game/state/card_tables.h"
#include "game/state/one_based.h"
#include "game/state/squares.h"

namespace callora {

// A random integer as the game forms every one: the whole part of `range` times the next
// value r (0 <= r < 1), plus `base`.
template <class Random>
int draw_integer(Random& random, int range, int base) {
  return static_cast<int>(static_cast<double>(range) * random.next()) + base;
}

// Deals column `column` (1 for B to 5 for O) of card `card`: five different numbers of the
// column's range, top to bottom in the order drawn. A number that repeats one already placed
// starts the whole column again. `column_draws`(1..5) holds the numbers placed so far.
template <class Random>
void draw_card_column(Random& random, CardTables& cards, int card, int column,
                      OneBased<std::int16_t, 5>& column_draws) {
  const int first_number = 15 * column - 14;
  const int first_square = 5 * column - 4;
  int position = 1;
  while (position <= 5) {
    const auto number = static_cast<std::int16_t>(draw_integer(random, 15, first_number));
    bool repeated = false;
    for (int earlier = 1; earlier < position; ++earlier) {
      repeated = repeated || column_draws[earlier] == number;
    }
    if (repeated) {
      position = 1;
      continue;
    }
    column_draws[position] = number;
    cards.set_number(first_square + position - 1, card, number);
    ++position;
  }
}

// Deals the five columns of card `card`, B to O.
template <class Random>
void draw_card(Random& random, CardTables& cards, int card,
               OneBased<std::int16_t, 5>& column_draws) {
  for (int column = 1; column <= 5; ++column) {
    draw_card_column(random, cards, card, column, column_draws);
  }
}

}  // namespace callora
