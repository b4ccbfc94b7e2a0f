#include "game/preview/preview.h"

#include <array>
#include <cstdint>
#include <utility>

namespace callora {
namespace {

using preview::BlinkingPreview;
using preview::SteppingPreview;

// Every game key with its preview procedure; several games share one.
constexpr std::array<std::pair<std::string_view, Preview::Procedure>, 28> kPreviewTable = {{
    {"SingleBingo", &Preview::SingleBingoCombination},
    {"SingleHardway", &Preview::SingleHardwayCombination},
    {"LetterH", &Preview::LetterHCombination},
    {"LetterL", &Preview::LetterLCombination},
    {"LetterT", &Preview::LetterTCombination},
    {"Arrow", &Preview::ArrowCombination},
    {"KiteWithTail", &Preview::KiteWithTailCombination},
    {"DoublePostageStamp", &Preview::DoublePostageStampCombination},
    {"DoubleHorizontal", &Preview::DoubleHorizontalCombination},
    {"NinePack", &Preview::NinePackCombination},
    {"SixPack", &Preview::SixPackCombination},
    {"LargeCross", &Preview::LargeCrossCombination},
    {"LayerCake", &Preview::LayerCakeCombination},
    {"Lucky7", &Preview::Lucky7Combination},
    {"LetterX", &Preview::LetterXCombination},
    {"LargePictureFrameBingo", &Preview::LargePictureFrameCombination},
    {"LargeDiamond", &Preview::LargeDiamondCombination},
    {"SmallPictureFrame", &Preview::SmallPictureFrameCombination},
    {"FieldGoal", &Preview::FieldGoalCombination},
    {"BlackoutBingo", &Preview::BlackoutBingoCombination},
    {"OddEvenBlackoutBingo", &Preview::BlackoutBingoCombination},
    {"OldFashionedB&O", &Preview::OldFashionedBOCombination},
    {"DoubleBingo", &Preview::DoubleBingoCombination},
    {"Reno", &Preview::DoubleBingoCombination},
    {"LasVegas", &Preview::LasVegasCombination},
    {"CrazyReno", &Preview::CrazyRenoCombination},
    {"BackwardForward", &Preview::CrazyRenoCombination},
    {"Triple", &Preview::CrazyRenoCombination},
}};

std::int16_t as_counter(int value) {
  return static_cast<std::int16_t>(value);
}

}  // namespace

Preview::Preview(const ProgramState& program, BoardState& board, PreviewSurface& squares)
    : program_(program), board_(board), squares_(squares) {}

Preview::Procedure Preview::PreviewForGame(std::string_view game_key) {
  for (const auto& [key, procedure] : kPreviewTable) {
    if (key == game_key) return procedure;
  }
  return nullptr;
}

void Preview::Timer1_Timer() {
  if (const Procedure procedure = PreviewForGame(program_.GameKey)) (this->*procedure)();
}

void Preview::PaintPreview(SquareMask shape) {
  for (int square = 1; square <= kSquares; ++square) {
    squares_.SetPreviewSquareBackColor(square, PreviewOffColor);
  }
  for (int square = 1; square <= kSquares; ++square) {
    if ((shape & square_bit(square)) != 0) {
      squares_.SetPreviewSquareBackColor(square, PreviewOnColor);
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
  const bool reno = program_.GameKey == "Reno";
  board_.PatternStep = as_counter(preview::DoubleBingoPreviewNext(board_.PatternStep, reno));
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
