/*
 * Pairs each game's key with the Analyses member function a test runs for it, in a constexpr table
 * of pointers to member functions that a test can walk. Several keys share one analysis: for
 * example, OddEvenBlackoutBingo uses the blackout analysis, and SmallPictureFrame uses the large
 * diamond one. PrintTo makes GoogleTest show a row by its key.
 */
#pragma once

#include <ostream>
#include <string_view>

#include "game/analysis/analyses.h"

namespace callora::testing {

// Which analysis each game runs after a call.
struct GameAnalysis {
  std::string_view game_key;
  // Called as (analyses.*analyze)() with no arguments and no result, so whatever it works out is
  // left in the Analyses object it is called on.
  void (Analyses::*analyze)();
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a test value, so
// a failing row shows its game key rather than raw bytes.
inline void PrintTo(const GameAnalysis& game, std::ostream* out) {
  *out << game.game_key;
}

inline constexpr GameAnalysis kGameAnalyses[] = {
    {"SingleBingo", &Analyses::AnalyzeSingleBingo},
    {"SingleHardway", &Analyses::AnalyzeSingleHardway},
    {"BlackoutBingo", &Analyses::AnalyzeBlackOutBingo},
    {"OddEvenBlackoutBingo", &Analyses::AnalyzeBlackOutBingo},
    {"DoubleBingo", &Analyses::AnalyzeDoubleBingo},
    {"Reno", &Analyses::AnalyzeDoubleBingo},
    {"Triple", &Analyses::AnalyzeCrazyReno},
    {"CrazyReno", &Analyses::AnalyzeCrazyReno},
    {"BackwardForward", &Analyses::AnalyzeCrazyReno},
    {"LasVegas", &Analyses::AnalyzeLasVegas},
    {"LetterH", &Analyses::AnalyzeLetterH},
    {"LetterL", &Analyses::AnalyzeLetterL},
    {"LetterT", &Analyses::AnalyzeLetterT},
    {"LetterX", &Analyses::AnalyzeLetterX},
    {"LargeCross", &Analyses::AnalyzeLargeCross},
    {"LargeDiamond", &Analyses::AnalyzeLargeDiamond},
    {"LargePictureFrameBingo", &Analyses::AnalyzeLargePictureFrameBingo},
    {"SmallPictureFrame", &Analyses::AnalyzeLargeDiamond},
    {"LayerCake", &Analyses::AnalyzeLayerCake},
    {"Lucky7", &Analyses::AnalyzeLucky7},
    {"Arrow", &Analyses::AnalyzeArrow},
    {"KiteWithTail", &Analyses::AnalyzeKiteWithTail},
    {"FieldGoal", &Analyses::AnalyzeFieldGoal},
    {"DoubleHorizontal", &Analyses::AnalyzeDoubleHorizontal},
    {"DoublePostageStamp", &Analyses::AnalyzeDoublePostageStamp},
    {"SixPack", &Analyses::AnalyzeSixPack},
    {"NinePack", &Analyses::AnalyzeNinePack},
    {"OldFashionedB&O", &Analyses::AnalyzeOldFashionedBO},
};

}  // namespace callora::testing
