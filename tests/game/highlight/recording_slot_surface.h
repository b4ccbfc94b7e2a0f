#pragma once

#include <array>
#include <vector>

#include "game/state/board_surfaces.h"
#include "game/state/squares.h"

namespace callora::testing {

// Records every colour that the highlighting writes to the display slots' squares.
class RecordingSlotSurface : public SlotSurface {
 public:
  struct Write {
    int slot;
    int square;
    Color fore;
    Color back;
  };

  void set_square_colors(int slot, int square, Color fore, Color back) override {
    writes_.push_back({slot, square, fore, back});
  }

  const std::vector<Write>& writes() const { return writes_; }

  // The squares of `slot` written at least once.
  SquareMask squares_written(int slot) const {
    SquareMask squares = 0;
    for (const Write& write : writes_) {
      if (write.slot == slot) squares |= square_bit(write.square);
    }
    return squares;
  }

  // The slots written at least once, as a mask with bit k-1 for slot k.
  unsigned slots_written() const {
    unsigned slots = 0;
    for (const Write& write : writes_) slots |= 1u << (write.slot - 1);
    return slots;
  }

  void clear() { writes_.clear(); }

 private:
  std::vector<Write> writes_;
};

}  // namespace callora::testing
