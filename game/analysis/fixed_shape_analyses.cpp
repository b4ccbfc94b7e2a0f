#include "game/analysis/analyses.h"

namespace callora {

void Analyses::AnalyzeOldFashionedBO() {
  RunShapeAnalysis(rules_for(GameAnalysis::old_fashioned_bo));
}
void Analyses::AnalyzeLetterX() {
  RunShapeAnalysis(rules_for(GameAnalysis::letter_x));
}
void Analyses::AnalyzeLargeCross() {
  RunShapeAnalysis(rules_for(GameAnalysis::large_cross));
}
void Analyses::AnalyzeFieldGoal() {
  RunShapeAnalysis(rules_for(GameAnalysis::field_goal));
}
void Analyses::AnalyzeLucky7() {
  RunShapeAnalysis(rules_for(GameAnalysis::lucky7));
}
void Analyses::AnalyzeLargePictureFrameBingo() {
  RunShapeAnalysis(rules_for(GameAnalysis::large_picture_frame));
}
void Analyses::AnalyzeBlackOutBingo() {
  RunShapeAnalysis(rules_for(GameAnalysis::blackout_bingo));
}
void Analyses::AnalyzeLayerCake() {
  RunShapeAnalysis(rules_for(GameAnalysis::layer_cake));
}
void Analyses::AnalyzeLargeDiamond() {
  RunShapeAnalysis(rules_for(GameAnalysis::large_diamond));
}

}  // namespace callora
