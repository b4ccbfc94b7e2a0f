#pragma once

#include <array>
#include <string_view>

#include "game/state/card_tables.h"
#include "game/state/game_table.h"
#include "game/state/squares.h"

namespace callora {

// How a called number is marked on the cards of one game. The general marking compares the
// five squares of the number's column; the ten pattern games compare only their pattern's
// squares of that column, so no other square is ever covered by a call.
struct CallMarking {
  std::string_view variant;  // the marking procedure's name, "" for the general marking
  std::array<SquareMask, 5> squares_by_column;  // squares compared, for B, I, N, G, O numbers
  bool cover_centre = false;                    // the call covers square 13 of every card
  bool clear_centre_after_analysis = false;     // square 13 of every card is cleared afterwards
  bool repaints_after_analysis = false;         // the variant repaints once itself
};

// The marking the game table names.
const CallMarking& call_marking_for(GameMarking marking);
// The marking of the game `game_key`; any key without a variant gets the general marking.
const CallMarking& call_marking_for(std::string_view game_key);

// Covers, on the cards in play, every square that `marking` compares for `number`'s column and
// that holds `number`; then covers the centres when the marking says so.
void MarkCalledNumber(CardTables& cards, int number, const CallMarking& marking);

// Uncovers or covers square 13 on the cards in play.
void ClearCentres(CardTables& cards);
void CoverCentres(CardTables& cards);

}  // namespace callora
