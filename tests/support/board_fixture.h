#pragma once

#include <memory>
#include <string>

#include "game/board/board_form.h"
#include "game/menu/board_windows.h"
#include "game/sounds/sound_object.h"
#include "game/state/board_state.h"
#include "game/state/program_state.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/random/scripted_random.h"
#include "platform/sound/recording_sound_player.h"

namespace callora::testing {

// A part that records when its board is destroyed.
class DestroyedFlag : public BoardPart {
 public:
  explicit DestroyedFlag(bool& destroyed) : destroyed_(destroyed) {}
  ~DestroyedFlag() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

// A program without a display: a virtual clock, a loop on it, a recording sound player with the
// embedded clips, a scripted generator, the program's and the board's state, and the board
// windows the menu uses.
struct BoardFixture {
  BoardFixture() { register_embedded_clips(sound); }

  BoardForm& open(GameId game) { return open(std::string(game_row(game).key)); }
  // A key as the menu records it; tests of keys that name no game use this one.
  BoardForm& open(const std::string& key) {
    program.GameKey = key;
    boards.show_board();
    return *boards.board();
  }

  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::ScriptedRandom random{{0.5}};
  ProgramState program;
  BoardState state;
  platform::loop::EventLoop loop{clock};  // destroys the windows before the state goes
  BoardWindows boards{{program, state, loop, sound, random}};
};

}  // namespace callora::testing
