#include "game/analysis/analysis_table.h"

#include <gtest/gtest.h>

#include "game/analysis/analyses.h"

namespace callora {
namespace {

// What each game's settings make its analysis do (its procedure, levels, blocks, the level its
// cards-away scan starts from) is checked against the independent reference analysis in
// cross_check_test.cpp; here only that every game has one.
TEST(AnalysisTable, EveryGameHasAnAnalysis) {
  for (const GameRow& game : kGameTable) {
    EXPECT_NE(analysis_rules(game.analysis).procedure, nullptr) << game.key;
  }
  EXPECT_EQ(analysis_rules(kNoGame.analysis).procedure, nullptr);
}

}  // namespace
}  // namespace callora
