#pragma once

#include <string>
#include <string_view>

#include "game/state/game_table.h"

namespace callora {

constexpr std::string_view kProductTitle = "Jubilo Bingo";

// The board's window caption for a game: the product title, the row's blanks, the game title.
std::string board_caption(const GameRow& game);

}  // namespace callora
