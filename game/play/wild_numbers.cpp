/*
 * Builds the set of wild numbers for each kind of wild draw and covers those numbers on the cards
 * in play. Each builder returns an empty set when its digit is out of range. cover_wild_numbers
 * ORs the matching squares into each card's covered mask and skips stored values outside 1 to 75.
 */
#include "game/play/wild_numbers.h"

#include "game/state/squares.h"

namespace callora {

NumberSet odd_even_wild_numbers(Parity parity) {
  NumberSet wild;
  // Parity picks the start, 2 or 1, and the step of 2 gives every second number up to 75.
  for (int number = parity == Parity::even ? 2 : 1; number <= kNumbers; number += 2)
    wild.set(number);
  return wild;
}

NumberSet front_or_back_wild_numbers(int digit) {
  NumberSet wild;
  // The digit must be 1 to 9; for example, 6 gives 6, 16, 26, 36, 46, 56, 66 and 60 to 69.
  if (digit < 1 || digit > 9) return wild;
  for (int number = 1; number <= kNumbers; ++number) {
    if (number % 10 == digit || number / 10 == digit) wild.set(number);
  }
  return wild;
}

NumberSet last_digit_wild_numbers(int digit) {
  NumberSet wild;
  // Digit 0 is allowed: it gives 10, 20, ..., 70, since the loop starts at 1.
  if (digit < 0 || digit > 9) return wild;
  for (int number = 1; number <= kNumbers; ++number) {
    if (number % 10 == digit) wild.set(number);
  }
  return wild;
}

void cover_wild_numbers(CardTables& cards, const NumberSet& wild) {
  const int last_card = cards.in_play();
  for (int card = 1; card <= last_card; ++card) {
    const CardTables::CardRow& numbers = cards.numbers_of(card);
    SquareMask hits = 0;
    for (int square = 1; square <= kSquares; ++square) {
      const int number = numbers[square];
      if (number >= 1 && number <= kNumbers && wild.test(static_cast<std::size_t>(number))) {
        hits |= square_bit(square);
      }
    }
    cards.set_covered_mask(card, cards.covered_mask(card) | hits);
  }
}

}  // namespace callora
