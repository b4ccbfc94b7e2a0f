#include "game/analysis/analysis_table.h"

#include <gtest/gtest.h>

#include "game/analysis/analyses.h"

namespace callora {
namespace {

const AnalysisRules& rules_of(GameId game) {
  return analysis_rules(game_row(game).analysis);
}

TEST(AnalysisTable, EveryGameHasAnAnalysis) {
  for (const GameRow& game : kGameTable) {
    EXPECT_NE(analysis_rules(game.analysis).procedure, nullptr) << game.key;
  }
  EXPECT_EQ(analysis_rules(kNoGame.analysis).procedure, nullptr);
}

TEST(AnalysisTable, GamesSharingAProcedureKeepTheirOwnSettings) {
  struct Case {
    GameId game;
    AnalysisProcedure procedure;
    int cards_away_top_level;
  };
  for (const Case& c : {
           Case{GameId::double_bingo, &Analyses::AnalyzeDoubleBingo, 3},
           Case{GameId::reno, &Analyses::AnalyzeDoubleBingo, 21},
           Case{GameId::blackout_bingo, &Analyses::AnalyzeBlackOutBingo, 21},
           Case{GameId::odd_even_blackout_bingo, &Analyses::AnalyzeBlackOutBingo, 21},
           Case{GameId::large_diamond, &Analyses::AnalyzeLargeDiamond, 5},
           Case{GameId::small_picture_frame, &Analyses::AnalyzeLargeDiamond, 21},
           Case{GameId::crazy_reno, &Analyses::AnalyzeCrazyReno, 9},
           Case{GameId::backward_forward, &Analyses::AnalyzeCrazyReno, 21},
           Case{GameId::triple, &Analyses::AnalyzeCrazyReno, 21},
           Case{GameId::single_hardway, &Analyses::AnalyzeSingleHardway, 21},
           Case{GameId::old_fashioned_bo, &Analyses::AnalyzeOldFashionedBO, 21},
       }) {
    const AnalysisRules& rules = rules_of(c.game);
    EXPECT_EQ(rules.procedure, c.procedure) << game_row(c.game).key;
    EXPECT_EQ(rules.cards_away_top_level, c.cards_away_top_level) << game_row(c.game).key;
  }
  EXPECT_TRUE(rules_of(GameId::reno).two_lines_only);
  EXPECT_FALSE(rules_of(GameId::double_bingo).two_lines_only);
  EXPECT_NE(rules_of(GameId::small_picture_frame).combinations.data(),
            rules_of(GameId::large_diamond).combinations.data());
}

}  // namespace
}  // namespace callora
