/*
 * Paints the complete winning shapes on the display slots. Each slot's card comes from `TopCards`,
 * and its covered squares come from `Cards`. An evaluation turns those squares into the union of
 * complete shapes, which are painted white on black through `SlotSurface`. A card that `Cards`
 * does not hold ends the whole pass at that slot. The bingo and arrow passes run up to
 * `WinnerCount`, capped at ten; each six-pack pass paints a fixed pair of slots, and each
 * nine-pack pass paints a run of five.
 */
#include "game/highlight/highlighter.h"

#include <algorithm>

#include "game/highlight/win_squares.h"

namespace callora {
Highlighter::Highlighter(const ProgramState& program, const BoardState& board, SlotSurface& slots)
    : program_(program), board_(board), slots_(slots) {}

// `TopCards` maps a display slot to the card it shows.
std::optional<SquareMask> Highlighter::covered_on_slot(int slot) const {
  const int card = board_.TopCards[slot];
  if (!program_.Cards.holds(card)) return std::nullopt;
  return program_.Cards.covered_mask(card);
}

// Only the squares in the mask are recoloured; every other square keeps the colours it already
// has.
void Highlighter::PaintHighlightSquares(int slot, SquareMask squares) {
  for (int square = 1; square <= kSquares; ++square) {
    if (has_square(squares, square)) {
      slots_.set_square_colors(slot, square, kHighlightForeColor, kHighlightBackColor);
    }
  }
}

bool Highlighter::highlight_slot(int slot, const Evaluation& evaluate) {
  const std::optional<SquareMask> covered = covered_on_slot(slot);
  if (!covered) return false;
  PaintHighlightSquares(slot, evaluate(*covered));
  return true;
}

// Slots 1 to `WinnerCount`, read once, and never beyond the last display slot.
void Highlighter::highlight_winner_slots(const Evaluation& evaluate) {
  // With `WinnerCount` at 12, slots 1 to 10 are painted; at 0 or below, none are.
  const int last_slot = std::min<int>(board_.WinnerCount, kShownSlots);
  for (int slot = 1; slot <= last_slot; ++slot) {
    if (!highlight_slot(slot, evaluate)) return;
  }
}

void Highlighter::HighLightBingowin() {
  highlight_winner_slots([this](SquareMask covered) {
    return highlight::bingo_win_squares(program_.game(), covered);
  });
}

void Highlighter::HighLightArrowWin() {
  highlight_winner_slots(highlight::arrow_win_squares);
}

// The second slot of the pair is painted only if the first slot's card was held.
void Highlighter::highlight_six_pack_pair(int first_slot) {
  if (!highlight_slot(first_slot, highlight::SixPackHighlightSquares)) return;
  highlight_slot(first_slot + 1, highlight::SixPackHighlightSquares);
}

void Highlighter::HighLightSixPack() {
  highlight_six_pack_pair(1);
}
void Highlighter::HighLightSixPack1() {
  highlight_six_pack_pair(3);
}
void Highlighter::HighLightSixPack2() {
  highlight_six_pack_pair(5);
}
void Highlighter::HighLightSixPack3() {
  highlight_six_pack_pair(7);
}
void Highlighter::HighLightSixPack4() {
  highlight_six_pack_pair(9);
}

void Highlighter::highlight_nine_pack_slots(int first_slot, int last_slot) {
  for (int slot = first_slot; slot <= last_slot; ++slot) {
    if (!highlight_slot(slot, highlight::NinePackHighlightSquares)) return;
    // The pass stops on the `WinnerCount` slot. In `HighLightNinePack1` with `WinnerCount` at 3,
    // no slot from 6 to 10 equals it, so the pass runs to slot 10 unless a card is missing.
    if (slot == board_.WinnerCount) return;
  }
}

void Highlighter::HighLightNinePack() {
  highlight_nine_pack_slots(1, 5);
}
void Highlighter::HighLightNinePack1() {
  highlight_nine_pack_slots(6, 10);
}

}  // namespace callora
