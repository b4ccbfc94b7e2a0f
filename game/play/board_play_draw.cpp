// The computer draw: the next number to call, shown with its column letter.
#include "game/play/board_play.h"
#include "game/play/computer_draw.h"
#include "game/play/cue_colors.h"
#include "platform/random/random_source.h"

namespace callora {

using platform::forms::MousePointer;

// A draw stops Timer2's blink cues and Timer3, and puts the status line and draw button back to
// their plain colours. The draw button stays disabled until something enables it again, such as
// hand_back_board after a repaint or Timer5.
void BoardPlay::CompGenNo_Click() {
  const int number = draw_computer_number(board_.random(), state_.UsedNumbers);
  // A return value of 0 means no number is free, and the button, pointer and cues are left as they
  // are.
  if (number == 0) return;  // every number is called or out of play: there is nothing to draw
  board_.CompGenNo->set_enabled(false);
  board_.set_mouse_pointer(MousePointer::hourglass);
  state_.ComputerNumber = static_cast<std::int16_t>(number);
  show_drawn_number();
  board_.Timer2->set_enabled(false);
  board_.Timer3->set_enabled(false);
  board_.Text2->set_back_color(kWhite);
  board_.CompGenNo->set_back_color(kPanelIdleColor);
  TurnOnBingoNumbers();
  board_.Boing.Play();
  board_.set_mouse_pointer(MousePointer::arrow);
}

void BoardPlay::show_drawn_number() {
  // The drawn number's column picks both the letter and the text colour, so a B number shows as "B
  // 7" in the B colour.
  const ColumnLetter& column =
      kDrawnNumberColumns[static_cast<std::size_t>(column_of_number(state_.ComputerNumber))];
  board_.ShowGeneratedNumber->set_fore_color(column.color);
  board_.ShowGeneratedNumber->set_caption(std::string(column.letter) + " " +
                                          std::to_string(state_.ComputerNumber));
  // The letter is kept for the repaint's "Last # Called" text and for the win announcement.
  state_.CalledLetter = std::string(column.letter);
}

void BoardPlay::TurnOnBingoNumbers() {
  // Keeps the one-based panel index inside 1 to 75, so a number 0 from an empty draw lights no
  // panel.
  if (state_.ComputerNumber < 1 || state_.ComputerNumber > kNumbers) return;
  BoardForm::Panel3D* panel = board_.BingoNumbers[state_.ComputerNumber];
  panel->set_enabled(true);
  panel->set_back_color(kDrawnNumberBackColor);
  panel->set_fore_color(kWhite);
}

}  // namespace callora
