#pragma once

#include <array>
#include <bit>

#include "game/state/card_shapes.h"

namespace callora {

// "SingleBingo": any of the twelve lines, in line order B, I, N, G, O, R1 to R5, D1, D2.
constexpr std::array<SquareMask, 12> kSingleBingoLines = kLineSquares;

// "SingleHardway": the eight lines that avoid the free centre.
constexpr std::array<SquareMask, 8> kSingleHardwayLines = kLinesMissingTheCentre;

constexpr int kSingleLineSize = 5;

static_assert(kSingleBingoLines.size() == 12 && kSingleHardwayLines.size() == 8);
static_assert([] {
  for (const SquareMask line : kSingleHardwayLines) {
    if ((line & kCentreBit) != 0 || std::popcount(line) != kSingleLineSize) return false;
  }
  return true;
}());

}  // namespace callora
