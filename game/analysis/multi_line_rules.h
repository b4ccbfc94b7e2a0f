#pragma once

#include "game/analysis/analysis_rules.h"

namespace callora {

// A multi-line game keeps in `CardBest` the fewest squares a card still needs, from its start
// value down; it ranks from 0 (the winners) upward.
constexpr AnalysisRules fewest_needed_rules(std::int16_t start_value, int levels,
                                            int ranked_distances) {
  AnalysisRules rules;
  rules.measure = Measure::fewest_needed;
  rules.start_value = start_value;
  rules.cleared_levels = levels;
  rules.counted_levels = levels;
  rules.ranked_distances = ranked_distances;
  return rules;
}

}  // namespace callora
