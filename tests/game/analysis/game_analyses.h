#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "game/analysis/analyses.h"
#include "game/analysis/analysis_table.h"
#include "game/state/game_table.h"

namespace callora::testing {

// A game with the analysis the program runs for it after a call.
struct AnalysedGame {
  GameId game;
  AnalysisProcedure analyze;
  std::string_view key() const { return game_row(game).key; }
};

inline void PrintTo(const AnalysedGame& game, std::ostream* out) {
  *out << game.key();
}

// Every game of the game table with the analysis procedure its row names, so the tests
// that run these hold the dispatch to each game's own results.
inline std::vector<AnalysedGame> EveryGameAnalysis() {
  std::vector<AnalysedGame> games;
  for (const GameRow& game : kGameTable)
    games.push_back({game.id, analysis_rules(game.analysis).procedure});
  return games;
}

}  // namespace callora::testing
