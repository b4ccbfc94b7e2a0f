/*
 * Maps the analysis that the game table names for a game to the member function of Analyses that
 * runs it. The enum overload switches over the GameAnalysis values and returns a pointer to
 * member. The key overload looks the game up with game_row and passes its analysis entry on. A
 * caller invokes the result on a board's Analyses with .* and must check it for null first.
 */
#include "game/play/analysis_dispatch.h"

namespace callora {

AnalysisProcedure analysis_for(GameAnalysis analysis) {
  switch (analysis) {
    case GameAnalysis::none:
      // A game with no analysis gets null, which the caller treats as nothing to run.
      return nullptr;
    case GameAnalysis::single_bingo:
      return &Analyses::AnalyzeSingleBingo;
    case GameAnalysis::single_hardway:
      return &Analyses::AnalyzeSingleHardway;
    case GameAnalysis::las_vegas:
      return &Analyses::AnalyzeLasVegas;
    case GameAnalysis::blackout_bingo:
      return &Analyses::AnalyzeBlackOutBingo;
    case GameAnalysis::old_fashioned_bo:
      return &Analyses::AnalyzeOldFashionedBO;
    case GameAnalysis::double_bingo:
      return &Analyses::AnalyzeDoubleBingo;
    case GameAnalysis::double_horizontal:
      return &Analyses::AnalyzeDoubleHorizontal;
    case GameAnalysis::six_pack:
      return &Analyses::AnalyzeSixPack;
    case GameAnalysis::nine_pack:
      return &Analyses::AnalyzeNinePack;
    case GameAnalysis::letter_t:
      return &Analyses::AnalyzeLetterT;
    case GameAnalysis::letter_l:
      return &Analyses::AnalyzeLetterL;
    case GameAnalysis::letter_h:
      return &Analyses::AnalyzeLetterH;
    case GameAnalysis::arrow:
      return &Analyses::AnalyzeArrow;
    case GameAnalysis::crazy_reno:
      return &Analyses::AnalyzeCrazyReno;
    case GameAnalysis::lucky7:
      return &Analyses::AnalyzeLucky7;
    case GameAnalysis::large_cross:
      return &Analyses::AnalyzeLargeCross;
    case GameAnalysis::large_picture_frame_bingo:
      return &Analyses::AnalyzeLargePictureFrameBingo;
    case GameAnalysis::letter_x:
      return &Analyses::AnalyzeLetterX;
    case GameAnalysis::field_goal:
      return &Analyses::AnalyzeFieldGoal;
    case GameAnalysis::large_diamond:
      return &Analyses::AnalyzeLargeDiamond;
    case GameAnalysis::double_postage_stamp:
      return &Analyses::AnalyzeDoublePostageStamp;
    case GameAnalysis::layer_cake:
      return &Analyses::AnalyzeLayerCake;
    case GameAnalysis::kite_with_tail:
      return &Analyses::AnalyzeKiteWithTail;
  }
  // Reached only for a value that no case names, and it also yields null.
  return nullptr;
}

AnalysisProcedure analysis_for(std::string_view game_key) {
  // The result depends only on the row's analysis entry, so games that share an entry share a
  // procedure.
  return analysis_for(game_row(game_key).analysis);
}

}  // namespace callora
