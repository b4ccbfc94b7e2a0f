#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/analysis/analyses.h"
#include "game/state/board_state.h"
#include "game/state/board_surfaces.h"
#include "game/state/program_state.h"

namespace callora::testing {

// Records what an analysis writes on the window: the four status lines and the free-square cues.
class RecordingSurface : public AnalysisSurface {
 public:
  std::array<std::string, 6> text{"", "", "old Text2", "old Text3", "old Text4", "old Text5"};
  std::vector<std::string> free_cues;
  int writes = 0;

  void set_status_text(int line, std::string_view value) override {
    text.at(static_cast<std::size_t>(line)) = std::string(value);
    ++writes;
  }
  void TurnOnFree() override { free_cues.emplace_back("on"); }
  void TurnOffFree() override { free_cues.emplace_back("off"); }
};

// A board with `cards` cards in play (card tables sized as the board sizes them for that
// choice), nothing covered, and marker values in every result so that untouched entries show.
struct AnalysisBench {
  static constexpr std::int16_t kUntouchedLevel = 900;  // level k starts as 900 + k
  static constexpr std::int16_t kUntouchedTopCard = -1;

  ProgramState program;
  BoardState board;
  RecordingSurface surface;
  Analyses analyses{program, board, surface};

  AnalysisBench(GameId game, int cards) : AnalysisBench(std::string(game_row(game).key), cards) {}
  AnalysisBench(std::string game_key, int cards) {
    program.GameKey = std::move(game_key);
    program.resolve_game();
    program.Cards.choose_count(cards);
    board.WinnerCount = -1;
    for (int level = 1; level <= 24; ++level) {
      board.CardsAway[level] = static_cast<std::int16_t>(kUntouchedLevel + level);
    }
    board.TopCards.fill(kUntouchedTopCard);
  }

  void cover(int card, std::initializer_list<int> squares) {
    for (const int square : squares) program.Cards.set_covered(square, card, true);
  }
  void cover_all_cards(std::initializer_list<int> squares) {
    for (int card = 1; card <= program.Cards.in_play(); ++card) cover(card, squares);
  }
  std::vector<int> top_cards() const { return {board.TopCards.begin(), board.TopCards.end()}; }
  std::vector<std::string> status_lines() const {
    return {surface.text.begin() + 2, surface.text.end()};
  }
  // The level line the game shows: a blank, the count, a blank, the label.
  static std::string line(int count, const std::string& label) {
    return " " + std::to_string(count) + " " + label;
  }
  static std::string away(int count, int level) {
    return line(count, "Cards " + std::to_string(level) + " Away");
  }
};

}  // namespace callora::testing
