#include "game/state/card_tables.h"

namespace callora {

void CardTables::resize(int cards) {
  capacity_ = cards < 0 ? 0 : cards;
  const auto rows = static_cast<std::size_t>(capacity_) + 1;
  numbers_.assign(rows * kSquares, 0);
  covered_.assign(rows, 0);
}

}  // namespace callora
