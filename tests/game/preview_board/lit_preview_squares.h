#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "game/board/board_form.h"
#include "game/preview/preview.h"

namespace callora::testing {

// The board's preview squares that show `kPreviewOnColor`; every square must show it or
// `kPreviewOffColor`.
inline SquareMask LitPreviewSquares(const BoardForm& board) {
  SquareMask lit = 0;
  for (int square = 1; square <= kSquares; ++square) {
    const Color back = board.BingoCombinations[square]->back_color();
    EXPECT_TRUE(back == kPreviewOnColor || back == kPreviewOffColor) << "square " << square;
    if (back == kPreviewOnColor) lit |= square_bit(square);
  }
  return lit;
}

}  // namespace callora::testing
