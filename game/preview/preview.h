#pragma once

#include "game/preview/preview_steps.h"
#include "game/state/board_state.h"
#include "game/state/board_surfaces.h"
#include "game/state/program_state.h"

namespace callora {

// The preview squares' colours: a square of the shape shown, every other square, and the
// colour the squares have when a board opens, before the first tick.
constexpr Color kPreviewOnColor = 0x00FF0000;
constexpr Color kPreviewOffColor = 0x00FFC0C0;
constexpr Color kPreviewIdleColor = 0x00FFFFC0;

// The 5 x 5 preview of the chosen game's winning shapes. The board's preview timer `Timer1`
// (1,014 ms) calls `Timer1_Timer`, which runs the game's preview procedure: it paints one step
// on `BingoCombinations`(1..25) and moves `PatternStep` (and `PreviewStamp`) on. The preview
// reads no card data; it keeps painting when the board has hidden it.
class Preview {
 public:
  Preview(const ProgramState& program, BoardState& board, PreviewSurface& squares);

  void Timer1_Timer();

  using Procedure = void (Preview::*)();
  // The preview procedure the game table names; none for none.
  static Procedure preview_for(GamePreview preview);

  // Blinking previews.
  void OldFashionedBOCombination();
  void LargeCrossCombination();
  void BlackoutBingoCombination();
  void SmallPictureFrameCombination();
  void LargePictureFrameCombination();
  void LetterXCombination();
  void FieldGoalCombination();
  void LargeDiamondCombination();
  void Lucky7Combination();
  void LayerCakeCombination();

  // Stepping previews.
  void SingleBingoCombination();
  void SingleHardwayCombination();
  void LetterHCombination();
  void LetterLCombination();
  void LetterTCombination();
  void ArrowCombination();
  void KiteWithTailCombination();
  void DoublePostageStampCombination();
  void DoubleHorizontalCombination();
  void NinePackCombination();
  void SixPackCombination();

  // Double-line, Las Vegas and three-line previews.
  void DoubleBingoCombination();
  void LasVegasCombination();
  void CrazyRenoCombination();

 private:
  // Every square `kPreviewOffColor`, then the shape's squares `kPreviewOnColor`.
  void PaintPreview(SquareMask shape);
  void blinking_tick(const preview::BlinkingPreview& preview);
  void stepping_tick(preview::SteppingPreview preview);

  const ProgramState& program_;
  BoardState& board_;
  PreviewSurface& squares_;
};

}  // namespace callora
