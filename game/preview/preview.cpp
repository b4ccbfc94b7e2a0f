#include "game/preview/preview.h"

#include <cstdint>

namespace callora {
namespace {

using preview::BlinkingPreview;
using preview::SteppingPreview;

std::int16_t as_counter(int value) {
  return static_cast<std::int16_t>(value);
}

}  // namespace

Preview::Preview(const ProgramState& program, BoardState& board, PreviewSurface& squares)
    : program_(program), board_(board), squares_(squares) {}

Preview::Procedure Preview::PreviewFor(GamePreview preview) {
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
  if (const Procedure procedure = PreviewFor(program_.game().preview)) (this->*procedure)();
}

void Preview::PaintPreview(SquareMask shape) {
  for (int square = 1; square <= kSquares; ++square) {
    squares_.SetPreviewSquareBackColor(square, kPreviewOffColor);
  }
  for (int square = 1; square <= kSquares; ++square) {
    if ((shape & square_bit(square)) != 0) {
      squares_.SetPreviewSquareBackColor(square, kPreviewOnColor);
    }
  }
}

void Preview::BlinkingTick(const BlinkingPreview& preview) {
  PaintPreview(preview::BlinkingPreviewShape(preview, board_.PatternStep));
  board_.PatternStep = as_counter(preview::BlinkingPreviewNext(preview, board_.PatternStep));
}

void Preview::SteppingTick(SteppingPreview preview) {
  PaintPreview(preview::SteppingPreviewShape(preview, board_.PatternStep));
  board_.PatternStep = as_counter(preview::SteppingPreviewNext(preview, board_.PatternStep));
}

void Preview::OldFashionedBOCombination() {
  BlinkingTick(preview::kOldFashionedBOPreview);
}
void Preview::LargeCrossCombination() {
  BlinkingTick(preview::kLargeCrossPreview);
}
void Preview::BlackoutBingoCombination() {
  BlinkingTick(preview::kBlackoutPreview);
}
void Preview::SmallPictureFrameCombination() {
  BlinkingTick(preview::kSmallPictureFramePreview);
}
void Preview::LargePictureFrameCombination() {
  BlinkingTick(preview::kLargePictureFramePreview);
}
void Preview::LetterXCombination() {
  BlinkingTick(preview::kLetterXPreview);
}
void Preview::FieldGoalCombination() {
  BlinkingTick(preview::kFieldGoalPreview);
}
void Preview::LargeDiamondCombination() {
  BlinkingTick(preview::kLargeDiamondPreview);
}
void Preview::Lucky7Combination() {
  BlinkingTick(preview::kLucky7Preview);
}
void Preview::LayerCakeCombination() {
  BlinkingTick(preview::kLayerCakePreview);
}

void Preview::SingleBingoCombination() {
  SteppingTick(preview::kSingleBingoShapes);
}
void Preview::SingleHardwayCombination() {
  SteppingTick(preview::kSingleHardwayShapes);
}
void Preview::LetterHCombination() {
  SteppingTick(preview::kLetterHShapes);
}
void Preview::LetterLCombination() {
  SteppingTick(preview::kLetterLShapes);
}
void Preview::LetterTCombination() {
  SteppingTick(preview::kLetterTShapes);
}
void Preview::ArrowCombination() {
  SteppingTick(preview::kArrowShapes);
}
void Preview::KiteWithTailCombination() {
  SteppingTick(preview::kKiteWithTailShapes);
}
void Preview::DoublePostageStampCombination() {
  SteppingTick(preview::kDoublePostageStampShapes);
}
void Preview::DoubleHorizontalCombination() {
  SteppingTick(preview::kDoubleHorizontalShapes);
}
void Preview::NinePackCombination() {
  SteppingTick(preview::kNinePackShapes);
}
void Preview::SixPackCombination() {
  SteppingTick(preview::kSixPackShapes);
}

void Preview::DoubleBingoCombination() {
  PaintPreview(preview::DoubleBingoPreviewShape(board_.PatternStep));
  const bool two_lines_only = program_.game().preview == GamePreview::reno;
  board_.PatternStep =
      as_counter(preview::DoubleBingoPreviewNext(board_.PatternStep, two_lines_only));
}

void Preview::LasVegasCombination() {
  PaintPreview(preview::LasVegasPreviewShape(board_.PatternStep, board_.PreviewStamp));
  const preview::LasVegasStep next =
      preview::LasVegasPreviewNext(board_.PatternStep, board_.PreviewStamp);
  board_.PatternStep = as_counter(next.step);
  board_.PreviewStamp = as_counter(next.stamp);
}

void Preview::CrazyRenoCombination() {
  PaintPreview(preview::CrazyRenoPreviewShape(board_.PatternStep));
  board_.PatternStep = as_counter(preview::CrazyRenoPreviewNext(board_.PatternStep));
}

}  // namespace callora
