#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/state/game_table.h"

namespace callora {

constexpr std::string_view kProductTitle = "Jubilo Bingo";

// The selectors of `TurnOffBingoObjects` and the number panels each hides. Any other value of
// `ObjectsVariant` hides the whole board.
struct ObjectsVariantRow {
  std::string_view selector;
  std::array<NumberRun, 2> hidden_numbers{};
};

// clang-format off
inline constexpr std::array<ObjectsVariantRow, 5> kObjectsVariants{{
  {"OldFashioned", {{{16, 60}}}},
  {"LetterX", {{{31, 45}}}},
  {"Kite", {{{31, 45}}}},
  {"DoublePostageStamp", {{{31, 45}}}},
  {"SmallPictureFrame", {{{1, 15}, {61, 75}}}},
}};
// clang-format on

// The row of `selector`, or null when it is none of the five selectors.
const ObjectsVariantRow* find_objects_variant(std::string_view selector);

// The board's window caption for a game: the product title, the row's blanks, the game title.
std::string board_caption(const GameRow& game);

}  // namespace callora
