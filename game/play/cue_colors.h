#pragma once

#include <array>
#include <string_view>

#include "game/board/board_layout.h"
#include "game/state/one_based.h"
#include "platform/forms/color.h"

namespace callora {

using platform::forms::Color;

// The drawn number's column: its letter and the text colour of the drawn-number panel.
struct ColumnLetter {
  std::string_view letter;
  Color color;
};
constexpr std::array<ColumnLetter, 5> kDrawnNumberColumns = {{
    {"B", 0x000080FF},  // orange
    {"I", 0x00FF00FF},  // magenta
    {"N", 0x0080FF80},  // light green
    {"G", 0x008080FF},  // light red
    {"O", 0x0000FFFF},  // yellow
}};

constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kDrawnNumberBackColor = 0x00000000;
constexpr Color kPanelIdleColor = 0x00C0FFFF;
constexpr Color kNumberCardsCueColor = 0x00FF80FF;
constexpr Color kNumberPlayersCueColor = 0x00FF8080;
constexpr Color kCompGenNoCueColor = 0x00FF80FF;
constexpr Color kWildNumberCueColor = 0x00C0FFC0;

// Colours of a blink cue by its phase (1 or 2).
struct BlinkColors {
  Color phase1;
  Color phase2;
};
constexpr BlinkColors kNumberCardsBlink{kWhite, kNumberCardsCueColor};
constexpr BlinkColors kNumberPlayersBlink{kWhite, kNumberPlayersCueColor};
constexpr BlinkColors kCompGenNoBlink{kCompGenNoCueColor, kPanelIdleColor};
constexpr BlinkColors kWildNumberBlink{kWildNumberCueColor, kPanelIdleColor};

// The status line's colour cycle, steps 1 to 4.
constexpr OneBased<Color, 4> kStatusCycleColors{{0x00FF80FF, 0x00FF8080, 0x008080FF, 0x0080FF80}};

// The text colours of a celebration "BINGO", colour numbers 1 to 15.
constexpr OneBased<Color, 15> kCelebrationColors{
    {0x00404040, 0x0080FF80, 0x0000FF00, 0x00FF0000, 0x00FFFF80, 0x00C0C0FF, 0x008080FF, 0x000000FF,
     0x00000000, 0x00FFC0FF, 0x00FF80FF, 0x00FF00FF, 0x0000FFFF, 0x000080FF, 0x0080C0FF}};

}  // namespace callora
