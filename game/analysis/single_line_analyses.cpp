#include "game/analysis/analyses.h"

namespace callora {

void Analyses::AnalyzeSingleBingo() {
  RunShapeAnalysis(rules_for(GameAnalysis::single_bingo));
}

void Analyses::AnalyzeSingleHardway() {
  RunShapeAnalysis(rules_for(GameAnalysis::single_hardway));
}

}  // namespace callora
