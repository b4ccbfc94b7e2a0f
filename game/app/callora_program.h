#pragma once

#include <functional>

#include "game/menu/board_windows.h"
#include "game/menu/menu_form.h"
#include "game/state/board_state.h"
#include "game/state/program_state.h"
#include "platform/loop/clock.h"
#include "platform/loop/event_loop.h"
#include "platform/random/random_source.h"
#include "platform/sound/sound_player.h"

namespace callora {

// The game program without its window system: the program-wide state, the board's state, the
// event loop on the given clock, the menu window and the way to the board, with every part of
// the game attached to each new board. The window backend only shows and feeds its forms.
class CalloraProgram {
 public:
  CalloraProgram(platform::loop::Clock& clock, platform::sound::SoundPlayer& sound,
                 platform::random::RandomSource& random);
  CalloraProgram(const CalloraProgram&) = delete;
  CalloraProgram& operator=(const CalloraProgram&) = delete;

  // Shows the menu window, maximized: the program's start.
  void Start();

  platform::loop::EventLoop& loop() { return loop_; }
  MenuForm& menu() { return menu_; }
  BoardWindows& boards() { return boards_; }
  ProgramState& program() { return program_; }
  BoardState& board_state() { return board_state_; }

 private:
  ProgramState program_;
  BoardState board_state_;
  platform::loop::EventLoop loop_;  // destroys the windows before the state goes
  BoardWindows boards_;
  MenuForm& menu_;
};

// Attaches the parts of the game to a new board: the pattern preview on `Timer1`, ...
void equip_board(BoardForm& board);

}  // namespace callora
