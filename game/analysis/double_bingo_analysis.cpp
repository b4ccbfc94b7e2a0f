#include <bit>

#include "game/analysis/analyses.h"
#include "game/analysis/double_bingo_combinations.h"
#include "game/analysis/multi_line_rules.h"

namespace callora {

namespace {

constexpr int kCombinations = static_cast<int>(kDoubleBingoCombinations.size());
constexpr int kGroups = static_cast<int>(kDoubleBingoGroups.size());

// Levels 1 to 6; no block for level 6 alone. Block B leaves `Text3` as it is, block C puts the
// empty text, not a blank, into `Text2`.
constexpr AnalysisRules kDoubleBingoRules = [] {
  AnalysisRules rules = fewest_needed_rules(6, 6, 10);
  rules.blocks = {{
      {5, true, {blank_line(), untouched_line(), level_line(5), level_line(6)}},
      {4, true, {empty_line(), level_line(4), level_line(5), level_line(6)}},
  }};
  rules.block_count = 2;
  return rules;
}();

}  // namespace

void Analyses::AnalyzeDoubleBingo() {
  const AnalysisRules& rules = kDoubleBingoRules;
  BeginAnalysis(rules, kCombinations, kGroups);
  AnalyzeDoubleBingo2();
  KeepFewestNeeded(kDoubleBingoGroups, rules.start_value);
  FinishAnalysis(rules);
}

void Analyses::AnalyzeDoubleBingo2() {
  if (!CombinationTableHolds(kCombinations)) return;
  // Where only two lines win, the combinations with the corners stay 0.
  const bool two_lines_only = program_.game().two_lines_only;
  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) {
    const SquareMask covered = program_.Cards.covered_mask(card);
    std::int16_t* counts = counts_of_card(card);
    for (std::size_t k = 0; k < kDoubleBingoCombinations.size(); ++k) {
      if (two_lines_only && kDoubleBingoWithCorners[k]) continue;
      counts[k] = static_cast<std::int16_t>(counts[k] +
                                            std::popcount(kDoubleBingoCombinations[k] & covered));
    }
  }
}

}  // namespace callora
