#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/state/squares.h"
#include "tests/support/square_list.h"

namespace callora::testing {

// A shape written as the parts it is made of: lines C1 to C5 (columns B to O), R1 to R5
// (rows, top to bottom), D1 (falling diagonal) and D2 (rising), K (the four corners), the corner
// stamps TL, BL, TR and BR, joined by '+'. Each label is spelled out square by square here,
// apart from the production tables, so the tests hold those tables against the shapes that
// each game shows.
inline SquareMask label_squares(std::string_view label) {
  static const std::vector<std::pair<std::string_view, SquareMask>> kLabels = {
      {"C1", squares({1, 2, 3, 4, 5})},      {"C2", squares({6, 7, 8, 9, 10})},
      {"C3", squares({11, 12, 13, 14, 15})}, {"C4", squares({16, 17, 18, 19, 20})},
      {"C5", squares({21, 22, 23, 24, 25})}, {"R1", squares({1, 6, 11, 16, 21})},
      {"R2", squares({2, 7, 12, 17, 22})},   {"R3", squares({3, 8, 13, 18, 23})},
      {"R4", squares({4, 9, 14, 19, 24})},   {"R5", squares({5, 10, 15, 20, 25})},
      {"D1", squares({1, 7, 13, 19, 25})},   {"D2", squares({5, 9, 13, 17, 21})},
      {"K", squares({1, 5, 21, 25})},        {"TL", squares({1, 2, 6, 7})},
      {"BL", squares({4, 5, 9, 10})},        {"TR", squares({16, 17, 21, 22})},
      {"BR", squares({19, 20, 24, 25})},
  };
  for (const auto& [name, mask] : kLabels) {
    if (name == label) return mask;
  }
  throw std::invalid_argument("unknown shape label " + std::string(label));
}

// "C1+C2+R1" -> the union of the three lines.
inline SquareMask shape_of(std::string_view labels) {
  SquareMask shape = 0;
  while (!labels.empty()) {
    const std::size_t plus = labels.find('+');
    shape |= label_squares(labels.substr(0, plus));
    if (plus == std::string_view::npos) break;
    labels.remove_prefix(plus + 1);
  }
  return shape;
}

// "1 C1+K, 2 C2+K, ..." -> the numbered shapes, in the order written.
inline std::vector<std::pair<int, SquareMask>> numbered_shapes(std::string_view rows) {
  std::vector<std::pair<int, SquareMask>> shapes;
  while (!rows.empty()) {
    while (!rows.empty() && (rows.front() == ' ' || rows.front() == ',')) rows.remove_prefix(1);
    if (rows.empty()) break;
    const std::size_t blank = rows.find(' ');
    const int number = std::stoi(std::string(rows.substr(0, blank)));
    rows.remove_prefix(blank + 1);
    const std::size_t comma = rows.find(',');
    shapes.emplace_back(number, shape_of(rows.substr(0, comma)));
    rows.remove_prefix(comma == std::string_view::npos ? rows.size() : comma);
  }
  return shapes;
}

}  // namespace callora::testing
