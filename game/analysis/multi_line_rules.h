#pragma once

#include "game/analysis/analysis_rules.h"

namespace callora {

// A multi-line game keeps in `CardBest` the fewest squares a card still needs, from its start
// value down; it clears and tallies `levels` levels and ranks from 0 (the winners) upward over
// `ranked_distances`.
struct FewestNeeded {
  std::int16_t start_value = 0;
  int levels = 0;
  int ranked_distances = 0;
};

constexpr AnalysisRules fewest_needed_rules(const FewestNeeded& game) {
  AnalysisRules rules;
  rules.measure = Measure::fewest_needed;
  rules.start_value = game.start_value;
  rules.cleared_levels = game.levels;
  rules.counted_levels = game.levels;
  rules.ranked_distances = game.ranked_distances;
  return rules;
}

}  // namespace callora
