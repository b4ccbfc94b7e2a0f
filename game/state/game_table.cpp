/*
 * Looks a key up with a linear, exact-match scan of the game table; game_row falls back to kNoGame
 * when no game has that key.
 */
#include "game/state/game_table.h"

namespace callora {

const GameRow* find_game(std::string_view key) {
  for (const GameRow& game : kGameTable) {
    if (game.key == key) return &game;
  }
  return nullptr;
}

const GameRow& game_row(std::string_view key) {
  const GameRow* game = find_game(key);
  return game != nullptr ? *game : kNoGame;
}

}  // namespace callora
