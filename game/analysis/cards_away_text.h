#pragma once

#include <string>
#include <string_view>

namespace callora {

// A status line for one level: a blank, the count in decimal, a blank and the label.
std::string LevelLineText(int count, std::string_view label);

// The usual label of level n: "Cards n Away".
std::string CardsAwayLabel(int level);

// The top level from which the cards-away scan looks down, chosen by the game.
int CardsAwayTopLevel(std::string_view game_key);

}  // namespace callora
