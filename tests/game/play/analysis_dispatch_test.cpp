#include "game/play/analysis_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace callora {
namespace {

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
  for (const std::string& key : kEveryGameKey) EXPECT_NE(analysis_for(key), nullptr) << key;
}

TEST(AnalysisDispatch, GamesSharingAnAnalysisGetTheSameOne) {
  EXPECT_EQ(analysis_for("Reno"), &Analyses::AnalyzeDoubleBingo);
  EXPECT_EQ(analysis_for("OddEvenBlackoutBingo"), &Analyses::AnalyzeBlackOutBingo);
  EXPECT_EQ(analysis_for("SmallPictureFrame"), &Analyses::AnalyzeLargeDiamond);
  EXPECT_EQ(analysis_for("BackwardForward"), &Analyses::AnalyzeCrazyReno);
  EXPECT_EQ(analysis_for("Triple"), &Analyses::AnalyzeCrazyReno);
  EXPECT_EQ(analysis_for("SingleHardway"), &Analyses::AnalyzeSingleHardway);
  EXPECT_EQ(analysis_for("OldFashionedB&O"), &Analyses::AnalyzeOldFashionedBO);
}

TEST(AnalysisDispatch, KeysAreComparedExactly) {
  EXPECT_EQ(analysis_for("singlebingo"), nullptr);
  EXPECT_EQ(analysis_for("SingleBingo "), nullptr);
  EXPECT_EQ(analysis_for(""), nullptr);
}

}  // namespace
}  // namespace callora
