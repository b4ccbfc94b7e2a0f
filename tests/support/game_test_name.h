#pragma once

#include <cctype>
#include <ostream>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/game_table.h"

namespace callora {

// A game prints as its key in test names and messages.
inline void PrintTo(GameId game, std::ostream* out) {
  *out << game_row(game).key;
}

namespace testing {

// A game key as a test name, which takes letters and digits only: "OldFashionedB&O" gives
// "OldFashionedBO".
inline std::string GameTestName(std::string_view game_key) {
  std::string name;
  for (const char c : game_key) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}
inline std::string GameTestName(GameId game) {
  return GameTestName(game_row(game).key);
}

// Every game of the game table, in its order: what a suite run for each game walks, so a game
// added to the table is tested without a test naming it.
inline std::vector<GameId> EveryGame() {
  std::vector<GameId> games;
  for (const GameRow& game : kGameTable) games.push_back(game.id);
  return games;
}

// The case of `cases` (each with a member `game`) that holds the expectations for `game`, or
// null: a suite that walks the table fails for a game whose expectations nobody wrote down.
template <std::ranges::range Cases>
const std::ranges::range_value_t<Cases>* CaseOf(GameId game, const Cases& cases) {
  for (const auto& c : cases) {
    if (c.game == game) return &c;
  }
  return nullptr;
}

}  // namespace testing
}  // namespace callora
