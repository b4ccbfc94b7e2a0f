#pragma once

#include <string>

#include "game/state/card_tables.h"
#include "game/state/game_table.h"

namespace callora {

// What belongs to the program rather than to one board: it outlives every board window.
struct ProgramState {
  std::string GameKey;  // the chosen game, one of the game table's keys
  // The row of `GameKey` in the game table, resolved by the board's set-up; `kNoGame` until
  // then, and for a key that is no game's.
  const GameRow* Game = &kNoGame;
  CardTables Cards;  // `CardNumbers` and `CardCovered`

  // Resolves `GameKey` to its row of the game table: once, when a board is set up.
  void resolve_game() { Game = &game_row(GameKey); }
  const GameRow& game() const { return *Game; }
};

}  // namespace callora
