#pragma once

#include <initializer_list>

#include "game/state/squares.h"

namespace callora::testing {

// A set of squares written out as the tests' tables list them.
constexpr SquareMask squares(std::initializer_list<int> list) {
  SquareMask mask = 0;
  for (const int square : list) mask |= square_bit(square);
  return mask;
}

constexpr SquareMask squares_from_to(int first, int last) {
  SquareMask mask = 0;
  for (int square = first; square <= last; ++square) mask |= square_bit(square);
  return mask;
}

}  // namespace callora::testing
