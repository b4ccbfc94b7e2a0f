#pragma once

#include <functional>
#include <vector>

#include "game/board/board_form.h"

namespace callora {

// The menu's way to the game board: at most one board exists; a new one is made for every game.
// Each new board is first handed to the equippers, which attach the parts of the game to it,
// then shown (loaded, set up for `GameKey`, maximized over the menu).
class BoardWindows {
 public:
  using Equipper = std::function<void(BoardForm&)>;

  explicit BoardWindows(BoardServices services) : services_(services) {}
  ~BoardWindows();
  BoardWindows(const BoardWindows&) = delete;
  BoardWindows& operator=(const BoardWindows&) = delete;

  void add_equipper(Equipper equipper) { equippers_.push_back(std::move(equipper)); }

  // Unloads the open board; nothing happens when no board is loaded.
  void unload_board();
  // Makes a new board, loads it (its set-up runs for the current `GameKey`) and shows it;
  // returns when the set-up has finished.
  void show_board();

  // The board that is loaded, or null.
  BoardForm* board() const;

 private:
  class Watch;
  void forget_board();

  BoardServices services_;
  std::vector<Equipper> equippers_;
  BoardForm* board_ = nullptr;  // the last board made, until it is destroyed
  Watch* watch_ = nullptr;      // the part of that board that tells when it goes
};

}  // namespace callora
