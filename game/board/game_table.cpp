/*
 * Finds a hiding variant by its selector with a linear scan, and builds the board's caption from a
 * game row.
 */
#include "game/board/game_table.h"

namespace callora {

const ObjectsVariantRow* find_objects_variant(std::string_view selector) {
  for (const ObjectsVariantRow& row : kObjectsVariants) {
    if (row.selector == selector) return &row;
  }
  return nullptr;
}

// With `blanks` at 3, the caption is the product title, three spaces, then the game's title.
std::string board_caption(const GameRow& game) {
  std::string caption(kProductTitle);
  caption.append(static_cast<std::size_t>(game.blanks), ' ');
  caption.append(game.title);
  return caption;
}

}  // namespace callora
