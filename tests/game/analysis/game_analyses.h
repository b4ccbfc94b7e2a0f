#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "game/analysis/analyses.h"
#include "game/state/game_table.h"
#include "game/play/analysis_dispatch.h"

namespace callora::testing {

// A game with the analysis the program runs for it after a call.
struct GameAnalysis {
  std::string_view game_key;
  AnalysisProcedure analyze;
};

inline void PrintTo(const GameAnalysis& game, std::ostream* out) {
  *out << game.game_key;
}

// Every game of the game table with the analysis the program's dispatch gives it, so the tests
// that run these hold the dispatch to each game's own results.
inline std::vector<GameAnalysis> EveryGameAnalysis() {
  std::vector<GameAnalysis> games;
  for (const GameRow& game : kGameTable) games.push_back({game.key, analysis_for(game.key)});
  return games;
}

}  // namespace callora::testing
