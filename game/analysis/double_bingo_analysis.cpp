/*
 * Runs the double-line analysis over its 70 combinations in five size groups. AnalyzeDoubleBingo
 * sizes the tables from those counts, AnalyzeDoubleBingo2 adds each card's covered squares per
 * combination, and the groups then keep the fewest squares needed before finishing.
 */
#include <bit>

#include "game/analysis/analyses.h"
#include "game/analysis/analysis_rules.h"
#include "game/analysis/double_bingo_combinations.h"

namespace callora {

namespace {

constexpr int kCombinations = static_cast<int>(kDoubleBingoCombinations.size());
constexpr int kGroups = static_cast<int>(kDoubleBingoGroups.size());

}  // namespace

void Analyses::AnalyzeDoubleBingo() {
  const AnalysisRules& rules = rules_for(GameAnalysis::double_bingo);
  begin_analysis(rules, kCombinations, kGroups);
  AnalyzeDoubleBingo2();
  keep_fewest_needed(kDoubleBingoGroups, rules.start_value);
  finish_analysis(rules);
}

// Returns at once unless the table holds all 70 rows. Counts are added to what is already there,
// not assigned.
void Analyses::AnalyzeDoubleBingo2() {
  if (!combination_table_holds(kCombinations)) return;
  // Where only two lines win, the combinations with the corners stay 0.
  const bool two_lines_only = rules_for(GameAnalysis::double_bingo).two_lines_only;
  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) {
    const SquareMask covered = program_.Cards.covered_mask(card);
    std::int16_t* counts = counts_of_card(card);
    for (std::size_t k = 0; k < kDoubleBingoCombinations.size(); ++k) {
      if (two_lines_only && kDoubleBingoWithCorners[k]) continue;
      // For example, combination 1 (D1 with the corners, squares 1, 5, 7, 19, 21 and 25) on a card
      // with squares 1, 7 and 25 covered adds 3.
      counts[k] = static_cast<std::int16_t>(counts[k] +
                                            std::popcount(kDoubleBingoCombinations[k] & covered));
    }
  }
}

}  // namespace callora
