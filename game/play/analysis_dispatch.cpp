#include "game/play/analysis_dispatch.h"

#include <array>

namespace callora {
namespace {

struct KeyedAnalysis {
  std::string_view game_key;
  AnalysisProcedure analysis;
};

constexpr std::array<KeyedAnalysis, 28> kAnalyses = {{
    {"SingleBingo", &Analyses::AnalyzeSingleBingo},
    {"SingleHardway", &Analyses::AnalyzeSingleHardway},
    {"LasVegas", &Analyses::AnalyzeLasVegas},
    {"BlackoutBingo", &Analyses::AnalyzeBlackOutBingo},
    {"OddEvenBlackoutBingo", &Analyses::AnalyzeBlackOutBingo},
    {"OldFashionedB&O", &Analyses::AnalyzeOldFashionedBO},
    {"DoubleBingo", &Analyses::AnalyzeDoubleBingo},
    {"Reno", &Analyses::AnalyzeDoubleBingo},
    {"DoubleHorizontal", &Analyses::AnalyzeDoubleHorizontal},
    {"SixPack", &Analyses::AnalyzeSixPack},
    {"NinePack", &Analyses::AnalyzeNinePack},
    {"LetterT", &Analyses::AnalyzeLetterT},
    {"LetterL", &Analyses::AnalyzeLetterL},
    {"LetterH", &Analyses::AnalyzeLetterH},
    {"Arrow", &Analyses::AnalyzeArrow},
    {"CrazyReno", &Analyses::AnalyzeCrazyReno},
    {"BackwardForward", &Analyses::AnalyzeCrazyReno},
    {"Triple", &Analyses::AnalyzeCrazyReno},
    // The games whose marking variant runs the analysis itself.
    {"SmallPictureFrame", &Analyses::AnalyzeLargeDiamond},
    {"Lucky7", &Analyses::AnalyzeLucky7},
    {"LargeCross", &Analyses::AnalyzeLargeCross},
    {"LargePictureFrameBingo", &Analyses::AnalyzeLargePictureFrameBingo},
    {"LetterX", &Analyses::AnalyzeLetterX},
    {"FieldGoal", &Analyses::AnalyzeFieldGoal},
    {"LargeDiamond", &Analyses::AnalyzeLargeDiamond},
    {"DoublePostageStamp", &Analyses::AnalyzeDoublePostageStamp},
    {"LayerCake", &Analyses::AnalyzeLayerCake},
    {"KiteWithTail", &Analyses::AnalyzeKiteWithTail},
}};

}  // namespace

AnalysisProcedure analysis_for(std::string_view game_key) {
  for (const KeyedAnalysis& keyed : kAnalyses) {
    if (keyed.game_key == game_key) return keyed.analysis;
  }
  return nullptr;
}

}  // namespace callora
