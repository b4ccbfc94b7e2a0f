#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis_bench.h"

namespace callora::testing {

// Cards 1..n as a list, for the cases below.
inline std::vector<int> cards_from_to(int first, int last) {
  std::vector<int> cards;
  for (int card = first; card <= last; ++card) cards.push_back(card);
  return cards;
}

// A small hand-made card set and what the analysis must leave. 100 cards are in play; every
// card has `every_card` covered, and each entry of `cards` covers its squares on its cards.
struct CardSetCase {
  std::string name;
  GameId game;
  void (Analyses::*analyze)();
  std::vector<int> every_card;
  std::vector<std::pair<std::vector<int>, std::vector<int>>> cards;  // {card numbers, squares}
  int winners;
  int cleared_levels;              // levels 1..this are set by the analysis
  std::map<int, int> cards_away;   // levels with cards; other cleared levels must be 0
  std::vector<int> top_cards;      // slots 1..10
  std::vector<std::string> lines;  // Text2..Text5
};

inline void PrintTo(const CardSetCase& c, std::ostream* out) {
  *out << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<CardSetCase>& info) {
  return info.param.name;
}

constexpr int kCaseCards = 100;

inline void Prepare(AnalysisBench& bench, const CardSetCase& c) {
  for (int card = 1; card <= kCaseCards; ++card) {
    for (const int square : c.every_card) bench.program.Cards.set_covered(square, card, true);
  }
  for (const auto& [cards, squares] : c.cards) {
    for (const int card : cards) {
      for (const int square : squares) bench.program.Cards.set_covered(square, card, true);
    }
  }
}

inline void ExpectResult(const AnalysisBench& bench, const CardSetCase& c) {
  EXPECT_EQ(bench.board.WinnerCount, c.winners);
  for (int level = 1; level <= 24; ++level) {
    const auto found = c.cards_away.find(level);
    const int expected = found != c.cards_away.end() ? found->second
                         : level <= c.cleared_levels ? 0
                                                     : AnalysisBench::kUntouchedLevel + level;
    EXPECT_EQ(bench.board.CardsAway[level], expected) << "level " << level;
  }
  EXPECT_EQ(bench.top_cards(), c.top_cards);
  EXPECT_EQ(bench.status_lines(), c.lines);
}

// Runs one case on a fresh board and checks the results.
inline void RunCase(const CardSetCase& c) {
  AnalysisBench bench(c.game, kCaseCards);
  Prepare(bench, c);
  (bench.analyses.*c.analyze)();
  ExpectResult(bench, c);
}

inline std::string Away(int count, int level) {
  return AnalysisBench::away(count, level);
}
inline std::string Old(int line) {
  return "old Text" + std::to_string(line);
}

}  // namespace callora::testing
