#pragma once

#include <gtest/gtest.h>

#include "game/app/callora_program.h"
#include "game/board/board_form.h"

namespace callora::testing {

// What holds on an open board after any step of any play, however wild: the players and cards
// chosen agree, at most one number panel takes a click, a number whose panel went is called (or
// out of play) until a win clears the table, and no more numbers are called than the game has.
// Does nothing while no board is open. Use under ASSERT_NO_FATAL_FAILURE.
inline void CheckBoardInvariants(CalloraProgram& program) {
  BoardForm* form = program.boards().board();
  if (form == nullptr) return;
  const BoardState& state = program.board_state();
  const bool players_chosen = form->NumberPlayers[1]->caption() != "# Players";
  if (players_chosen) {
    ASSERT_GE(state.PlayersInPlay, 1);
    ASSERT_LE(state.PlayersInPlay, 100);
    const CardTables& cards = program.program().Cards;
    ASSERT_EQ(cards.in_play() % state.PlayersInPlay, 0);
    ASSERT_LE(cards.in_play(), cards.card_capacity());
  }
  int enabled_panels = 0;
  for (int number = 1; number <= 75; ++number) {
    const auto* panel = form->BingoNumbers[number];
    if (panel->visible() && panel->enabled()) ++enabled_panels;
    // A number whose panel went is called or out of play, until a win clears the table.
    if (!panel->visible() && state.WinnerCount == 0 && form->Frame2->visible()) {
      ASSERT_EQ(state.UsedNumbers[number], number) << number;
    }
  }
  ASSERT_LE(enabled_panels, 1);
  ASSERT_LE(state.NumbersCalledCount, 75 + 38);
}

}  // namespace callora::testing
