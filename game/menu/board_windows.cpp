#include "game/menu/board_windows.h"

#include <memory>

#include "platform/loop/event_loop.h"

namespace callora {

// A part of every board made here: it goes with the board and then forgets the board.
class BoardWindows::Watch : public BoardPart {
 public:
  explicit Watch(BoardWindows& owner) : owner_(&owner) {}
  ~Watch() override {
    if (owner_ != nullptr) owner_->forget_board();
  }
  void release() { owner_ = nullptr; }

 private:
  BoardWindows* owner_;
};

BoardWindows::~BoardWindows() {
  if (watch_ != nullptr) watch_->release();
}

void BoardWindows::forget_board() {
  board_ = nullptr;
  watch_ = nullptr;
}

void BoardWindows::unload_board() {
  if (BoardForm* open = board()) open->unload();
}

void BoardWindows::show_board() {
  if (watch_ != nullptr) watch_->release();  // an unloaded board on its way out
  BoardForm& made = services_.loop.open<BoardForm>(services_);
  auto watch = std::make_unique<Watch>(*this);
  watch_ = watch.get();
  board_ = &made;
  made.attach(std::move(watch));
  for (const Equipper& equip : equippers_) equip(made);
  made.show();
}

BoardForm* BoardWindows::board() const {
  return board_ != nullptr && board_->loaded() ? board_ : nullptr;
}

}  // namespace callora
