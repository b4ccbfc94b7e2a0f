/*
 * Sizes both card tables and keeps the count in play within them, since every change passes
 * through set_in_play's clamp.
 */
#include "game/state/card_tables.h"

#include <algorithm>

namespace callora {

void CardTables::resize(int cards) {
  capacity_ = cards < 0 ? 0 : cards;
  numbers_.assign(capacity_, CardRow{});
  covered_.assign(capacity_, 0);
  // Re-clamps the old count, because shrinking the tables could leave it past their end.
  set_in_play(in_play_);
}

void CardTables::choose_count(int cards) {
  // For example, 30 cards give 130 rows, so raising the count for up to 100 players stays within
  // them.
  resize(cards + kRaiseRoom);
  set_in_play(cards);
}

void CardTables::raise_to_multiple_of(int players) {
  if (players <= 0) return;
  int cards = in_play_;
  while (cards % players != 0) ++cards;
  set_in_play(cards);
}

void CardTables::set_in_play(int cards) {
  in_play_ = std::clamp(cards, 0, capacity_);
}

}  // namespace callora
