/*
 * Runs each game's analysis and the reference evaluation over the same random cards and demands
 * identical results. Each round, both sides get the same covered squares and the same levels, top
 * cards and status text left by the previous round. After both run, the test compares winners,
 * levels, top cards, lines, free-square cues, each card's best, the covered squares, the cards
 * beyond the count in play, combination counts and group results. The bench's results then become
 * the next round's carried state. A second test only checks that the reference accepts every game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "analysis_bench.h"
#include "game_analyses.h"
#include "reference_analysis.h"
#include "tests/support/game_test_name.h"

namespace callora::testing {
namespace {

// Every game's analysis against the plain reference evaluation, on random covered squares:
// thin cards early in a game up to nearly full ones, so every level, winners (more than ten
// of them too) and every status block are reached. Results carry from one round to the next as
// they do from call to call, so the levels and lines an analysis leaves alone are checked too.
class CrossCheck : public ::testing::TestWithParam<AnalysedGame> {};

constexpr int kRounds = 30;

TEST_P(CrossCheck, MatchesTheReferenceOnRandomCards) {
  const AnalysedGame game = GetParam();
  const std::string key(game.key());
  ASSERT_NE(game.analyze, nullptr) << "the dispatch has no analysis for " << key;
  // Seeding from the game's key gives each game its own sequence, which repeats from run to run
  // with the same standard library, since std::hash output is up to the implementation.
  std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(key)&0xFFFFFFu));

  decltype(BoardState::CardsAway) carried_away;
  // Starting values of level times 7 (level 3 is 21) differ from both zero and the bench's 900 +
  // level markers, so a level the analysis leaves alone can be told apart.
  for (int level = 1; level <= 24; ++level)
    carried_away[level] = static_cast<std::int16_t>(level * 7);
  std::array<std::string, 6> carried_text{"", "", "first 2", "first 3", "first 4", "first 5"};
  decltype(BoardState::TopCards) carried_top;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Between 100 and 130 cards are in play, each square covered with the same chance for that
    // round.
    const int cards = 100 + static_cast<int>(random() % 31);
    const double density = std::uniform_real_distribution<double>(0.05, 0.98)(random);
    std::bernoulli_distribution covered(density);

    AnalysisBench bench(game.game, cards);
    ReferenceState reference;
    reference.cards_in_play = cards;
    reference.covered.assign(static_cast<std::size_t>(cards) + 1, {});
    const int capacity = bench.program.Cards.card_capacity();
    // The bench fills every card up to capacity, but the reference gets only those in play; the
    // extra cards' masks are saved below so the final check can show the analysis left them alone.
    for (int card = 1; card <= capacity; ++card) {
      for (int square = 1; square <= 25; ++square) {
        const bool on = covered(random);
        bench.program.Cards.set_covered(square, card, on);
        if (card <= cards)
          reference.covered[static_cast<std::size_t>(card)][static_cast<std::size_t>(square)] =
              on ? 1 : 0;
      }
    }
    std::vector<SquareMask> beyond_play;
    for (int card = cards + 1; card <= capacity; ++card)
      beyond_play.push_back(bench.program.Cards.covered_mask(card));

    // Both sides start from the same carried values, so anything one writes and the other does not
    // shows up as a mismatch.
    bench.board.CardsAway = carried_away;
    bench.board.TopCards = carried_top;
    bench.surface.text = carried_text;
    for (int level = 1; level <= 24; ++level)
      reference.cards_away[static_cast<std::size_t>(level)] = carried_away[level];
    for (int slot = 1; slot <= 10; ++slot)
      reference.top_cards[static_cast<std::size_t>(slot)] = carried_top[slot];
    reference.text = carried_text;

    (bench.analyses.*game.analyze)();
    // A false return means the reference does not know the game.
    ASSERT_TRUE(RunReferenceAnalysis(game.game, reference));

    ASSERT_EQ(bench.board.WinnerCount, reference.winner_count);
    for (int level = 1; level <= 24; ++level) {
      ASSERT_EQ(bench.board.CardsAway[level], reference.cards_away[static_cast<std::size_t>(level)])
          << "level " << level;
    }
    for (int slot = 1; slot <= 10; ++slot) {
      ASSERT_EQ(bench.board.TopCards[slot], reference.top_cards[static_cast<std::size_t>(slot)])
          << "slot " << slot;
    }
    for (int line = 2; line <= 5; ++line) {
      ASSERT_EQ(bench.surface.text[static_cast<std::size_t>(line)],
                reference.text[static_cast<std::size_t>(line)])
          << "Text" << line;
    }
    ASSERT_EQ(bench.surface.free_cues, reference.free_cues);
    for (int card = 1; card <= cards; ++card) {
      ASSERT_EQ(bench.analyses.CardBest(card), reference.card_best[static_cast<std::size_t>(card)])
          << "card " << card;
      for (int square = 1; square <= 25; ++square) {
        // Covered squares are compared after the run because an analysis may cover squares itself.
        ASSERT_EQ(
            bench.program.Cards.covered(square, card),
            reference.covered[static_cast<std::size_t>(card)][static_cast<std::size_t>(square)])
            << "card " << card << " square " << square;
      }
    }
    for (int card = cards + 1; card <= capacity; ++card) {
      ASSERT_EQ(bench.program.Cards.covered_mask(card),
                beyond_play[static_cast<std::size_t>(card - cards - 1)])
          << "card " << card;
    }
    const int kept = static_cast<int>(reference.combination_count.size());
    // Combination counts are compared only when both keep the same number of rows; the reference
    // vector is 0-based, while CombinationCount takes k from 1.
    if (bench.analyses.combination_rows() == kept) {
      for (int k = 1; k <= kept; ++k) {
        for (int card = 1; card <= cards; ++card) {
          ASSERT_EQ(bench.analyses.CombinationCount(k, card),
                    reference.combination_count[static_cast<std::size_t>(k - 1)]
                                               [static_cast<std::size_t>(card)])
              << "combination " << k << " card " << card;
        }
      }
    }
    // Group 0 is skipped; groups run from 1 to the reference's size minus one.
    for (std::size_t group = 1; group < reference.group_best.size(); ++group) {
      for (int card = 1; card <= cards; ++card) {
        ASSERT_EQ(bench.analyses.GroupBest(static_cast<int>(group), card),
                  reference.group_best[group][static_cast<std::size_t>(card)]);
        ASSERT_EQ(bench.analyses.GroupAway(static_cast<int>(group), card),
                  reference.group_away[group][static_cast<std::size_t>(card)]);
      }
    }

    // The bench's results, asserted equal to the reference's, seed the next round.
    carried_away = bench.board.CardsAway;
    carried_top = bench.board.TopCards;
    carried_text = bench.surface.text;
  }
}

// The cards count as the game keeps them: a count that the table does not keep is 0.
TEST(CrossCheckReference, KnowsEveryGame) {
  const std::vector<AnalysedGame> games = EveryGameAnalysis();
  for (const AnalysedGame& game : games) {
    ReferenceState state;
    state.cards_in_play = 100;
    state.covered.assign(101, {});
    // With 100 cards and nothing covered, only the return value is checked.
    EXPECT_TRUE(RunReferenceAnalysis(game.game, state)) << game.key();
  }
}

std::string GameName(const ::testing::TestParamInfo<AnalysedGame>& info) {
  return GameTestName(info.param.game);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, CrossCheck, ::testing::ValuesIn(EveryGameAnalysis()), GameName);

}  // namespace
}  // namespace callora::testing
