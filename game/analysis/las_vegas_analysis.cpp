#include <algorithm>
#include <bit>

#include "game/analysis/analyses.h"
#include "game/analysis/las_vegas_combinations.h"
#include "game/analysis/multi_line_rules.h"

namespace callora {

namespace {

constexpr int kCombinations = static_cast<int>(kLasVegasCombinations.size());
constexpr int kGroups = static_cast<int>(kLasVegasGroups.size());

// Levels 1 to 7 are tallied, 4 to 6 written; every block runs when its level has cards, and the
// line above a block's first level line gets the empty text.
constexpr AnalysisRules kLasVegasRules = [] {
  AnalysisRules rules = fewest_needed_rules(7, 7, 8);
  rules.blocks = {{
      {6, true, {blank_line(), blank_line(), empty_line(), level_line(6)}},
      {5, true, {blank_line(), empty_line(), level_line(5), level_line(6)}},
      {4, true, {empty_line(), level_line(4), level_line(5), level_line(6)}},
  }};
  rules.block_count = 3;
  return rules;
}();

}  // namespace

void Analyses::AnalyzeLasVegas() {
  const AnalysisRules& rules = kLasVegasRules;
  BeginAnalysis(rules, kCombinations, kGroups);

  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) {
    const SquareMask covered = program_.Cards.covered_mask(card);
    std::int16_t* counts = counts_of_card(card);
    for (std::size_t k = 0; k < kLasVegasCombinations.size(); ++k) {
      counts[k] = static_cast<std::int16_t>(std::popcount(kLasVegasCombinations[k] & covered));
    }
    const auto entry = static_cast<std::size_t>(card);
    std::int16_t best = rules.start_value;
    for (int g = 0; g < kGroups; ++g) {
      const CombinationGroup& group = kLasVegasGroups[static_cast<std::size_t>(g)];
      const std::int16_t most = *std::max_element(counts + group.first - 1, counts + group.last);
      const auto away = static_cast<std::int16_t>(group.size - most);
      group_best_[static_cast<std::size_t>(g + 1)][entry] = most;
      group_away_[static_cast<std::size_t>(g + 1)][entry] = away;
      best = std::min(best, away);
    }
    card_best_[entry] = best;
  }

  FinishAnalysis(rules);
}

}  // namespace callora
