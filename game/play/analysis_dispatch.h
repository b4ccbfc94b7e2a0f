#pragma once

#include <string_view>

#include "game/analysis/analyses.h"
#include "game/state/game_table.h"

namespace callora {

// One of the analyses, called on the board's `Analyses`.
using AnalysisProcedure = void (Analyses::*)();

// The procedure of an analysis the game table names, or null for none.
AnalysisProcedure analysis_for(GameAnalysis analysis);

// The analysis that a call runs for the game `game_key` (each key selects exactly one), or null
// for a key that is no game.
AnalysisProcedure analysis_for(std::string_view game_key);

}  // namespace callora
