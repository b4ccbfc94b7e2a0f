/*
 * Joins the product title, `game.blanks` spaces and the game title into one caption.
 */
#include "game/board/board_caption.h"

namespace callora {

std::string board_caption(const GameRow& game) {
  std::string caption(kProductTitle);
  caption.append(static_cast<std::size_t>(game.blanks), ' ');
  caption.append(game.title);
  return caption;
}

}  // namespace callora
