#pragma once

#include <bitset>

#include "game/state/card_tables.h"

namespace callora {

// A set of numbers 1 to 75: bit n stands for number n, bit 0 is unused.
using NumberSet = std::bitset<kNumbers + 1>;

enum class Parity { odd, even };

// "ODD" gives 1, 3, ..., 75 (38 numbers); "EVEN" gives 2, 4, ..., 74 (37 numbers).
NumberSet odd_even_wild_numbers(Parity parity);
// Every number 1 to 75 whose last digit or tens digit is `digit` (1 to 6).
NumberSet front_or_back_wild_numbers(int digit);
// Every number 1 to 75 whose last digit is `digit` (0 to 9); other values give no number.
NumberSet last_digit_wild_numbers(int digit);

// Covers, on the cards in play, every square whose number is in `wild`.
void cover_wild_numbers(CardTables& cards, const NumberSet& wild);

}  // namespace callora
