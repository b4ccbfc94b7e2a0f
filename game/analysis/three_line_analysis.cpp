/*
 * Runs the "Crazy Reno" analysis over the 220 three-line combinations. `begin_analysis` comes
 * first. Then the four fill-ins add each card's covered squares to per-combination counts, in four
 * square ranges. A final pass reads those counts to find each size group's best count, how far the
 * card is from completing it, and the card's overall best. `finish_analysis` comes last.
 */
#include <algorithm>
#include <bit>

#include "game/analysis/analyses.h"
#include "game/analysis/analysis_rules.h"
#include "game/analysis/three_line_combinations.h"

namespace callora {

namespace {

// 220, as an `int` for `begin_analysis` and `combination_table_holds`.
constexpr int kCombinations = static_cast<int>(kThreeLineCombinations.size());

// The squares each fill-in adds: 1 to 8, 9 to 16, 17 to 24 and 25.
constexpr SquareMask kSquares1To8 = 0x0000FFu;
constexpr SquareMask kSquares9To16 = 0x00FF00u;
constexpr SquareMask kSquares17To24 = 0xFF0000u;
constexpr SquareMask kSquare25 = square_bit(25);
// The four fill-ins together reach every square, so every covered square is counted.
static_assert((kSquares1To8 | kSquares9To16 | kSquares17To24 | kSquare25) == kAllSquares);

// Combination numbers are 1-based and `counts` is 0-based, so the range runs from index `first -
// 1` up to, but not including, index `last`. For group 2 (141 to 188) it reads `counts[140]` to
// `counts[187]`. The group must hold at least one combination.
std::int16_t most_in(const std::int16_t* counts, const CombinationGroup& group) {
  return *std::max_element(counts + group.first - 1, counts + group.last);
}

}  // namespace

void Analyses::AnalyzeCrazyReno() {
  const AnalysisRules& rules = rules_for(GameAnalysis::crazy_reno);
  // `GroupBest` 1, 2 and 4 hold the best counts of the size groups 1, 2 and 3.
  begin_analysis(rules, kCombinations, 4);
  AnalyzeCrazyReno1();
  AnalyzeCrazyReno1a();
  AnalyzeCrazyReno1b();
  AnalyzeCrazyReno1c();

  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) {
    const std::int16_t* counts = counts_of_card(card);
    // Group 1 is split into two runs, so its best count is the higher of the two.
    const std::int16_t best13 =
        std::max(most_in(counts, kThreeLineGroup1), most_in(counts, kThreeLineGroup1Rest));
    const std::int16_t best12 = most_in(counts, kThreeLineGroup2);
    const std::int16_t best15 = most_in(counts, kThreeLineGroup3);
    group_best_[1][card] = best13;
    group_best_[2][card] = best12;
    group_best_[4][card] = best15;
    // Squares still missing from the best combination of the group: a 13-square combination with
    // 10 covered is 3 away.
    group_away_[1][card] = static_cast<std::int16_t>(kThreeLineGroup1.size - best13);
    group_away_[2][card] = static_cast<std::int16_t>(kThreeLineGroup2.size - best12);
    group_away_[3][card] = static_cast<std::int16_t>(kThreeLineGroup3.size - best15);
    // `start_value` caps the result when every group is further away than it.
    card_best_[card] = std::min(
        {rules.start_value, group_away_[1][card], group_away_[2][card], group_away_[3][card]});
  }

  finish_analysis(rules);
}

void Analyses::AnalyzeCrazyReno1() {
  add_three_line_squares(kSquares1To8);
}
void Analyses::AnalyzeCrazyReno1a() {
  add_three_line_squares(kSquares9To16);
}
void Analyses::AnalyzeCrazyReno1b() {
  add_three_line_squares(kSquares17To24);
}
void Analyses::AnalyzeCrazyReno1c() {
  add_three_line_squares(kSquare25);
}

void Analyses::add_three_line_squares(SquareMask squares) {
  // Each covered square among `squares` adds one to every combination holding it.
  if (!combination_table_holds(kCombinations)) return;
  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) {
    // Only this fill-in's squares count, so the four fill-ins do not recount one another's
    // squares.
    const SquareMask covered = program_.Cards.covered_mask(card) & squares;
    if (covered == 0) continue;
    std::int16_t* counts = counts_of_card(card);
    for (std::size_t k = 0; k < kThreeLineCombinations.size(); ++k) {
      // A combination holding 3 of this fill-in's covered squares gains 3.
      counts[k] =
          static_cast<std::int16_t>(counts[k] + std::popcount(kThreeLineCombinations[k] & covered));
    }
  }
}

}  // namespace callora
