#include <gtest/gtest.h>

#include <string>

#include "analysis_bench.h"
#include "game_analyses.h"

namespace callora::testing {
namespace {

// The card tables keep the count in play within themselves: a count asked beyond them stops at
// their end, and every analysis evaluates the cards that exist.
TEST(CardBounds, NoAnalysisReadsOrWritesPastTheCardTables) {
  for (const AnalysedGame& game : EveryGameAnalysis()) {
    ASSERT_NE(game.analyze, nullptr) << game.key();
    AnalysisBench bench(game.game, 100);
    const int capacity = bench.program.Cards.card_capacity();
    bench.cover(capacity, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
    bench.program.Cards.set_in_play(capacity + 50);
    (bench.analyses.*game.analyze)();
    EXPECT_EQ(bench.board.WinnerCount, 1) << game.key();
    EXPECT_EQ(bench.board.TopCards[1], capacity) << game.key();
    for (int slot = 1; slot <= 10; ++slot) {
      EXPECT_LE(bench.board.TopCards[slot], capacity) << game.key();
    }
  }
}

TEST(CardBounds, NegativeCardCountEvaluatesNothing) {
  for (const AnalysedGame& game : EveryGameAnalysis()) {
    ASSERT_NE(game.analyze, nullptr) << game.key();
    AnalysisBench bench(game.game, 100);
    bench.program.Cards.set_in_play(-5);
    (bench.analyses.*game.analyze)();
    EXPECT_EQ(bench.board.WinnerCount, 0) << game.key();
    EXPECT_EQ(bench.top_cards(), std::vector<int>(10, AnalysisBench::kUntouchedTopCard))
        << game.key();
  }
}

}  // namespace
}  // namespace callora::testing
