#pragma once

#include "game/analysis/analysis_rules.h"
#include "game/state/game_table.h"

namespace callora {

// Every analysis a game runs, with all its settings, keyed by the game table's `GameAnalysis`:
// the procedure of `Analyses`, what it counts, the levels it clears and tallies, its status
// blocks, its ranking, what it does to the squares around the count, and the level the
// cards-away scan starts from. Games that share a procedure but differ in a setting have a row
// each here (Reno's double-line analysis without the corners, Triple's three-line analysis
// scanned from level 21, the small picture frame's ring counted by the large diamond's
// procedure). `none` runs nothing.
const AnalysisRules& analysis_rules(GameAnalysis analysis);

}  // namespace callora
