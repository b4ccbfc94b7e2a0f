#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/state/squares.h"

namespace callora {

class Analyses;

// One of the analyses, called on the board's `Analyses`.
using AnalysisProcedure = void (Analyses::*)();

// How one game's analysis varies the common skeleton: what it counts, which levels it clears and
// tallies, how it writes its status blocks, how far it ranks, and what it does to the card
// squares around the evaluation.

// The shape games keep each card's largest covered count of any combination in `CardBest` (a
// win at the combination's size); the multi-line games keep the fewest squares still needed (a
// win at 0). Either way a card's distance is the number of squares it still lacks.
enum class Measure { most_covered, fewest_needed };

enum class FreeSquareCue { none, turn_on, turn_off };

// One status line of a status block: left as it is, a single blank, the empty text, or the
// level line of a level.
struct StatusLineRule {
  enum class Kind { untouched, blank, empty, level };
  Kind kind = Kind::untouched;
  int level = 0;
};

// A status block writes `Text2` to `Text5` when `CardsAway`(level) is 0 (`when_positive` false)
// or more than 0 (`when_positive` true).
struct StatusBlockRule {
  int level = 0;
  bool when_positive = true;
  std::array<StatusLineRule, 4> lines{};
};

struct AnalysisRules {
  // The procedure that runs these rules; null for no analysis.
  AnalysisProcedure procedure = nullptr;
  Measure measure = Measure::most_covered;
  // The shape games: their combinations, all of `size` squares. The multi-line games count
  // their own combinations and leave this empty.
  std::span<const SquareMask> combinations{};
  int size = 0;
  // Keep each combination's count in `CombinationCount`; otherwise the table has one row of 0.
  bool counts_in_table = false;
  std::int16_t start_value = 0;  // `CardBest` before the count
  int cleared_levels = 0;        // `CardsAway`(1) to (cleared_levels) are set to 0
  int counted_levels = 0;        // distances 1 to counted_levels are tallied
  int ranked_distances = 0;      // the ranking runs over distances 0 to ranked_distances
  bool word_lines = false;       // the single-line games' word lines instead of status blocks
  std::array<StatusBlockRule, 3> blocks{};
  std::size_t block_count = 0;
  bool covers_centre = false;  // covers the centre of every card while the tables are sized
  FreeSquareCue free_cue = FreeSquareCue::none;
  SquareMask cleared_squares = 0;  // set to 0 on every card after the ranking
  // The double-line analysis leaves out the combinations with the four corners.
  bool two_lines_only = false;
  // `WriteTextCardsAway` looks down from this level.
  int cards_away_top_level = 21;
};

constexpr StatusLineRule blank_line() {
  return {StatusLineRule::Kind::blank, 0};
}
constexpr StatusLineRule empty_line() {
  return {StatusLineRule::Kind::empty, 0};
}
constexpr StatusLineRule untouched_line() {
  return {StatusLineRule::Kind::untouched, 0};
}
constexpr StatusLineRule level_line(int level) {
  return {StatusLineRule::Kind::level, level};
}

// When block A of the usual blocks runs: when its level has no cards, or when it has some.
enum class BlockAWhen { level_empty, level_has_cards };

// The usual three blocks for the farthest level F: block A (F alone) when `CardsAway`(F) is 0
// or more than 0, as `block_a` says; block B (F - 1 and F) and block C (F - 2 to F) when their
// first level has cards. Unwritten lines above the level lines get a single blank.
constexpr void set_usual_blocks(AnalysisRules& rules, int farthest, BlockAWhen block_a) {
  const int f = farthest;
  const bool a_when_positive = block_a == BlockAWhen::level_has_cards;
  rules.blocks = {{
      {f, a_when_positive, {blank_line(), blank_line(), blank_line(), level_line(f)}},
      {f - 1, true, {blank_line(), blank_line(), level_line(f - 1), level_line(f)}},
      {f - 2, true, {blank_line(), level_line(f - 2), level_line(f - 1), level_line(f)}},
  }};
  rules.block_count = 3;
}

// A shape game's rules: `CardBest` from 0, a win at `size`, ranked from the size down to 0.
constexpr AnalysisRules shape_rules(std::span<const SquareMask> combinations, int size,
                                    int cleared_levels, int counted_levels, int farthest) {
  AnalysisRules rules;
  rules.measure = Measure::most_covered;
  rules.combinations = combinations;
  rules.size = size;
  rules.cleared_levels = cleared_levels;
  rules.counted_levels = counted_levels;
  rules.ranked_distances = size;
  set_usual_blocks(rules, farthest, BlockAWhen::level_empty);
  return rules;
}

}  // namespace callora
