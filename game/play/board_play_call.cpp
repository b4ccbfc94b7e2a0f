// Calling a number: its panel's click marks it on every card, runs the game's analysis and
// repaints the board.
#include "game/analysis/analysis_table.h"
#include "game/play/board_play.h"

namespace callora {

using platform::forms::MousePointer;

void BoardPlay::BingoNumbers_Click(int number) {
  if (number < 1 || number > 75) return;
  board_.set_mouse_pointer(MousePointer::hourglass);
  board_.BingoNumbers[number]->set_visible(false);
  state_.CalledNumber = static_cast<std::int16_t>(number);
  state_.UsedNumbers[number] = static_cast<std::int16_t>(number);
  EnterBingoNumber();
}

void BoardPlay::EnterBingoNumber() {
  const GameRow& game = program_.game();
  const CallMarking& marking = call_marking_for(game.marking);
  if (!marking.variant.empty()) {
    RunMarkingVariant(marking);
    if (marking.clear_centre_after_analysis) ClearCentres(program_.Cards);
  } else {
    MarkCalledNumber(program_.Cards, state_.CalledNumber, marking);
    ++state_.NumbersCalledCount;
    RunAnalysis();
  }
  switch (game.repaint) {
    case GameRepaint::whole_card:
      PrintToScreen();
      break;
    case GameRepaint::small_picture_frame:
      PrintToScreenSmallPictureFrame();
      break;
  }
}

void BoardPlay::RunMarkingVariant(const CallMarking& marking) {
  MarkCalledNumber(program_.Cards, state_.CalledNumber, marking);
  ++state_.NumbersCalledCount;
  RunAnalysis();
  if (marking.repaints_after_analysis) PrintToScreen();
}

void BoardPlay::RunAnalysis() {
  if (const AnalysisProcedure analysis = analysis_rules(program_.game().analysis).procedure) {
    (analyses_.*analysis)();
  }
}

}  // namespace callora
