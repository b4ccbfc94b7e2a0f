/*
 * Checks analysis_for, which maps a game key string to a pointer to a member of Analyses, or
 * nullptr for an unknown key. One test walks the full list of 28 keys and demands a non-null
 * result for each. Another spells out the expected procedure for every key, and a size check
 * catches a key added to one list but not the other. The last shows that lookups are sensitive to
 * case and whitespace and fall back to nothing.
 */
#include "game/play/analysis_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace callora {
namespace {

// Sorted alphabetically, the 28 keys checked here; note the ampersand in OldFashionedB&O, which
// lookups must match byte for byte.
const std::vector<std::string> kEveryGameKey = {"Arrow",
                                                "BackwardForward",
                                                "BlackoutBingo",
                                                "CrazyReno",
                                                "DoubleBingo",
                                                "DoubleHorizontal",
                                                "DoublePostageStamp",
                                                "FieldGoal",
                                                "KiteWithTail",
                                                "LargeCross",
                                                "LargeDiamond",
                                                "LargePictureFrameBingo",
                                                "LasVegas",
                                                "LayerCake",
                                                "LetterH",
                                                "LetterL",
                                                "LetterT",
                                                "LetterX",
                                                "Lucky7",
                                                "NinePack",
                                                "OddEvenBlackoutBingo",
                                                "OldFashionedB&O",
                                                "Reno",
                                                "SingleBingo",
                                                "SingleHardway",
                                                "SixPack",
                                                "SmallPictureFrame",
                                                "Triple"};

TEST(AnalysisDispatch, EveryGameHasAnAnalysis) {
  // The key is streamed into the failure message so a miss names the game.
  for (const std::string& key : kEveryGameKey) EXPECT_NE(analysis_for(key), nullptr) << key;
}

// Several keys share one procedure: Reno runs the double bingo analysis, OddEvenBlackoutBingo the
// blackout one, SmallPictureFrame the large diamond one, and BackwardForward and Triple the crazy
// Reno one; SingleHardway and OldFashionedB&O are checked against their own, whose names differ in
// spelling from the keys.
TEST(AnalysisDispatch, GamesSharingAnAnalysisGetTheSameOne) {
  EXPECT_EQ(analysis_for("Reno"), &Analyses::AnalyzeDoubleBingo);
  EXPECT_EQ(analysis_for("OddEvenBlackoutBingo"), &Analyses::AnalyzeBlackOutBingo);
  EXPECT_EQ(analysis_for("SmallPictureFrame"), &Analyses::AnalyzeLargeDiamond);
  EXPECT_EQ(analysis_for("BackwardForward"), &Analyses::AnalyzeCrazyReno);
  EXPECT_EQ(analysis_for("Triple"), &Analyses::AnalyzeCrazyReno);
  EXPECT_EQ(analysis_for("SingleHardway"), &Analyses::AnalyzeSingleHardway);
  EXPECT_EQ(analysis_for("OldFashionedB&O"), &Analyses::AnalyzeOldFashionedBO);
}

TEST(AnalysisDispatch, EachGameRunsItsOwnAnalysis) {
  const std::vector<std::pair<std::string, AnalysisProcedure>> games = {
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
  };
  // Matching sizes tie this table to kEveryGameKey, so a key added there without an expected
  // procedure here fails; since each key appears once below, every key is then compared.
  ASSERT_EQ(games.size(), kEveryGameKey.size());
  for (const auto& [key, analysis] : games) EXPECT_EQ(analysis_for(key), analysis) << key;
}

TEST(AnalysisDispatch, KeysAreComparedExactly) {
  // Lowercase, a trailing space and the empty key all miss, so no normalisation happens before the
  // lookup.
  EXPECT_EQ(analysis_for("singlebingo"), nullptr);
  EXPECT_EQ(analysis_for("SingleBingo "), nullptr);
  EXPECT_EQ(analysis_for(""), nullptr);
}

}  // namespace
}  // namespace callora
