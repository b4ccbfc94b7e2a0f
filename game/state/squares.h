#pragma once

#include <cassert>
#include <cstdint>

namespace callora {

// A card has 25 squares numbered 1 to 25 column by column: 1-5 are column B from top to
// bottom, 6-10 column I, 11-15 column N, 16-20 column G, 21-25 column O; 13 is the free centre.
// A set of squares is a 25-bit mask with bit s-1 standing for square s.
using SquareMask = std::uint32_t;

constexpr int kSquares = 25;
constexpr int kCentreSquare = 13;
constexpr SquareMask kAllSquares = (1u << kSquares) - 1;

// The numbers called are 1 to 75; the board shows ten cards, in slots 1 to 10.
constexpr int kNumbers = 75;
constexpr int kShownSlots = 10;

// `square` is 1 to 25; a debug build stops on any other.
constexpr SquareMask square_bit(int square) {
  assert(square >= 1 && square <= kSquares);
  return 1u << (square - 1);
}

// Whether `square` is one of `mask`'s squares.
constexpr bool has_square(SquareMask mask, int square) {
  return (mask & square_bit(square)) != 0;
}

// Columns count from 0 = B to 4 = O, rows from 0 = top to 4 = bottom.
constexpr int column_of(int square) {
  return (square - 1) / 5;
}
constexpr int row_of(int square) {
  return (square - 1) % 5;
}
constexpr int square_at(int column, int row) {
  return column * 5 + row + 1;
}

// Column c (0 = B) holds the numbers 15c+1 to 15c+15.
constexpr int column_of_number(int number) {
  return (number - 1) / 15;
}

}  // namespace callora
