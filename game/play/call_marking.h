#pragma once

#include "game/state/card_tables.h"
#include "game/state/game_table.h"
#include "game/state/squares.h"

namespace callora {

// How a call marks the cards of one game, and what follows its analysis. The general marking
// compares every square of the called number's column; the ten pattern games compare only their
// pattern's squares of that column, so no other square is ever covered by a call.
struct CallMarking {
  SquareMask compared = kAllSquares;     // the squares a called number may cover
  bool covers_centre = false;            // the call covers square 13 of every card
  bool repaints_after_analysis = false;  // `PrintToScreen` once more, before the game's repaint
  bool clears_centres_after_analysis = false;  // square 13 of every card is cleared afterwards
};

// The marking the game table names.
const CallMarking& call_marking_for(GameMarking marking);

// Covers, on the cards in play, every square that `marking` compares in `number`'s column and
// that holds `number`; then covers the centres when the marking says so.
void mark_called_number(CardTables& cards, int number, const CallMarking& marking);

// Uncovers or covers square 13 on the cards in play.
void clear_centres(CardTables& cards);
void cover_centres(CardTables& cards);

}  // namespace callora
