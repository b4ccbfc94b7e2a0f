#pragma once

#include <string>

#include "game/preview/preview.h"
#include "tests/game/preview/recording_preview_surface.h"

namespace callora::testing {

// A newly opened board for one game, as its set-up leaves the preview's counters, driven one
// preview tick at a time.
class PreviewBoard {
 public:
  explicit PreviewBoard(GameId game) : PreviewBoard(std::string(game_row(game).key)) {}
  explicit PreviewBoard(const std::string& game_key) {
    program_.GameKey = game_key;
    program_.resolve_game();
    board_.PatternStep = static_cast<std::int16_t>(game_row(game_key).first_pattern_step);
    board_.PreviewStamp = 1;
  }

  // Runs ticks until the board has had `tick` of them (counting from 1) and returns the squares
  // lit after that tick.
  SquareMask LitAfterTick(int tick) {
    while (ticks_ < tick) Tick();
    return surface_.lit();
  }

  void Tick() {
    preview_.Timer1_Timer();
    ++ticks_;
  }

  int ticks() const { return ticks_; }
  BoardState& board() { return board_; }
  RecordingPreviewSurface& surface() { return surface_; }

 private:
  ProgramState program_;
  BoardState board_;
  RecordingPreviewSurface surface_;
  Preview preview_{program_, board_, surface_};
  int ticks_ = 0;
};

}  // namespace callora::testing
