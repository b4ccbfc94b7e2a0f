#include "game/analysis/cards_away_text.h"

#include <array>

namespace callora {

namespace {

struct TopLevelEntry {
  std::string_view game_key;
  int top_level;
};

// Games whose own status blocks write the three levels above their top level; every other game
// scans from 21, three below the highest level 24.
constexpr std::array<TopLevelEntry, 9> kTopLevels = {{
    {"CrazyReno", 9},
    {"DoubleBingo", 3},
    {"DoubleHorizontal", 6},
    {"DoublePostageStamp", 5},
    {"FieldGoal", 7},
    {"KiteWithTail", 3},
    {"LargeDiamond", 5},
    {"LargePictureFrameBingo", 13},
    {"LasVegas", 3},
}};
constexpr int kDefaultTopLevel = 21;

}  // namespace

std::string LevelLineText(int count, std::string_view label) {
  std::string line = " ";
  line += std::to_string(count);
  line += ' ';
  line += label;
  return line;
}

std::string CardsAwayLabel(int level) {
  return "Cards " + std::to_string(level) + " Away";
}

int CardsAwayTopLevel(std::string_view game_key) {
  for (const TopLevelEntry& entry : kTopLevels) {
    if (entry.game_key == game_key) return entry.top_level;
  }
  return kDefaultTopLevel;
}

}  // namespace callora
