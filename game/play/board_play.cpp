/*
 * Builds one board's play logic. The constructor takes the program and board state from the board,
 * builds the analyses and the highlighter over them, and then wires the board's controls and
 * timers to BoardPlay's handlers.
 */
#include "game/play/board_play.h"

#include <utility>

namespace callora {

BoardPlay::BoardPlay(BoardForm& board)
    : board_(board),
      program_(board.program()),
      state_(board.state()),
      analyses_(board.program(), board.state(), board),
      highlighter_(board.program(), board.state(), board) {
  wire_handlers();
}

void BoardPlay::wire_handlers() {
  board_.NumberCards->on_click = [this] { NumberCards_Click(); };
  board_.NumberofCards->on_click = [this] { NumberofCards_Click(); };
  // Only NumberPlayers[1] is wired; it passes index 1, which the handler does not use.
  board_.NumberPlayers[1]->on_click = [this] { NumberPlayers_Click(1); };
  board_.NumberofPlayers->on_click = [this] { numberofplayers_Click(); };
  board_.Timer3->on_tick = [this] { Timer3_Timer(); };
  board_.CompGenNo->on_click = [this] { CompGenNo_Click(); };
  // Panels 1 to kNumbers each capture their own number, so one handler serves them all.
  for (int number = 1; number <= kNumbers; ++number) {
    board_.BingoNumbers[number]->on_click = [this, number] { BingoNumbers_Click(number); };
  }
  board_.WildNumber->on_click = [this] { WildNumber_Click(); };
  board_.Timer2->on_tick = [this] { Timer2_Timer(); };
  board_.Timer5->on_tick = [this] { Timer5_Timer(); };

  const std::array<std::pair<BoardForm::MenuItem*, int>, 8> size_items = {{
      {board_.EightPoint, 8},
      {board_.NinePoint, 9},
      {board_.TenPoint, 10},
      {board_.ElevenPoint, 11},
      {board_.TwelvePoint, 12},
      {board_.ThirteenPoint, 13},
      {board_.FourteenPoint, 14},
      {board_.FifteenPoint, 15},
  }};
  for (const auto& [item, points] : size_items) {
    // The structured binding is copied through an init-capture, since a lambda cannot capture a
    // binding directly before C++20.
    item->on_click = [this, points = points] { choose_card_font_size(points); };
  }
}

bool BoardPlay::is_card_in_tables(int card) const {
  // Dealing and display skip or stop at any card that Cards does not hold.
  return program_.Cards.holds(card);
}

}  // namespace callora
