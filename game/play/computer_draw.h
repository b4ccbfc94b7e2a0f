#pragma once

#include <cstdint>

#include "game/play/card_generation.h"
#include "game/state/one_based.h"
#include "game/state/squares.h"

namespace callora {

// The attempts one draw makes before it stops trusting chance.
constexpr int kComputerDrawAttempts = 75'000;

// Whether number `number` is called or out of play (`UsedNumbers`(n) = n).
inline bool is_used(const OneBased<std::int16_t, kNumbers>& used_numbers, int number) {
  return used_numbers[number] == number;
}

// Picks the next number to call, 1 to 75, among those not yet used. Every attempt reseeds the
// generator from its own next value, then draws a number; a used number means another attempt.
// After `attempts` attempts without a free number it takes one of the free numbers, each as
// likely as the others. Returns 0, drawing nothing, when no number is free.
template <class Random>
int draw_computer_number(Random& random, const OneBased<std::int16_t, kNumbers>& used_numbers,
                         int attempts = kComputerDrawAttempts) {
  int free_count = 0;
  for (int number = 1; number <= kNumbers; ++number)
    free_count += is_used(used_numbers, number) ? 0 : 1;
  if (free_count == 0) return 0;

  for (int attempt = 1; attempt <= attempts; ++attempt) {
    random.reseed(draw_integer(random, 5'000'000, 101));
    const int number = draw_integer(random, kNumbers, 1);
    if (!is_used(used_numbers, number)) return number;
  }
  int pick = draw_integer(random, free_count, 0);
  for (int number = 1; number <= kNumbers; ++number) {
    if (is_used(used_numbers, number)) continue;
    if (pick == 0) return number;
    --pick;
  }
  return 0;  // not reached: pick < free_count
}

}  // namespace callora
