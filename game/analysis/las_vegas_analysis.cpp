/*
 * Runs the Las Vegas analysis. It sizes the tables for 48 combinations in two groups and stores
 * each card's covered-square count for every stamp-and-line combination, after which the groups
 * keep the fewest squares needed.
 */
#include <bit>

#include "game/analysis/analyses.h"
#include "game/analysis/analysis_rules.h"
#include "game/analysis/las_vegas_combinations.h"

namespace callora {

namespace {

constexpr int kCombinations = static_cast<int>(kLasVegasCombinations.size());
constexpr int kGroups = static_cast<int>(kLasVegasGroups.size());

}  // namespace

void Analyses::AnalyzeLasVegas() {
  const AnalysisRules& rules = rules_for(GameAnalysis::las_vegas);
  begin_analysis(rules, kCombinations, kGroups);

  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) {
    const SquareMask covered = program_.Cards.covered_mask(card);
    std::int16_t* counts = counts_of_card(card);
    for (std::size_t k = 0; k < kLasVegasCombinations.size(); ++k) {
      // Assigned, not added. For example, combination 1 (squares 1 to 7) on a card with squares 1,
      // 2 and 3 covered gets 3.
      counts[k] = static_cast<std::int16_t>(std::popcount(kLasVegasCombinations[k] & covered));
    }
  }
  keep_fewest_needed(kLasVegasGroups, rules.start_value);
  finish_analysis(rules);
}

}  // namespace callora
