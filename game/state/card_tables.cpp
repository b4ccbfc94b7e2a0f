#include "game/state/card_tables.h"

namespace callora {

void CardTables::resize(int cards) {
  capacity_ = cards < 0 ? 0 : cards;
  numbers_.assign(capacity_, CardRow{});
  covered_.assign(capacity_, 0);
}

}  // namespace callora
