#pragma once

#include <array>
#include <vector>

#include "game/preview/preview.h"
#include "game/state/board_surfaces.h"
#include "game/state/squares.h"

namespace callora::testing {

// Keeps the back colour of each preview square as the preview leaves it, and every write.
class RecordingPreviewSurface : public PreviewSurface {
 public:
  struct Write {
    int square;
    Color back;
  };

  RecordingPreviewSurface() { colors_.fill(kPreviewIdleColor); }

  void set_preview_square_back_color(int square, Color back) override {
    colors_[static_cast<std::size_t>(square)] = back;
    writes_.push_back({square, back});
  }

  Color color(int square) const { return colors_[static_cast<std::size_t>(square)]; }

  // The squares that show `kPreviewOnColor`.
  SquareMask lit() const { return squares_in(kPreviewOnColor); }
  SquareMask squares_in(Color color) const {
    SquareMask squares = 0;
    for (int square = 1; square <= kSquares; ++square) {
      if (colors_[static_cast<std::size_t>(square)] == color) squares |= square_bit(square);
    }
    return squares;
  }

  const std::vector<Write>& writes() const { return writes_; }
  void clear_writes() { writes_.clear(); }

 private:
  std::array<Color, 26> colors_{};  // squares 1..25
  std::vector<Write> writes_;
};

}  // namespace callora::testing
