/*
 * Builds the cards-away status strings; level_line_text(3, cards_away_label(2)) gives " 3 Cards 2
 * Away".
 */
#include "game/analysis/cards_away_text.h"

namespace callora {

std::string level_line_text(int count, std::string_view label) {
  std::string line = " ";
  line += std::to_string(count);
  line += ' ';
  line += label;
  return line;
}

std::string cards_away_label(int level) {
  return "Cards " + std::to_string(level) + " Away";
}

}  // namespace callora
