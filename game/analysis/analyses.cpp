/*
 * Runs the skeleton that every game's card analysis shares, together with the status-line writers.
 * begin_analysis sizes the working tables and resets the results; a count step fills each card's
 * combination counts and its best; finish_analysis turns each best into a distance, tallies
 * WinnerCount and CardsAway, writes the status lines, ranks the top cards and clears squares if
 * asked. The accessors check their ranges and return 0 outside them, so callers may probe any
 * index.
 */
#include "game/analysis/analyses.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "game/analysis/analysis_rules.h"
#include "game/analysis/analysis_table.h"
#include "game/analysis/cards_away_text.h"
#include "game/analysis/combination_group.h"
#include "game/analysis/top_card_ranking.h"

namespace callora {

// The common skeleton that every game's analysis runs, and the status lines.

Analyses::Analyses(ProgramState& program, BoardState& board, AnalysisSurface& surface)
    : program_(program), board_(board), surface_(surface) {}

std::int16_t Analyses::CombinationCount(int combination, int card) const {
  if (combination < 1 || combination > combination_rows_) return 0;
  if (card < 1 || card > combination_count_.rows()) return 0;
  // Each card's counts lie together in one row, so CombinationCount(3, 2) reads entry 2 of card
  // 2's row.
  return combination_count_.row(card)[combination - 1];
}

std::int16_t Analyses::CardBest(int card) const {
  return card_best_.holds(card) ? card_best_[card] : std::int16_t{0};
}

std::int16_t Analyses::GroupBest(int group, int card) const {
  if (group < 1 || group > group_best_.last()) return 0;
  const auto& table = group_best_[group];
  return table.holds(card) ? table[card] : std::int16_t{0};
}

std::int16_t Analyses::GroupAway(int group, int card) const {
  if (group < 1 || group > group_away_.last()) return 0;
  const auto& table = group_away_[group];
  return table.holds(card) ? table[card] : std::int16_t{0};
}

const AnalysisRules& Analyses::rules_for(GameAnalysis own) const {
  const AnalysisRules& mine = analysis_rules(own);
  const AnalysisRules& game = analysis_rules(program_.game().analysis);
  // If the current game runs this same procedure, its own settings win; this lets one procedure
  // serve games whose levels differ.
  return game.procedure == mine.procedure ? game : mine;
}

int Analyses::cards_in_play() const {
  return program_.Cards.in_play();
}

void Analyses::begin_analysis(const AnalysisRules& rules, int combination_rows, int group_tables) {
  const int cards = cards_in_play();
  combination_rows_ = combination_rows;
  // Zeroed because the fill-in procedures add into these counts instead of setting them.
  combination_count_.assign(cards, combination_rows, 0);
  // A max-based count starts from the start value as a floor; keep_fewest_needed uses it as a
  // ceiling.
  card_best_.assign(cards, rules.start_value);
  for (int group = 1; group <= group_best_.last(); ++group) {
    // Groups past group_tables get empty tables, so GroupBest and GroupAway return 0 for them.
    const int size = group <= group_tables ? cards : 0;
    group_best_[group].assign(size, 0);
    group_away_[group].assign(size, 0);
  }
  // The centre is covered before counting, so it counts in every combination that holds it.
  if (rules.covers_centre) cover_centre_on_every_card();

  board_.WinnerCount = 0;
  // Only the first cleared_levels entries are zeroed; the entries after them keep their earlier
  // values.
  std::fill_n(board_.CardsAway.begin(), rules.cleared_levels, std::int16_t{0});

  // A free cue that is neither of these leaves the free square's display as it is.
  if (rules.free_cue == FreeSquareCue::turn_on) surface_.TurnOnFree();
  if (rules.free_cue == FreeSquareCue::turn_off) surface_.TurnOffFree();
}

void Analyses::run_shape_analysis(const AnalysisRules& rules) {
  // When counts are not kept, the table is only one entry wide and goes unused.
  const int rows = rules.counts_in_table ? static_cast<int>(rules.combinations.size()) : 1;
  begin_analysis(rules, rows, 0);
  count_most_covered(rules);
  finish_analysis(rules);
}

void Analyses::count_most_covered(const AnalysisRules& rules) {
  const int cards = cards_in_play();
  const CardTables& tables = program_.Cards;
  for (int card = 1; card <= cards; ++card) {
    const SquareMask covered = tables.covered_mask(card);
    int best = rules.start_value;
    if (rules.counts_in_table) {
      std::int16_t* counts = counts_of_card(card);
      for (const SquareMask combination : rules.combinations) {
        // A five-square combination with three of its squares covered counts 3.
        const int count = std::popcount(combination & covered);
        *counts++ = static_cast<std::int16_t>(count);
        best = std::max(best, count);
      }
    } else {
      for (const SquareMask combination : rules.combinations) {
        best = std::max(best, std::popcount(combination & covered));
      }
    }
    card_best_[card] = static_cast<std::int16_t>(best);
  }
}

void Analyses::keep_fewest_needed(std::span<const CombinationGroup> groups,
                                  std::int16_t start_value) {
  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) {
    const std::int16_t* counts = counts_of_card(card);
    std::int16_t fewest = start_value;
    // Groups are numbered from 1 here, to match group_best_ and group_away_.
    for (int g = 1; g <= static_cast<int>(groups.size()); ++g) {
      const CombinationGroup& group = groups[static_cast<std::size_t>(g - 1)];
      // The range from first to last is inclusive and 1-based: first 1 and last 12 cover entries 0
      // to 11.
      const std::int16_t most = *std::max_element(counts + group.first - 1, counts + group.last);
      // A group of size 5 whose best count is 3 is 2 squares away; the card keeps the smallest
      // such value over all groups, capped by the start value.
      const auto away = static_cast<std::int16_t>(group.size - most);
      group_best_[g][card] = most;
      group_away_[g][card] = away;
      fewest = std::min(fewest, away);
    }
    card_best_[card] = fewest;
  }
}

