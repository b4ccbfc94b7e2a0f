#pragma once

#include <array>

#include "game/state/one_based.h"
#include "platform/forms/color.h"
#include "platform/forms/font.h"

namespace callora {

using platform::forms::Color;
using platform::forms::Font;

// The board window's design: places and sizes in twips from the window's (or the containing
// frame's) top-left corner on a design area of 15240 x 8805, its colours and fonts.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

constexpr int kBoardDesignWidth = 15240;
constexpr int kBoardDesignHeight = 8805;
constexpr Color kBoardBackColor = 0xFFFF80;

inline const Font kBoardWindowFont{"MS Sans Serif", 12, false, false};
inline const Font kBoardControlFont{"MS Sans Serif", 8.25, true, false};
inline const Font kListFont{"MS Sans Serif", 8.25, false, false};
inline const Font kRowLetterFont{"Arial", 12.75, true, false};
inline const Font kShowGeneratedNumberFont{"Times New Roman", 47.25, false, false};
inline const Font kReturnMainFont{"MS Sans Serif", 12, true, true};
inline const Font kTotalsFont{"Times New Roman", 15, true, false};

// The square colours of the display slots.
constexpr Color kUncoveredBackColor = 0xC0FFFF;
constexpr Color kUncoveredForeColor = 0x000000;
constexpr Color kCoveredBackColor = 0xFF0000;
constexpr Color kCoveredForeColor = 0xFFFFFF;

constexpr std::array<char, 5> kColumnLetters{'B', 'I', 'N', 'G', 'O'};

// The back colour of a card column, 0 = B to 4 = O: the number panels, the row letters and the
// column headers of the display slots share it.
constexpr Color column_color(int column) {
  constexpr std::array<Color, 5> colors{0x0080FF, 0xFF80FF, 0x80FF80, 0x8080FF, 0x00FFFF};
  return colors[static_cast<std::size_t>(column)];
}

// The number board: number n in row (n - 1) div 15, place (n - 1) mod 15.
constexpr Rect kNumberBoardBacking{2460, 2970, 7065, 1815};
constexpr Rect number_panel_rect(int number) {
  const int row = (number - 1) / 15;
  const int place = (number - 1) % 15;
  return {3240 + 420 * place, 2970 + 360 * row, 405, 345};
}
constexpr Rect row_letter_rect(int row) {
  return {2460, 2970 + 360 * row, 765, 345};
}

// The row of the game's steps.
constexpr Rect kWildNumberRect{2460, 5070, 1410, 345};
constexpr Rect kNumberCardsRect{3870, 5070, 1545, 345};
constexpr Rect kNumberPlayersRect{5430, 5070, 1485, 345};
constexpr Rect kNumbersCalledRect{6930, 5070, 1410, 345};
constexpr Rect kCompGenNoRect{8340, 5070, 1170, 345};
constexpr Rect kNumberofCardsRect{4290, 5370, 825, 2790};
constexpr Rect kNumberofPlayersRect{5820, 5370, 735, 2790};
constexpr Rect kText1Rect{2460, 4740, 7065, 315};

// The status frame and its contents.
constexpr Rect kFrame2Rect{9660, 2970, 2265, 2445};
constexpr Rect status_line_rect(int line) {
  return {0, 210 * line, 2265, 225};
}  // 0 = Text2
constexpr Rect kShowGeneratedNumberRect{0, 870, 2265, 1305};
constexpr Rect kText7Rect{30, 2160, 2235, 285};

// The display slots: frame k - 1 holds slot k.
constexpr Rect slot_frame_rect(int slot) {
  constexpr OneBased<int, 10> lefts{{60, 2460, 4860, 7260, 9660, 60, 2460, 4860, 7260, 9690}};
  return {lefts[slot], slot <= 5 ? 120 : 5520, 2265, 2775};
}
constexpr Rect card_square_rect(int square) {
  return {450 * ((square - 1) / 5), 360 + 420 * ((square - 1) % 5), 435, 405};
}
constexpr Rect column_header_rect(int column) {
  return {450 * column, 0, column == 4 ? 465 : 435, 375};
}
constexpr Rect kPlayerNumberRect{0, 2460, 1275, 315};
constexpr Rect kCardRect{1275, 2460, 975, 315};

// The pattern preview.
constexpr Rect kCombinationsRect{60, 3000, 2265, 2415};
constexpr Rect preview_square_rect(int square) {
  return {450 * ((square - 1) / 5), 390 * ((square - 1) % 5), 435, 375};
}
constexpr Rect kPossibleCombinationsRect{0, 1950, 2265, 465};

// The panels shown at the end of a game.
constexpr Rect kReturnMainRect{5040, 3270, 1965, 1455};
constexpr Rect kTotalNumbersCalledEndRect{7440, 3360, 3015, 1185};
constexpr Rect kLastNumberCalledRect{1740, 3360, 2775, 1095};

}  // namespace callora
