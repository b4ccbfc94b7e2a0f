#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "game/state/squares.h"

namespace callora {

// The parts every winning shape on a card is made of: blocks, lines, corners, stamps and
// arrows, each a `SquareMask`. Columns and rows count from 0 as in squares.h (column 0 is B, row
// 0 the top row); a whole line is named by its `Line`. The games' named shapes are built from
// these parts once, in game/state/game_shapes.h.

// ---- Squares

constexpr SquareMask squares_mask(std::initializer_list<int> squares) {
  SquareMask mask = 0;
  for (const int square : squares) mask |= square_bit(square);
  return mask;
}

constexpr SquareMask kCentreBit = square_bit(kCentreSquare);

// ---- Blocks

// A block of `columns` x `rows` squares whose top-left square is in column `column`, row `row`.
constexpr SquareMask block_squares(int column, int row, int columns, int rows) {
  SquareMask mask = 0;
  for (int c = column; c < column + columns; ++c) {
    for (int r = row; r < row + rows; ++r) mask |= square_bit(square_at(c, r));
  }
  return mask;
}

constexpr SquareMask column_squares(int column) {
  return block_squares(column, 0, 1, 5);
}
constexpr SquareMask row_squares(int row) {
  return block_squares(0, row, 5, 1);
}

// The 3 x 3 block around the centre.
constexpr SquareMask kInnerBlock = block_squares(1, 1, 3, 3);

// The nine 3 x 3 blocks of a card, top rows first and within them columns changing fastest.
constexpr std::array<SquareMask, 9> kThreeByThreeBlocks = [] {
  std::array<SquareMask, 9> blocks{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      blocks[row * 3 + column] = block_squares(column, row, 3, 3);
  }
  return blocks;
}();

// ---- Lines

// The twelve lines in line order: the columns, the rows, then the falling diagonal D1 (top
// left to bottom right) and the rising diagonal D2 (bottom left to top right).
enum class Line { B, I, N, G, O, R1, R2, R3, R4, R5, D1, D2 };
constexpr std::size_t kLineCount = 12;

enum class Diagonal { falling, rising };

constexpr SquareMask diagonal_squares(Diagonal diagonal) {
  SquareMask mask = 0;
  for (int column = 0; column < 5; ++column) {
    mask |= square_bit(square_at(column, diagonal == Diagonal::rising ? 4 - column : column));
  }
  return mask;
}
constexpr SquareMask kFallingDiagonal = diagonal_squares(Diagonal::falling);
constexpr SquareMask kRisingDiagonal = diagonal_squares(Diagonal::rising);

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

// The lines' squares in line order, and the columns and the rows alone.
constexpr std::array<SquareMask, kLineCount> kLineSquares = [] {
  std::array<SquareMask, kLineCount> lines{};
  for (std::size_t k = 0; k < kLineCount; ++k) lines[k] = line_squares(static_cast<Line>(k));
  return lines;
}();
constexpr std::array<SquareMask, 5> kColumnSquares = {
    kLineSquares[0], kLineSquares[1], kLineSquares[2], kLineSquares[3], kLineSquares[4]};
constexpr std::array<SquareMask, 5> kRowSquares = {
    kLineSquares[5], kLineSquares[6], kLineSquares[7], kLineSquares[8], kLineSquares[9]};
// The eight lines that miss the free centre, in line order.
constexpr std::array<SquareMask, 8> kLinesMissingTheCentre = {
    kLineSquares[0], kLineSquares[1], kLineSquares[3], kLineSquares[4],
    kLineSquares[5], kLineSquares[6], kLineSquares[8], kLineSquares[9]};

// ---- Corners and stamps

constexpr SquareMask kFourCorners = squares_mask({1, 5, 21, 25});

// The corner stamps, the 2 x 2 blocks in the corners, and all four in the order TL, BL, TR, BR.
constexpr SquareMask kTopLeftStamp = block_squares(0, 0, 2, 2);
constexpr SquareMask kBottomLeftStamp = block_squares(0, 3, 2, 2);
constexpr SquareMask kTopRightStamp = block_squares(3, 0, 2, 2);
constexpr SquareMask kBottomRightStamp = block_squares(3, 3, 2, 2);
constexpr std::array<SquareMask, 4> kCornerStamps = {kTopLeftStamp, kBottomLeftStamp,
                                                     kTopRightStamp, kBottomRightStamp};

// ---- Arrows

// An arrow whose head is the corner square `head`: the diagonal that ends there, and the three
// inner squares of the row and of the column that meet at the head.
constexpr SquareMask arrow_squares(int head) {
  const SquareMask diagonal = (head == 1 || head == kSquares) ? kFallingDiagonal : kRisingDiagonal;
  const SquareMask edges = row_squares(row_of(head)) | column_squares(column_of(head));
  return diagonal | (edges & ~kFourCorners);
}

// ---- Combinations of parts

// The squares of any of `masks`.
constexpr SquareMask union_of(std::span<const SquareMask> masks) {
  SquareMask all = 0;
  for (const SquareMask mask : masks) all |= mask;
  return all;
}

// Every pair of `parts`, by the first and then the second, each in the order of `parts`.
template <std::size_t N>
constexpr std::array<SquareMask, N*(N - 1) / 2> pairs_of(const std::array<SquareMask, N>& parts) {
  std::array<SquareMask, N*(N - 1) / 2> pairs{};
  std::size_t next = 0;
  for (std::size_t first = 0; first < N; ++first) {
    for (std::size_t second = first + 1; second < N; ++second) {
      pairs[next++] = parts[first] | parts[second];
    }
  }
  return pairs;
}

// Every triple of `parts`, in the same order as `pairs_of`.
template <std::size_t N>
constexpr std::array<SquareMask, N*(N - 1) * (N - 2) / 6> triples_of(
    const std::array<SquareMask, N>& parts) {
  std::array<SquareMask, N*(N - 1) * (N - 2) / 6> triples{};
  std::size_t next = 0;
  for (std::size_t first = 0; first < N; ++first) {
    for (std::size_t second = first + 1; second < N; ++second) {
      for (std::size_t third = second + 1; third < N; ++third) {
        triples[next++] = parts[first] | parts[second] | parts[third];
      }
    }
  }
  return triples;
}

// ---- What each part holds, square by square.

static_assert(squares_mask({1, 2, 25}) == 0x1000003u);
static_assert(kCentreBit == 0x1000u);
static_assert(block_squares(2, 1, 2, 3) == squares_mask({12, 13, 14, 17, 18, 19}));
static_assert(kInnerBlock == squares_mask({7, 8, 9, 12, 13, 14, 17, 18, 19}));
static_assert(kThreeByThreeBlocks[0] == squares_mask({1, 2, 3, 6, 7, 8, 11, 12, 13}));
static_assert(kThreeByThreeBlocks[2] == squares_mask({11, 12, 13, 16, 17, 18, 21, 22, 23}));
static_assert(kThreeByThreeBlocks[4] == kInnerBlock);
static_assert(kThreeByThreeBlocks[8] == squares_mask({13, 14, 15, 18, 19, 20, 23, 24, 25}));
static_assert(kLineSquares ==
              std::array<SquareMask, kLineCount>{squares_mask({1, 2, 3, 4, 5}),       // B
                                                 squares_mask({6, 7, 8, 9, 10}),      // I
                                                 squares_mask({11, 12, 13, 14, 15}),  // N
                                                 squares_mask({16, 17, 18, 19, 20}),  // G
                                                 squares_mask({21, 22, 23, 24, 25}),  // O
                                                 squares_mask({1, 6, 11, 16, 21}),    // R1
                                                 squares_mask({2, 7, 12, 17, 22}),    // R2
                                                 squares_mask({3, 8, 13, 18, 23}),    // R3
                                                 squares_mask({4, 9, 14, 19, 24}),    // R4
                                                 squares_mask({5, 10, 15, 20, 25}),   // R5
                                                 squares_mask({1, 7, 13, 19, 25}),    // D1
                                                 squares_mask({5, 9, 13, 17, 21})});  // D2
static_assert(kFallingDiagonal == line_squares(Line::D1) &&
              kRisingDiagonal == line_squares(Line::D2));
static_assert(kColumnSquares[0] == line_squares(Line::B) &&
              kColumnSquares[4] == line_squares(Line::O));
static_assert(kRowSquares[0] == line_squares(Line::R1) && kRowSquares[4] == line_squares(Line::R5));
static_assert(kLinesMissingTheCentre ==
              std::array<SquareMask, 8>{squares_mask({1, 2, 3, 4, 5}),        // B
                                        squares_mask({6, 7, 8, 9, 10}),       // I
                                        squares_mask({16, 17, 18, 19, 20}),   // G
                                        squares_mask({21, 22, 23, 24, 25}),   // O
                                        squares_mask({1, 6, 11, 16, 21}),     // R1
                                        squares_mask({2, 7, 12, 17, 22}),     // R2
                                        squares_mask({4, 9, 14, 19, 24}),     // R4
                                        squares_mask({5, 10, 15, 20, 25})});  // R5
static_assert(lines_squares({Line::B, Line::R1}) == squares_mask({1, 2, 3, 4, 5, 6, 11, 16, 21}));
static_assert(kFourCorners == (square_bit(1) | square_bit(5) | square_bit(21) | square_bit(25)));
static_assert(kCornerStamps ==
              std::array<SquareMask, 4>{squares_mask({1, 2, 6, 7}),        // top left
                                        squares_mask({4, 5, 9, 10}),       // bottom left
                                        squares_mask({16, 17, 21, 22}),    // top right
                                        squares_mask({19, 20, 24, 25})});  // bottom right
static_assert(arrow_squares(1) == squares_mask({1, 7, 13, 19, 25, 2, 3, 4, 6, 11, 16}));
static_assert(arrow_squares(5) == squares_mask({5, 9, 13, 17, 21, 2, 3, 4, 10, 15, 20}));
static_assert(arrow_squares(21) == squares_mask({21, 17, 13, 9, 5, 6, 11, 16, 22, 23, 24}));
static_assert(arrow_squares(25) == squares_mask({25, 19, 13, 7, 1, 10, 15, 20, 22, 23, 24}));
static_assert(pairs_of(std::array<SquareMask, 3>{1u, 2u, 4u}) ==
              std::array<SquareMask, 3>{3u, 5u, 6u});
static_assert(triples_of(std::array<SquareMask, 4>{1u, 2u, 4u, 8u}) ==
              std::array<SquareMask, 4>{7u, 11u, 13u, 14u});

}  // namespace callora
