#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "game/state/game_table.h"
#include "platform/forms/color.h"

namespace callora {

using platform::forms::Color;
using platform::forms::kButtonTextColor;

// One game panel of the menu window: its control name, caption, the game whose key it records in
// `GameKey`, its place (twips), colours and font size in points (Arial, bold; 14.25 is the
// window's font).
struct MenuPanel {
  std::string_view name;
  std::string_view caption;
  GameId game{};
  int left = 0;
  int top = 0;
  Color fore = kButtonTextColor;
  Color back = 0;
  double font_size = 14.25;
};

constexpr int kMenuPanelWidth = 2385;
constexpr int kMenuPanelHeight = 1005;
constexpr double kMenuWindowFontSize = 14.25;

// The menu window's design area (twips), and the strip along its top that the marquee runs in.
constexpr int kMenuDesignWidth = 12180;
constexpr int kMenuDesignHeight = 8520;
constexpr int kMarqueeStripHeight = 615;

// The game panels, one for every game of the game table: the grid column by column, top to
// bottom.
// clang-format off
inline constexpr std::array<MenuPanel, kGameTable.size()> kMenuPanels{{
  {"ArrowBingo", "Arrow Bingo", GameId::arrow, 90, 645, 0x000000, 0xC0FFFF, 15.75},
  {"BackwardsForward", "Backward/Forward Bingo", GameId::backward_forward, 120, 1800, 0x000000, 0x00C0C0, 11.25},
  {"BlackoutBingo", "Blackout Bingo", GameId::blackout_bingo, 120, 2865, kButtonTextColor, 0x0000FF, 15.75},
  {"OddEvenBalckoutBingo", "Odd/Even Blackout Bingo", GameId::odd_even_blackout_bingo, 120, 3975, kButtonTextColor, 0x80C0FF, 12.75},
  {"CrazyReno", "Crazy Reno Bingo", GameId::crazy_reno, 120, 5085, 0xFFFFFF, 0x808080, 15.75},
  {"DoubleBingo", "Double Bingo", GameId::double_bingo, 120, 6195, 0xFFFFFF, 0xFF0000, 15.75},
  {"DoubleHorizontal", "Double Horizontal Bingo", GameId::double_horizontal, 120, 7305, 0x000000, 0xFFFFFF, 12},
  {"DoublePostageStamp", "Double Postage Stamp Bingo", GameId::double_postage_stamp, 3255, 645, 0x000000, 0xC0C0FF, 12.75},
  {"FieldGoal", "Field Goal Bingo", GameId::field_goal, 3240, 1740, 0xFFFFFF, 0xC000C0, 15.75},
  {"KiteWithTail", "Kite With a Tail Bingo", GameId::kite_with_tail, 3255, 2865, 0xFFFFFF, 0x000000, kMenuWindowFontSize},
  {"LargeCrossBingo", "Large Cross Bingo", GameId::large_cross, 3210, 3975, 0x000000, 0xFFC0FF, 15.75},
  {"LargeDiamondBingo", "Large Diamond Bingo", GameId::large_diamond, 3210, 5085, 0xFFFFFF, 0x800000, 12.75},
  {"LargePictureFrame", "Large Picture Frame Bingo", GameId::large_picture_frame, 3255, 6180, kButtonTextColor, 0x8080FF, kMenuWindowFontSize},
  {"LasVegasBingo", "Las Vegas Bingo", GameId::las_vegas, 3255, 7305, 0xFFFFFF, 0x808000, 15.75},
  {"LayerCakeBingo", "Layer Cake Bingo", GameId::layer_cake, 6375, 645, 0xFFFFFF, 0x808080, 15.75},
  {"LetterHBingo", "Letter \"H\" Bingo", GameId::letter_h, 6375, 1755, 0xFFFFFF, 0x404080, 15.75},
  {"LetterL", "Letter \"L\" Bingo", GameId::letter_l, 6375, 2850, 0x000000, 0xC0C0C0, 15.75},
  {"LetterT", "Letter \"T\" Bingo", GameId::letter_t, 6375, 3975, 0xFFFFFF, 0x004000, 15.75},
  {"LetterXBingo", "Letter \"X\" Bingo", GameId::letter_x, 6390, 5085, kButtonTextColor, 0xFF80FF, 15.75},
  {"Lucky7", "Lucky 7 Bingo", GameId::lucky7, 6375, 6195, 0x000000, 0xC0FFC0, 15.75},
  {"NinePackBingo", "Nine Pack Bingo", GameId::nine_pack, 6375, 7305, 0xFFFFFF, 0x0040C0, 15.75},
  {"OldFashionedBOBingo", "Old Fashioned B and O Bingo", GameId::old_fashioned_bo, 9510, 645, kButtonTextColor, 0x00FFFF, 15},
  {"RenoBingo", "Reno Bingo", GameId::reno, 9510, 1755, 0xFFFFFF, 0x000080, 15.75},
  {"SingleBingo", "Single Bingo", GameId::single_bingo, 9510, 2865, kButtonTextColor, 0xFF8080, 15.75},
  {"Hardway", "Single Hardway Bingo", GameId::single_hardway, 9510, 3975, 0xFFFFFF, 0x004080, kMenuWindowFontSize},
  {"SixPack", "Six Pack Bingo", GameId::six_pack, 9510, 5085, 0xFFFFFF, 0x800080, 15.75},
  {"SmallPictureFrame", "Small Picture Frame Bingo", GameId::small_picture_frame, 9510, 6150, kButtonTextColor, 0xFFFF80, 15.75},
  {"TripleBingo", "Triple Bingo", GameId::triple, 9510, 7305, 0xFFFFFF, 0x800000, 15.75},
}};
// clang-format on

// A game added to the game table needs its panel here; the build stops until it has one.
static_assert(
    [] {
      for (const GameRow& game : kGameTable) {
        int panels = 0;
        for (const MenuPanel& panel : kMenuPanels) panels += panel.game == game.id ? 1 : 0;
        if (panels != 1) return false;
      }
      return true;
    }(),
    "every game of the game table has exactly one menu panel");

// A panel placed off the window or over another could not be clicked; the build stops instead.
constexpr bool panel_fits_the_menu(const MenuPanel& panel) {
  return panel.left >= 0 && panel.top >= kMarqueeStripHeight &&
         panel.left + kMenuPanelWidth <= kMenuDesignWidth &&
         panel.top + kMenuPanelHeight <= kMenuDesignHeight;
}
constexpr bool panels_overlap(const MenuPanel& a, const MenuPanel& b) {
  return a.left < b.left + kMenuPanelWidth && b.left < a.left + kMenuPanelWidth &&
         a.top < b.top + kMenuPanelHeight && b.top < a.top + kMenuPanelHeight;
}
static_assert(
    [] {
      for (std::size_t i = 0; i < kMenuPanels.size(); ++i) {
        if (!panel_fits_the_menu(kMenuPanels[i])) return false;
        for (std::size_t j = i + 1; j < kMenuPanels.size(); ++j) {
          if (panels_overlap(kMenuPanels[i], kMenuPanels[j])) return false;
        }
      }
      return true;
    }(),
    "every menu panel lies inside the menu's design area, below the marquee, and overlaps no "
    "other");

}  // namespace callora
