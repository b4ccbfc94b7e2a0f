/*
 * Entry points for the two single-line games, each running the shared shape analysis with its own
 * rules.
 */
#include "game/analysis/analyses.h"

namespace callora {

void Analyses::AnalyzeSingleBingo() {
  run_shape_analysis(rules_for(GameAnalysis::single_bingo));
}

void Analyses::AnalyzeSingleHardway() {
  run_shape_analysis(rules_for(GameAnalysis::single_hardway));
}

}  // namespace callora
