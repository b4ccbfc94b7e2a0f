#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "game/state/squares.h"

namespace callora {

// The building blocks of every winning shape the analyses count: the twelve lines, the four
// corners and the four corner stamps, each as a `SquareMask`.

constexpr SquareMask squares_mask(std::initializer_list<int> squares) {
  SquareMask mask = 0;
  for (const int square : squares) mask |= square_bit(square);
  return mask;
}

constexpr SquareMask column_squares(int column) {  // 0 = B ... 4 = O
  SquareMask mask = 0;
  for (int row = 0; row < 5; ++row) mask |= square_bit(square_at(column, row));
  return mask;
}

constexpr SquareMask row_squares(int row) {  // 0 = top ... 4 = bottom
  SquareMask mask = 0;
  for (int column = 0; column < 5; ++column) mask |= square_bit(square_at(column, row));
  return mask;
}

// The twelve lines, in the order the single-line game counts them.
enum class Line { B, I, N, G, O, R1, R2, R3, R4, R5, D1, D2 };
constexpr std::size_t kLineCount = 12;

constexpr SquareMask kFallingDiagonal = squares_mask({1, 7, 13, 19, 25});
constexpr SquareMask kRisingDiagonal = squares_mask({5, 9, 13, 17, 21});

constexpr SquareMask line_squares(Line line) {
  const int index = static_cast<int>(line);
  if (index < 5) return column_squares(index);
  if (index < 10) return row_squares(index - 5);
  return line == Line::D1 ? kFallingDiagonal : kRisingDiagonal;
}

template <std::size_t N>
constexpr SquareMask lines_squares(const Line (&lines)[N]) {
  SquareMask mask = 0;
  for (const Line line : lines) mask |= line_squares(line);
  return mask;
}

constexpr SquareMask kFourCorners = squares_mask({1, 5, 21, 25});
constexpr SquareMask kTopLeftStamp = squares_mask({1, 2, 6, 7});
constexpr SquareMask kBottomLeftStamp = squares_mask({4, 5, 9, 10});
constexpr SquareMask kTopRightStamp = squares_mask({16, 17, 21, 22});
constexpr SquareMask kBottomRightStamp = squares_mask({19, 20, 24, 25});

// Builds a table of masks from a list of shapes, each given as the lines it is made of.
template <std::size_t N, std::size_t Parts>
constexpr std::array<SquareMask, N> masks_of_lines(
    const std::array<std::array<Line, Parts>, N>& shapes) {
  std::array<SquareMask, N> masks{};
  for (std::size_t k = 0; k < N; ++k) {
    for (const Line line : shapes[k]) masks[k] |= line_squares(line);
  }
  return masks;
}

}  // namespace callora
