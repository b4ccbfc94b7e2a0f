#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "game/state/one_based.h"
#include "game/state/squares.h"

namespace callora {

// Ranks the ten cards to display in one pass over the cards: the cards nearest to winning
// first, cards at the same distance by ascending card number. Cards must be added in ascending
// order; each distance keeps only its first ten cards, which is all the ranking can use.
class TopCardRanking {
 public:
  static constexpr int kMaxDistance = 25;

  explicit TopCardRanking(int ranked_distances) : ranked_distances_(ranked_distances) {}

  void add(int distance, std::int16_t card) {
    assert(follows_last_added(card));
    if (distance < 0 || distance > ranked_distances_) return;
    auto& count = counts_[static_cast<std::size_t>(distance)];
    if (count < kShownSlots) cards_[static_cast<std::size_t>(distance)][count++] = card;
  }

  // Writes slots 1 to 10 of `top_cards` in ranking order, nearest first; a slot that no card
  // reaches keeps its value.
  void write_to(OneBased<std::int16_t, kShownSlots>& top_cards) const {
    int position = 1;
    for (int distance = 0; distance <= ranked_distances_; ++distance) {
      const auto level = static_cast<std::size_t>(distance);
      for (int i = 0; i < counts_[level]; ++i) {
        top_cards[position] = cards_[level][static_cast<std::size_t>(i)];
        if (++position > kShownSlots) return;
      }
    }
  }

 private:
#ifndef NDEBUG
  // Checks the order cards are added in; debug builds only.
  bool follows_last_added(std::int16_t card) {
    const bool ascending = card > last_added_;
    last_added_ = card;
    return ascending;
  }
  std::int16_t last_added_ = 0;
#endif

  int ranked_distances_;
  std::array<int, kMaxDistance + 1> counts_{};
  std::array<std::array<std::int16_t, kShownSlots>, kMaxDistance + 1> cards_{};
};

}  // namespace callora
