#include "game/board/game_table.h"

namespace callora {

const GameRow* find_game(std::string_view key) {
  for (const GameRow& game : kGameTable) {
    if (game.key == key) return &game;
  }
  return nullptr;
}

const ObjectsVariantRow* find_objects_variant(std::string_view selector) {
  for (const ObjectsVariantRow& row : kObjectsVariants) {
    if (row.selector == selector) return &row;
  }
  return nullptr;
}

std::string board_caption(const GameRow& game) {
  std::string caption(kProductTitle);
  caption.append(static_cast<std::size_t>(game.blanks), ' ');
  caption.append(game.title);
  return caption;
}

int first_pattern_step(std::string_view key) {
  return key == "Reno" ? 13 : 0;
}

}  // namespace callora
