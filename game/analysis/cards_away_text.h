#pragma once

#include <string>
#include <string_view>

namespace callora {

// A status line for one level: a blank, the count in decimal, a blank and the label.
std::string level_line_text(int count, std::string_view label);

// The usual label of level n: "Cards n Away".
std::string cards_away_label(int level);

}  // namespace callora
