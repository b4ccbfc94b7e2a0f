#include "game/analysis/analyses.h"

namespace callora {

void Analyses::AnalyzeLetterH() {
  RunShapeAnalysis(rules_for(GameAnalysis::letter_h));
}
void Analyses::AnalyzeKiteWithTail() {
  RunShapeAnalysis(rules_for(GameAnalysis::kite_with_tail));
}
void Analyses::AnalyzeLetterT() {
  RunShapeAnalysis(rules_for(GameAnalysis::letter_t));
}
void Analyses::AnalyzeLetterL() {
  RunShapeAnalysis(rules_for(GameAnalysis::letter_l));
}
void Analyses::AnalyzeArrow() {
  RunShapeAnalysis(rules_for(GameAnalysis::arrow));
}
void Analyses::AnalyzeDoublePostageStamp() {
  RunShapeAnalysis(rules_for(GameAnalysis::double_postage_stamp));
}
void Analyses::AnalyzeNinePack() {
  RunShapeAnalysis(rules_for(GameAnalysis::nine_pack));
}
void Analyses::AnalyzeDoubleHorizontal() {
  RunShapeAnalysis(rules_for(GameAnalysis::double_horizontal));
}
void Analyses::AnalyzeSixPack() {
  RunShapeAnalysis(rules_for(GameAnalysis::six_pack));
}

}  // namespace callora
