// Calling a number: its panel's click marks it on every card, runs the game's analysis and
// repaints the board.
#include "game/analysis/analysis_table.h"
#include "game/play/board_play.h"

namespace callora {

using platform::forms::MousePointer;

void BoardPlay::BingoNumbers_Click(int number) {
  if (number < 1 || number > kNumbers) return;
  board_.set_mouse_pointer(MousePointer::hourglass);
  board_.BingoNumbers[number]->set_visible(false);
  state_.CalledNumber = static_cast<std::int16_t>(number);
  state_.UsedNumbers[number] = static_cast<std::int16_t>(number);
  EnterBingoNumber();
}

// Every game marks, counts and analyses a call alike; its marking then says what follows
// (a second repaint, the centres cleared) before the game's own repaint.
void BoardPlay::EnterBingoNumber() {
  const GameRow& game = program_.game();
  const CallMarking& marking = call_marking_for(game.marking);
  mark_called_number(program_.Cards, state_.CalledNumber, marking);
  ++state_.NumbersCalledCount;
  run_analysis();
  if (marking.repaints_after_analysis) PrintToScreen();
  if (marking.clears_centres_after_analysis) clear_centres(program_.Cards);
  switch (game.repaint) {
    case GameRepaint::whole_card:
      PrintToScreen();
      break;
    case GameRepaint::small_picture_frame:
      PrintToScreenSmallPictureFrame();
      break;
  }
}

void BoardPlay::run_analysis() {
  if (const AnalysisProcedure analysis = analysis_rules(program_.game().analysis).procedure) {
    (analyses_.*analysis)();
  }
}

}  // namespace callora
