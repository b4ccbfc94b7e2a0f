#pragma once

#include <array>
#include <string>
#include <string_view>

namespace callora {

// How the set-up colours the centre square of the ten displayed cards.
enum class CentreColouring { covered, uncovered };

// A run of numbers first..last; an empty run has last < first.
struct NumberRun {
  int first = 1;
  int last = 0;
  constexpr bool holds(int number) const { return number >= first && number <= last; }
};

// One game of the board: its key (compared as an exact, case-sensitive string everywhere), the
// title and the blanks that put it into the window caption, the rules text, the centre's
// colouring at set-up, the numbers out of play with the selector that hides their panels, and
// the largest number of cards the operator may choose.
struct GameRow {
  std::string_view key;
  std::string_view title;
  int blanks = 0;
  std::string_view rules;
  CentreColouring centre = CentreColouring::covered;
  std::string_view out_of_play_selector;  // empty when the game has no numbers out of play
  std::array<NumberRun, 2> out_of_play{};
  int largest_count = 0;

  constexpr bool is_out_of_play(int number) const {
    return out_of_play[0].holds(number) || out_of_play[1].holds(number);
  }
};

constexpr std::string_view kProductTitle = "Jubilo Bingo";

// The game table: one row per game, in key order.
// clang-format off
inline constexpr std::array<GameRow, 28> kGameTable{{
  {"Arrow", "ARROW BINGO", 74, "Make an Arrow on a Card to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"BackwardForward", "BACKWARD/FORWARD BINGO", 68,
   "#'s Containing 1 Wild Number, Front or Back, are Free. Make 3 Lines to Win.",
   CentreColouring::covered, "", {}, 1000},
  {"BlackoutBingo", "BLACKOUT BINGO", 72, "Blackout all Squares on Card to Win",
   CentreColouring::covered, "", {}, 25000},
  {"CrazyReno", "CRAZY RENO BINGO", 71,
   "Numbers Ending in 2 Wild Numbers are Free. Make 3 Lines of Bingo to Win.",
   CentreColouring::covered, "", {}, 1000},
  {"DoubleBingo", "DOUBLE BINGO", 73,
   "Make 2 Bingo Lines, Any Direction, or 1 Bingo Line and 4 Corners to Win.",
   CentreColouring::covered, "", {}, 3000},
  {"DoubleHorizontal", "DOUBLE HORIZONTAL BINGO", 67, "Make 2 Horizontal Bingo Lines to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"DoublePostageStamp", "DOUBLE POSTAGE STAMP BINGO", 66,
   "Make 2 Postage Stamps (a Block of 4 in a Corner) to Win.",
   CentreColouring::uncovered, "DoublePostageStamp", {{{31, 45}}}, 25000},
  {"FieldGoal", "FIELD GOAL BINGO", 72, "Make a Field Goal on the Card to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"KiteWithTail", "KITE WITH A TAIL BINGO", 69,
   "Make a Postage Stamp With a Diagonal Bingo Attached to Win.",
   CentreColouring::covered, "Kite", {{{31, 45}}}, 25000},
  {"LargeCross", "LARGE CROSS BINGO", 70, "Make a Large Cross on the Card to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"LargeDiamond", "LARGE DIAMOND BINGO", 71, "Make a Large Diamond on the Card to Win.",
   CentreColouring::uncovered, "", {}, 25000},
  {"LargePictureFrameBingo", "LARGE PICTURE FRAME BINGO", 68,
   "Make Outside Perimeter of Card to Win.",
   CentreColouring::uncovered, "", {}, 25000},
  {"LasVegas", "LAS VEGAS BINGO", 71,
   "Make One Line Any Direction and One Postage Stamp in any Corner to Win.",
   CentreColouring::covered, "", {}, 3000},
  {"LayerCake", "LAYER CAKE BINGO", 71, "Make the 1st, 3rd and 5th Horizontal Rows to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"LetterH", "LETTER H BINGO", 74, "Make a Letter H on a Card to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"LetterL", "LETTER L BINGO", 73, "Make the Letter L, Any Direction, to Win.",
   CentreColouring::uncovered, "", {}, 25000},
  {"LetterT", "LETTER T BINGO", 73, "Make the Letter T, Any direction, to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"LetterX", "LETTER X BINGO", 73, "Make Both Diagonals to Form an X to win.",
   CentreColouring::covered, "LetterX", {{{31, 45}}}, 25000},
  {"Lucky7", "LUCKY 7 BINGO", 72, "Make a 7 on the Card to Win.",
   CentreColouring::covered, "", {}, 25000},
  {"NinePack", "NINEPACK BINGO", 72, "Make a 3 X 3 Block to Win.  Free Space Counts.",
   CentreColouring::covered, "", {}, 25000},
  {"OddEvenBlackoutBingo", "ODD/EVEN BLACKOUT BINGO", 68,
   "Blackout all Squares on Card to Win.  Odd or Even Numbers Free By 1st Number.",
   CentreColouring::covered, "", {}, 25000},
  {"OldFashionedB&O", "OLD FASHIONED B & O BINGO", 67, "Fill the B Column and the O Column to win.",
   CentreColouring::uncovered, "OldFashioned", {{{16, 60}}}, 25000},
  {"Reno", "RENO BINGO", 74,
   "Numbers Ending in 1 Wild Number are Free. Make 2 Lines of Bingo to Win.",
   CentreColouring::covered, "", {}, 3000},
  {"SingleBingo", "SINGLE BINGO", 73,
   "Make One Line of Bingo Any Direction to Win.  Corners Not Good.",
   CentreColouring::covered, "", {}, 3000},
  {"SingleHardway", "SINGLE HARDWAY BINGO", 69,
   "Make 1 Line of Bingo Any Direction, w/o Free Space, to Win.  Corners Not Good.",
   CentreColouring::uncovered, "", {}, 3000},
  {"SixPack", "SIXPACK BINGO", 73, "Make a 2 X 3 or 3 X 2 Block to Win.  Free Space Counts.",
   CentreColouring::covered, "", {}, 25000},
  {"SmallPictureFrame", "SMALL PICTURE FRAME BINGO", 68,
   "Fill the 8 spaces Around the Free Space to Win.",
   CentreColouring::covered, "SmallPictureFrame", {{{1, 15}, {61, 75}}}, 25000},
  {"Triple", "TRIPLE BINGO", 73,
   "Make 3 Lines of Bingo, any direction, to Win.  4 Corners Not Good as Bingo.",
   CentreColouring::covered, "", {}, 1000},
}};
// clang-format on

// The selectors of `TurnOffBingoObjects` and the number panels each hides. Any other value of
// `ObjectsVariant` hides the whole board.
struct ObjectsVariantRow {
  std::string_view selector;
  std::array<NumberRun, 2> hidden_numbers{};
};

// clang-format off
inline constexpr std::array<ObjectsVariantRow, 5> kObjectsVariants{{
  {"OldFashioned", {{{16, 60}}}},
  {"LetterX", {{{31, 45}}}},
  {"Kite", {{{31, 45}}}},
  {"DoublePostageStamp", {{{31, 45}}}},
  {"SmallPictureFrame", {{{1, 15}, {61, 75}}}},
}};
// clang-format on

// The row of `selector`, or null when it is none of the five selectors.
const ObjectsVariantRow* find_objects_variant(std::string_view selector);

// The row of `key`, or null when no game has that key.
const GameRow* find_game(std::string_view key);

// The board's window caption for a game: the product title, the row's blanks, the game title.
std::string board_caption(const GameRow& game);

// The preview's first step when a board opens: 13 for "Reno", 0 for every other game.
int first_pattern_step(std::string_view key);

}  // namespace callora
