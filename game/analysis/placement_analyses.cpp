/*
 * Gives each placement game its entry point. Every method looks up the rules of its own
 * `GameAnalysis` value and hands them to the one shared `run_shape_analysis`, so the games differ
 * only in their rules. The methods keep no state of their own and can run in any order.
 */
#include "game/analysis/analyses.h"

namespace callora {

void Analyses::AnalyzeLetterH() {
  run_shape_analysis(rules_for(GameAnalysis::letter_h));
}
void Analyses::AnalyzeKiteWithTail() {
  run_shape_analysis(rules_for(GameAnalysis::kite_with_tail));
}
void Analyses::AnalyzeLetterT() {
  run_shape_analysis(rules_for(GameAnalysis::letter_t));
}
void Analyses::AnalyzeLetterL() {
  run_shape_analysis(rules_for(GameAnalysis::letter_l));
}
void Analyses::AnalyzeArrow() {
  run_shape_analysis(rules_for(GameAnalysis::arrow));
}
void Analyses::AnalyzeDoublePostageStamp() {
  run_shape_analysis(rules_for(GameAnalysis::double_postage_stamp));
}
void Analyses::AnalyzeNinePack() {
  run_shape_analysis(rules_for(GameAnalysis::nine_pack));
}
void Analyses::AnalyzeDoubleHorizontal() {
  run_shape_analysis(rules_for(GameAnalysis::double_horizontal));
}
void Analyses::AnalyzeSixPack() {
  run_shape_analysis(rules_for(GameAnalysis::six_pack));
}

}  // namespace callora
