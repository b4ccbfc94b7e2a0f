#include "game/analysis/analyses.h"

namespace callora {

Analyses::Analyses(ProgramState& program, BoardState& board, AnalysisSurface& surface)
    : program_(program), board_(board), surface_(surface) {}

std::int16_t Analyses::CombinationCount(int combination, int card) const {
  const auto index = static_cast<std::size_t>(card) * static_cast<std::size_t>(combination_rows_) +
                     static_cast<std::size_t>(combination - 1);
  return combination_count_[index];
}

std::int16_t Analyses::GroupBest(int group, int card) const {
  return group_best_[static_cast<std::size_t>(group)][static_cast<std::size_t>(card)];
}

std::int16_t Analyses::GroupAway(int group, int card) const {
  return group_away_[static_cast<std::size_t>(group)][static_cast<std::size_t>(card)];
}

// Placeholders until each family lands: they leave the results untouched.
void Analyses::AnalyzeSingleBingo() {}
void Analyses::AnalyzeSingleHardway() {}
void Analyses::AnalyzeOldFashionedBO() {}
void Analyses::AnalyzeLetterX() {}
void Analyses::AnalyzeLargeCross() {}
void Analyses::AnalyzeFieldGoal() {}
void Analyses::AnalyzeLucky7() {}
void Analyses::AnalyzeLargePictureFrameBingo() {}
void Analyses::AnalyzeBlackOutBingo() {}
void Analyses::AnalyzeLargeDiamond() {}
void Analyses::AnalyzeLayerCake() {}
void Analyses::AnalyzeLetterH() {}
void Analyses::AnalyzeKiteWithTail() {}
void Analyses::AnalyzeLetterT() {}
void Analyses::AnalyzeLetterL() {}
void Analyses::AnalyzeArrow() {}
void Analyses::AnalyzeDoublePostageStamp() {}
void Analyses::AnalyzeNinePack() {}
void Analyses::AnalyzeDoubleHorizontal() {}
void Analyses::AnalyzeSixPack() {}
void Analyses::AnalyzeDoubleBingo() {}
void Analyses::AnalyzeDoubleBingo2() {}
void Analyses::AnalyzeLasVegas() {}
void Analyses::AnalyzeCrazyReno() {}
void Analyses::AnalyzeCrazyReno1() {}
void Analyses::AnalyzeCrazyReno1a() {}
void Analyses::AnalyzeCrazyReno1b() {}
void Analyses::AnalyzeCrazyReno1c() {}
void Analyses::WriteTextCardsAway() {}

}  // namespace callora
