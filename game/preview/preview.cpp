/*
 * Animates the small preview grid that shows the current game's winning pattern, one shape per
 * timer tick. Timer1_Timer looks up a member procedure from the game's preview kind and calls it.
 * Each procedure paints the shape for board_.PatternStep and writes the next step back, so the
 * animation's position lives in the board state between ticks. Most games go through the shared
 * blinking or stepping helpers. Double Bingo, Las Vegas and Crazy Reno work out their own shapes,
 * and Las Vegas also keeps a second counter, PreviewStamp. PaintPreview always repaints the whole
 * grid.
 */
#include "game/preview/preview.h"

#include <cstdint>

namespace callora {
namespace {

using preview::BlinkingPreview;
using preview::SteppingPreview;

// The step counters are 16-bit, so each next step is narrowed to std::int16_t before it is stored.
std::int16_t as_counter(int value) {
  return static_cast<std::int16_t>(value);
}

}  // namespace

// Only references are kept, so the program state, board state and preview surface must outlive
// this object.
Preview::Preview(const ProgramState& program, BoardState& board, PreviewSurface& squares)
    : program_(program), board_(board), squares_(squares) {}

// The none kind gives nullptr, so a tick paints nothing. Double Bingo and Reno share one
// procedure, which passes the preview kind on so the next step can differ between them.
Preview::Procedure Preview::preview_for(GamePreview preview) {
  switch (preview) {
    case GamePreview::none:
      return nullptr;
    case GamePreview::old_fashioned_bo:
      return &Preview::OldFashionedBOCombination;
    case GamePreview::large_cross:
      return &Preview::LargeCrossCombination;
    case GamePreview::blackout_bingo:
      return &Preview::BlackoutBingoCombination;
    case GamePreview::small_picture_frame:
      return &Preview::SmallPictureFrameCombination;
    case GamePreview::large_picture_frame:
      return &Preview::LargePictureFrameCombination;
    case GamePreview::letter_x:
      return &Preview::LetterXCombination;
    case GamePreview::field_goal:
      return &Preview::FieldGoalCombination;
    case GamePreview::large_diamond:
      return &Preview::LargeDiamondCombination;
    case GamePreview::lucky7:
      return &Preview::Lucky7Combination;
    case GamePreview::layer_cake:
      return &Preview::LayerCakeCombination;
    case GamePreview::single_bingo:
      return &Preview::SingleBingoCombination;
    case GamePreview::single_hardway:
      return &Preview::SingleHardwayCombination;
    case GamePreview::letter_h:
      return &Preview::LetterHCombination;
    case GamePreview::letter_l:
      return &Preview::LetterLCombination;
    case GamePreview::letter_t:
      return &Preview::LetterTCombination;
    case GamePreview::arrow:
      return &Preview::ArrowCombination;
    case GamePreview::kite_with_tail:
      return &Preview::KiteWithTailCombination;
    case GamePreview::double_postage_stamp:
      return &Preview::DoublePostageStampCombination;
    case GamePreview::double_horizontal:
      return &Preview::DoubleHorizontalCombination;
    case GamePreview::nine_pack:
      return &Preview::NinePackCombination;
    case GamePreview::six_pack:
      return &Preview::SixPackCombination;
    case GamePreview::double_bingo:
    case GamePreview::reno:
      return &Preview::DoubleBingoCombination;
    case GamePreview::las_vegas:
      return &Preview::LasVegasCombination;
    case GamePreview::crazy_reno:
      return &Preview::CrazyRenoCombination;
  }
  return nullptr;
}

void Preview::Timer1_Timer() {
  // A null procedure skips the tick; otherwise it is called through a pointer to member on this
  // object.
  if (const Procedure procedure = preview_for(program_.game().preview)) (this->*procedure)();
}

// Every square is first set to the off colour and only then are the shape's squares set on, so no
// square of the previous tick's shape stays lit.
void Preview::PaintPreview(SquareMask shape) {
  for (int square = 1; square <= kSquares; ++square) {
    squares_.set_preview_square_back_color(square, kPreviewOffColor);
  }
  for (int square = 1; square <= kSquares; ++square) {
    if (has_square(shape, square)) {
      squares_.set_preview_square_back_color(square, kPreviewOnColor);
    }
  }
}

void Preview::blinking_tick(const BlinkingPreview& preview) {
  // The shape for the current step is painted before the step advances, so a fresh counter shows
  // the preview's first shape on the first tick.
  PaintPreview(preview::BlinkingPreviewShape(preview, board_.PatternStep));
  board_.PatternStep = as_counter(preview::BlinkingPreviewNext(preview, board_.PatternStep));
}

void Preview::stepping_tick(SteppingPreview preview) {
  PaintPreview(preview::SteppingPreviewShape(preview, board_.PatternStep));
  // Same order as the blinking tick: paint the shape for this step, then store the next step taken
  // from the preview table.
  board_.PatternStep = as_counter(preview::SteppingPreviewNext(preview, board_.PatternStep));
}

void Preview::OldFashionedBOCombination() {
  blinking_tick(preview::kOldFashionedBOPreview);
}
void Preview::LargeCrossCombination() {
  blinking_tick(preview::kLargeCrossPreview);
}
void Preview::BlackoutBingoCombination() {
  blinking_tick(preview::kBlackoutPreview);
}
void Preview::SmallPictureFrameCombination() {
  blinking_tick(preview::kSmallPictureFramePreview);
}
void Preview::LargePictureFrameCombination() {
  blinking_tick(preview::kLargePictureFramePreview);
}
void Preview::LetterXCombination() {
  blinking_tick(preview::kLetterXPreview);
}
void Preview::FieldGoalCombination() {
  blinking_tick(preview::kFieldGoalPreview);
}
void Preview::LargeDiamondCombination() {
  blinking_tick(preview::kLargeDiamondPreview);
}
void Preview::Lucky7Combination() {
  blinking_tick(preview::kLucky7Preview);
}
void Preview::LayerCakeCombination() {
  blinking_tick(preview::kLayerCakePreview);
}

void Preview::SingleBingoCombination() {
  stepping_tick(preview::kSingleBingoShapes);
}
void Preview::SingleHardwayCombination() {
  stepping_tick(preview::kSingleHardwayShapes);
}
void Preview::LetterHCombination() {
  stepping_tick(preview::kLetterHShapes);
}
void Preview::LetterLCombination() {
  stepping_tick(preview::kLetterLShapes);
}
void Preview::LetterTCombination() {
  stepping_tick(preview::kLetterTShapes);
}
void Preview::ArrowCombination() {
  stepping_tick(preview::kArrowShapes);
}
void Preview::KiteWithTailCombination() {
  stepping_tick(preview::kKiteWithTailShapes);
}
void Preview::DoublePostageStampCombination() {
  stepping_tick(preview::kDoublePostageStampShapes);
}
void Preview::DoubleHorizontalCombination() {
  stepping_tick(preview::kDoubleHorizontalShapes);
}
void Preview::NinePackCombination() {
  stepping_tick(preview::kNinePackShapes);
}
void Preview::SixPackCombination() {
  stepping_tick(preview::kSixPackShapes);
}

void Preview::DoubleBingoCombination() {
  // The shape depends only on the step, but the next step also depends on the game's preview kind,
  // Double Bingo or Reno.
  PaintPreview(preview::DoubleBingoPreviewShape(board_.PatternStep));
  board_.PatternStep =
      as_counter(preview::DoubleBingoPreviewNext(board_.PatternStep, program_.game().preview));
}

void Preview::LasVegasCombination() {
  // The shape is chosen by both counters, the step and the stamp.
  PaintPreview(preview::LasVegasPreviewShape(board_.PatternStep, board_.PreviewStamp));
  // One call works out both counters together, and they are stored as a pair so the next tick sees
  // a matching step and stamp.
  const preview::LasVegasStep next =
      preview::LasVegasPreviewNext(board_.PatternStep, board_.PreviewStamp);
  board_.PatternStep = as_counter(next.step);
  board_.PreviewStamp = as_counter(next.stamp);
}

void Preview::CrazyRenoCombination() {
  // Crazy Reno needs only the step counter, with its own shape and next-step rules.
  PaintPreview(preview::CrazyRenoPreviewShape(board_.PatternStep));
  board_.PatternStep = as_counter(preview::CrazyRenoPreviewNext(board_.PatternStep));
}

}  // namespace callora
