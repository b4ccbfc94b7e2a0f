#include <memory>

#include "game/app/callora_program.h"
#include "game/play/board_play.h"
#include "game/preview/preview.h"

namespace callora {

namespace {

// The 5 x 5 preview of the game's winning shapes, stepped by the board's `Timer1`.
class PreviewPart : public BoardPart {
 public:
  explicit PreviewPart(BoardForm& board) : preview_(board.program(), board.state(), board) {
    board.Timer1->on_tick = [this] { preview_.Timer1_Timer(); };
  }

 private:
  Preview preview_;
};

}  // namespace

void equip_board(BoardForm& board) {
  board.attach(std::make_unique<PreviewPart>(board));
  board.attach(std::make_unique<BoardPlay>(board));
}

}  // namespace callora
