#include "game/highlight/highlighter.h"

#include <algorithm>

#include "game/highlight/win_squares.h"

namespace callora {
namespace {

constexpr int kDisplaySlots = 10;

}  // namespace

Highlighter::Highlighter(const ProgramState& program, const BoardState& board, SlotSurface& slots)
    : program_(program), board_(board), slots_(slots) {}

std::optional<SquareMask> Highlighter::CoveredOnSlot(int slot) const {
  const int card = board_.TopCards[slot];
  if (!program_.Cards.holds(card)) return std::nullopt;
  return program_.Cards.covered_mask(card);
}

void Highlighter::PaintHighlightSquares(int slot, SquareMask squares) {
  for (int square = 1; square <= kSquares; ++square) {
    if ((squares & square_bit(square)) != 0) {
      slots_.SetSquareColors(slot, square, kHighlightForeColor, kHighlightBackColor);
    }
  }
}

bool Highlighter::HighlightSlot(int slot, const Evaluation& evaluate) {
  const std::optional<SquareMask> covered = CoveredOnSlot(slot);
  if (!covered) return false;
  PaintHighlightSquares(slot, evaluate(*covered));
  return true;
}

// Slots 1 to `WinnerCount`, read once, and never beyond the last display slot.
void Highlighter::HighlightWinnerSlots(const Evaluation& evaluate) {
  const int last_slot = std::min<int>(board_.WinnerCount, kDisplaySlots);
  for (int slot = 1; slot <= last_slot; ++slot) {
    if (!HighlightSlot(slot, evaluate)) return;
  }
}

void Highlighter::HighLightBingowin() {
  HighlightWinnerSlots(
      [this](SquareMask covered) { return highlight::BingoWinSquares(program_.game(), covered); });
}

void Highlighter::HighLightArrowWin() {
  HighlightWinnerSlots(highlight::ArrowWinSquares);
}

void Highlighter::HighlightSixPackPair(int first_slot) {
  if (!HighlightSlot(first_slot, highlight::SixPackHighlightSquares)) return;
  HighlightSlot(first_slot + 1, highlight::SixPackHighlightSquares);
}

void Highlighter::HighLightSixPack() {
  HighlightSixPackPair(1);
}
void Highlighter::HighLightSixPack1() {
  HighlightSixPackPair(3);
}
void Highlighter::HighLightSixPack2() {
  HighlightSixPackPair(5);
}
void Highlighter::HighLightSixPack3() {
  HighlightSixPackPair(7);
}
void Highlighter::HighLightSixPack4() {
  HighlightSixPackPair(9);
}

void Highlighter::HighlightNinePackSlots(int first_slot, int last_slot) {
  for (int slot = first_slot; slot <= last_slot; ++slot) {
    if (!HighlightSlot(slot, highlight::NinePackHighlightSquares)) return;
    if (slot == board_.WinnerCount) return;
  }
}

void Highlighter::HighLightNinePack() {
  HighlightNinePackSlots(1, 5);
}
void Highlighter::HighLightNinePack1() {
  HighlightNinePackSlots(6, 10);
}

}  // namespace callora
