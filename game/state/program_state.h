#pragma once

#include <string>

#include "game/state/card_tables.h"

namespace callora {

// What belongs to the program rather than to one board: it outlives every board window.
struct ProgramState {
  std::string GameKey;         // the chosen game, one of the 28 fixed keys
  std::string ObjectsVariant;  // selector of TurnOffBingoObjects during a board's set-up
  CardTables Cards;            // `CardNumbers` and `CardCovered`
};

}  // namespace callora
