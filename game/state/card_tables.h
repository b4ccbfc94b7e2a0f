#pragma once

#include <cstdint>
#include <vector>

#include "game/state/squares.h"

namespace callora {

// `CardNumbers` and `CardCovered`: the number on each square of each card and whether it is
// covered, for squares 1 to 25 and cards 1 to `card_capacity()`. A card's numbers lie in one
// contiguous row of 25 and its covered squares in one `SquareMask`, so a pass over 25,088 cards
// touches little memory.
class CardTables {
 public:
  // Sizes both tables afresh to cards 1 to `cards`, every number 0 and every square uncovered.
  void resize(int cards);
  int card_capacity() const { return capacity_; }

  std::int16_t number(int square, int card) const { return numbers_[offset(square, card)]; }
  void set_number(int square, int card, std::int16_t number) {
    numbers_[offset(square, card)] = number;
  }
  const std::int16_t* numbers_of(int card) const { return &numbers_[offset(1, card)]; }

  // `CardCovered`(s, c): 1 for a covered square, 0 otherwise.
  std::int16_t covered(int square, int card) const {
    return (covered_[card] & square_bit(square)) != 0 ? 1 : 0;
  }
  void set_covered(int square, int card, bool covered) {
    if (covered) {
      covered_[card] |= square_bit(square);
    } else {
      covered_[card] &= ~square_bit(square);
    }
  }
  SquareMask covered_mask(int card) const { return covered_[card]; }
  void set_covered_mask(int card, SquareMask mask) { covered_[card] = mask & kAllSquares; }

 private:
  static std::size_t offset(int square, int card) {
    return static_cast<std::size_t>(card) * kSquares + static_cast<std::size_t>(square - 1);
  }

  int capacity_ = 0;
  std::vector<std::int16_t> numbers_;  // row 0 unused, so card c's row starts at c * 25
  std::vector<SquareMask> covered_;    // entry 0 unused
};

}  // namespace callora
