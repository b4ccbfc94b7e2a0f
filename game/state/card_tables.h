#pragma once

#include <cstdint>

#include "game/state/one_based.h"
#include "game/state/squares.h"

namespace callora {

// `CardNumbers` and `CardCovered`: the number on each square of each card and whether it is
// covered, for squares 1 to 25 and cards 1 to `card_capacity()`, and the count of cards in play,
// `CardsInPlay`: the cards 1 to `in_play()` that dealing, marking, the wild draw and the analyses
// walk. The tables own that count and keep it within themselves, so no step needs a clamp of its
// own. A card's numbers lie in one contiguous row of 25 and its covered squares in one
// `SquareMask`, so a pass over 25,088 cards touches little memory.
class CardTables {
 public:
  // One card's numbers, squares 1 to 25.
  using CardRow = OneBased<std::int16_t, kSquares>;

  // The room beyond the chosen count: raising it to a multiple of up to 100 players adds at
  // most 99 cards.
  static constexpr int kRaiseRoom = 100;

  // The operator's choice of `cards`: they are in play, and both tables are sized afresh for
  // them and the raise's room, every number 0 and every square uncovered.
  void choose_count(int cards);
  // Raises the count in play to the next multiple of `players` (none or negative leave it), so
  // that every player gets as many cards.
  void raise_to_multiple_of(int players);

  int in_play() const { return in_play_; }
  // Sets the count in play; a count beyond the tables stops at their end, one below 0 is 0.
  void set_in_play(int cards);

  // Sizes both tables afresh to cards 1 to `cards`, every number 0 and every square uncovered;
  // the count in play stays within them.
  void resize(int cards);
  int card_capacity() const { return capacity_; }
  // Whether card `card` lies in the tables.
  bool holds(int card) const { return card >= 1 && card <= capacity_; }

  std::int16_t number(int square, int card) const { return numbers_[card][square]; }
  void set_number(int square, int card, std::int16_t number) { numbers_[card][square] = number; }
  const CardRow& numbers_of(int card) const { return numbers_[card]; }

  // `CardCovered`(s, c): 1 for a covered square, 0 otherwise.
  std::int16_t covered(int square, int card) const {
    return has_square(covered_[card], square) ? 1 : 0;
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
  int capacity_ = 0;
  int in_play_ = 0;
  OneBasedVector<CardRow> numbers_;
  OneBasedVector<SquareMask> covered_;
};

}  // namespace callora
