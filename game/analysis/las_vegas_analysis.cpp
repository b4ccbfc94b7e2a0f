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
  }
  KeepFewestNeeded(kLasVegasGroups, rules.start_value);
  FinishAnalysis(rules);
}

}  // namespace callora
