#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/state/game_table.h"

namespace callora::testing {

// A plain evaluation of every game, written out one game at a time with what each one counts
// as a win and how close a card is to it: each combination is a list of squares, counted one square
// at a time on a card table of 0/1 entries, the levels tallied, the status lines written block by
// block and the ranking walked level by level. It shares nothing with the analyses it checks.

// covered[c][s] for cards 1..N and squares 1..25 (index 0 unused in both).
using ReferenceCards = std::vector<std::array<int, 26>>;

struct ReferenceState {
  ReferenceCards covered;
  int cards_in_play = 0;
  int winner_count = 0;
  std::array<int, 25> cards_away{};   // levels 1..24
  std::array<int, 11> top_cards{};    // slots 1..10
  std::array<std::string, 6> text{};  // lines 2..5
  std::vector<std::string> free_cues;

  // The working tables the analyses keep, cards from 1.
  std::vector<int> card_best;
  std::vector<std::vector<int>> combination_count;  // [k - 1][card]
  std::vector<std::vector<int>> group_best;         // [g][card], g numbered as `GroupBest` is
  std::vector<std::vector<int>> group_away;         // [g][card]
};

// Runs the analysis of `game` on `state`. Returns false for a game it does not know.
bool RunReferenceAnalysis(GameId game, ReferenceState& state);

}  // namespace callora::testing