void Analyses::finish_analysis(const AnalysisRules& rules) {
  const int cards = cards_in_play();
  TopCardRanking ranking(rules.ranked_distances);
  for (int card = 1; card <= cards; ++card) {
    const int best = card_best_[card];
    // For most_covered, the count becomes a distance: size 5 with a best of 4 gives 1. For other
    // measures the best is already a distance.
    const int distance = rules.measure == Measure::most_covered ? rules.size - best : best;
    if (distance == 0) {
      ++board_.WinnerCount;
    } else if (distance >= 1 && distance <= rules.counted_levels) {
      ++board_.CardsAway[distance];
    }
    ranking.add(distance, static_cast<std::int16_t>(card));
  }

  if (rules.word_lines) {
    // With no cards the word lines are skipped, so the earlier text stays.
    if (cards > 0) write_word_lines();
  } else {
    write_status_blocks(rules);
    // Runs after the blocks, so it can overwrite any line that a block has written.
    WriteTextCardsAway();
  }

  ranking.write_to(board_.TopCards);
  // Clearing comes after counting and ranking, because it changes the covered masks that both of
  // them read.
  if (rules.cleared_squares != 0) clear_squares_on_every_card(rules.cleared_squares);
}

void Analyses::cover_centre_on_every_card() {
  const int cards = cards_in_play();
  for (int card = 1; card <= cards; ++card) program_.Cards.set_covered(kCentreSquare, card, true);
}

void Analyses::clear_squares_on_every_card(SquareMask squares) {
  const int cards = cards_in_play();
  CardTables& tables = program_.Cards;
  for (int card = 1; card <= cards; ++card) {
    // Removes only the given squares; every other covered square stays covered.
    tables.set_covered_mask(card, tables.covered_mask(card) & ~squares);
  }
}

bool Analyses::combination_table_holds(int combination_rows) const {
  // True only when the table has the expected width and a row for every card in play.
  return combination_rows_ == combination_rows && combination_count_.width() == combination_rows &&
         combination_count_.rows() >= cards_in_play();
}

// Status lines.

std::string Analyses::status_level_line(int level) const {
  return level_line_text(board_.CardsAway[level], cards_away_label(level));
}

void Analyses::write_word_lines() {
  static constexpr OneBased<std::string_view, 4> kLabels{
      {"Cards One Away", "Cards Two Away", "Cards Three Away", "Cards Four Away"}};
  for (int level = 1; level <= 4; ++level) {
    const int count = board_.CardsAway[level];
    const int line = level + 1;
    if (count > 0) {
      surface_.set_status_text(line, level_line_text(count, kLabels[level]));
    } else {
      // A level with no cards gets a single space.
      surface_.set_status_text(line, " ");
    }
  }
}

void Analyses::write_status_blocks(const AnalysisRules& rules) {
  for (std::size_t b = 0; b < rules.block_count; ++b) {
    const StatusBlockRule& block = rules.blocks[b];
    const int count = board_.CardsAway[block.level];
    // A when_positive block applies only while its level has cards; any other block applies only
    // while its level has none.
    if (block.when_positive ? count <= 0 : count != 0) continue;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      const StatusLineRule& line = block.lines[i];
      const int text_line = static_cast<int>(i) + 2;
      switch (line.kind) {
        // An untouched line keeps whatever an earlier block wrote; a later matching block
        // overwrites the lines it sets.
        case StatusLineRule::Kind::untouched:
          break;
        case StatusLineRule::Kind::blank:
          surface_.set_status_text(text_line, " ");
          break;
        case StatusLineRule::Kind::empty:
          surface_.set_status_text(text_line, "");
          break;
        case StatusLineRule::Kind::level:
          surface_.set_status_text(text_line, status_level_line(line.level));
          break;
      }
    }
  }
}

void Analyses::WriteTextCardsAway() {
  // Only the lowest level with cards decides the four lines: it and the three after it.
  const int top_level = analysis_rules(program_.game().analysis).cards_away_top_level;
  for (int level = 1; level <= top_level; ++level) {
    if (board_.CardsAway[level] > 0) {
      for (int line = 0; line < 4; ++line)
        surface_.set_status_text(line + 2, status_level_line(level + line));
      return;
    }
  }
}

}  // namespace callora
