/*
 * Checks the lookup from game key to analysis member: every row of the game table resolves to one,
 * games that share a counting rule resolve to the same member pointer, and keys must match
 * exactly.
 */
#include "game/play/analysis_dispatch.h"

#include <gtest/gtest.h>

namespace callora {
namespace {

TEST(AnalysisDispatch, EveryGameHasAnAnalysis) {
  for (const GameRow& game : kGameTable) EXPECT_NE(analysis_for(game.key), nullptr) << game.key;
}

// Pointers to members compare equal only when they name the same function, so each pair here
// proves two keys share one analysis.
TEST(AnalysisDispatch, GamesSharingAnAnalysisGetTheSameOne) {
  EXPECT_EQ(analysis_for("Reno"), &Analyses::AnalyzeDoubleBingo);
  EXPECT_EQ(analysis_for("OddEvenBlackoutBingo"), &Analyses::AnalyzeBlackOutBingo);
  EXPECT_EQ(analysis_for("SmallPictureFrame"), &Analyses::AnalyzeLargeDiamond);
  EXPECT_EQ(analysis_for("BackwardForward"), &Analyses::AnalyzeCrazyReno);
  EXPECT_EQ(analysis_for("Triple"), &Analyses::AnalyzeCrazyReno);
  EXPECT_EQ(analysis_for("SingleHardway"), &Analyses::AnalyzeSingleHardway);
  EXPECT_EQ(analysis_for("OldFashionedB&O"), &Analyses::AnalyzeOldFashionedBO);
}

// A different case, a trailing space and the empty key each return null instead of a near match.
TEST(AnalysisDispatch, KeysAreComparedExactly) {
  EXPECT_EQ(analysis_for("singlebingo"), nullptr);
  EXPECT_EQ(analysis_for("SingleBingo "), nullptr);
  EXPECT_EQ(analysis_for(""), nullptr);
}

}  // namespace
}  // namespace callora
