/*
 * Entry points of the fixed-shape games. Each one looks up its game's row of the analysis rules
 * and hands it to run_shape_analysis, so the games differ only in the rules they pass.
 */
#include "game/analysis/analyses.h"

namespace callora {

void Analyses::AnalyzeOldFashionedBO() {
  run_shape_analysis(rules_for(GameAnalysis::old_fashioned_bo));
}
void Analyses::AnalyzeLetterX() {
  run_shape_analysis(rules_for(GameAnalysis::letter_x));
}
void Analyses::AnalyzeLargeCross() {
  run_shape_analysis(rules_for(GameAnalysis::large_cross));
}
void Analyses::AnalyzeFieldGoal() {
  run_shape_analysis(rules_for(GameAnalysis::field_goal));
}
void Analyses::AnalyzeLucky7() {
  run_shape_analysis(rules_for(GameAnalysis::lucky7));
}
void Analyses::AnalyzeLargePictureFrameBingo() {
  run_shape_analysis(rules_for(GameAnalysis::large_picture_frame));
}
void Analyses::AnalyzeBlackOutBingo() {
  run_shape_analysis(rules_for(GameAnalysis::blackout_bingo));
}
void Analyses::AnalyzeLayerCake() {
  run_shape_analysis(rules_for(GameAnalysis::layer_cake));
}
// The small picture frame's rules also name this procedure, but this call asks rules_for for the
// large diamond's row.
void Analyses::AnalyzeLargeDiamond() {
  run_shape_analysis(rules_for(GameAnalysis::large_diamond));
}

}  // namespace callora
