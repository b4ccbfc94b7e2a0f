#pragma once

#include "game/state/squares.h"

// The building blocks of every winning shape on a card, as square masks (bit s-1 = square s).
// Columns, rows and blocks are numbered from 1: column 1 is B, row 1 the top row. Each user of
// these (the win highlighting, the preview) builds its own ordered tables from them.
namespace callora::shapes {

// Every square in columns first_column .. first_column+columns-1 and rows first_row ..
// first_row+rows-1.
constexpr SquareMask block_mask(int first_column, int first_row, int columns, int rows) {
  SquareMask mask = 0;
  for (int column = first_column; column < first_column + columns; ++column) {
    for (int row = first_row; row < first_row + rows; ++row) {
      mask |= square_bit(square_at(column - 1, row - 1));
    }
  }
  return mask;
}

constexpr SquareMask column_mask(int column) {
  return block_mask(column, 1, 1, 5);
}
constexpr SquareMask row_mask(int row) {
  return block_mask(1, row, 5, 1);
}

// The falling diagonal 1, 7, 13, 19, 25 and the rising diagonal 5, 9, 13, 17, 21.
constexpr SquareMask diagonal_mask(bool rising) {
  SquareMask mask = 0;
  for (int step = 0; step < 5; ++step) {
    mask |= square_bit(square_at(step, rising ? 4 - step : step));
  }
  return mask;
}
constexpr SquareMask kFallingDiagonal = diagonal_mask(false);
constexpr SquareMask kRisingDiagonal = diagonal_mask(true);

// Line n (1 to 12) of the line order C1..C5, R1..R5, D1, D2.
constexpr int kLineCount = 12;
constexpr SquareMask line_mask(int line) {
  if (line >= 1 && line <= 5) return column_mask(line);
  if (line >= 6 && line <= 10) return row_mask(line - 5);
  if (line == 11) return kFallingDiagonal;
  if (line == 12) return kRisingDiagonal;
  return 0;
}

// The four corners 1, 5, 21, 25.
constexpr SquareMask kFourCorners = square_bit(1) | square_bit(5) | square_bit(21) | square_bit(25);

// The corner stamps, 2 x 2 blocks in the corners.
constexpr SquareMask kTopLeftStamp = block_mask(1, 1, 2, 2);
constexpr SquareMask kBottomLeftStamp = block_mask(1, 4, 2, 2);
constexpr SquareMask kTopRightStamp = block_mask(4, 1, 2, 2);
constexpr SquareMask kBottomRightStamp = block_mask(4, 4, 2, 2);

// An arrow whose head is the corner square `head`: the diagonal that ends there, and the three
// inner squares of the row and of the column that meet at the head.
constexpr SquareMask arrow_mask(int head) {
  const SquareMask diagonal = (head == 1 || head == kSquares) ? kFallingDiagonal : kRisingDiagonal;
  const SquareMask edges = row_mask(row_of(head) + 1) | column_mask(column_of(head) + 1);
  return diagonal | (edges & ~kFourCorners);
}

}  // namespace callora::shapes
