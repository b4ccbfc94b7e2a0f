#pragma once

#include <functional>
#include <optional>

#include "game/state/board_state.h"
#include "game/state/board_surfaces.h"
#include "game/state/program_state.h"
#include "game/state/squares.h"

namespace callora {

// The colours of every square of a completed winning shape: white on black.
constexpr Color kHighlightForeColor = 0x00FFFFFF;
constexpr Color kHighlightBackColor = 0x00000000;

// Paints the completed winning shapes on the winners' display slots. `PrintToScreen` calls one
// of these at a win, chosen by the game's row, after it has painted the ten slots. Each reads
// `CardCovered` as it stands at that moment and changes nothing but square colours.
class Highlighter {
 public:
  Highlighter(const ProgramState& program, const BoardState& board, SlotSurface& slots);

  // Lines, four corners ("DoubleBingo") and corner stamps on slots 1 to `WinnerCount`.
  void HighLightBingowin();
  // The complete arrows on slots 1 to `WinnerCount`.
  void HighLightArrowWin();

  // The complete six-pack blocks on two slots each, whatever `WinnerCount` is: slots 1-2, 3-4,
  // 5-6, 7-8 and 9-10.
  void HighLightSixPack();
  void HighLightSixPack1();
  void HighLightSixPack2();
  void HighLightSixPack3();
  void HighLightSixPack4();

  // The complete nine-pack blocks on slots 1 to 5 and 6 to 10, stopping after slot
  // `WinnerCount`.
  void HighLightNinePack();
  void HighLightNinePack1();

 private:
  // From a card's covered squares to the squares to paint on its slot.
  using Evaluation = std::function<SquareMask(SquareMask covered)>;

  // The covered squares of the card that `slot` shows; none when that card lies outside
  // `CardCovered`, which ends the operation as a failed step would.
  std::optional<SquareMask> covered_on_slot(int slot) const;
  void PaintHighlightSquares(int slot, SquareMask squares);
  bool highlight_slot(int slot, const Evaluation& evaluate);
  void highlight_winner_slots(const Evaluation& evaluate);
  void highlight_six_pack_pair(int first_slot);
  void highlight_nine_pack_slots(int first_slot, int last_slot);

  const ProgramState& program_;
  const BoardState& board_;
  SlotSurface& slots_;
};

}  // namespace callora
