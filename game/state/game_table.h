#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace callora {

// The game table: one row per game, saying everything one game does differently from the
// others. `GameKey` is resolved to its row once, when a board is set up (an exact,
// case-sensitive match of the key); every step of the game then asks the row. The enums below
// name what the row chooses; each layer above maps them to its procedures in one place
// (`analysis_rules`, `call_marking_for`, `Preview::preview_for`).
//
// Every place a new game touches, each of which stops the build or fails a test by the game's
// name until it is filled in:
// - its `GameId` case and its row here;
// - its panel in the menu's grid, game/menu/menu_panels.h (the build stops until every game has
//   exactly one, inside the menu's design area and over no other panel);
// - a game with a new shape: the shape, once, in game/state/game_shapes.h, and for each part
//   that is new an enum value here and its entry in the layer that maps it: an analysis (its
//   settings in game/analysis/analysis_table.cpp and its procedure in `Analyses`), a preview
//   (game/preview/preview_shapes.h), a marking (game/play/call_marking.cpp), a highlighting;
// - the tests' expectations: its analysis in the independent reference,
//   tests/game/analysis/reference_analysis.cpp (the test build stops); its preview's group in
//   `kGamesBySamePictures`, tests/game/preview/preview_table_test.cpp; with a marking of its
//   own, its case in `kPatternCases`, tests/game/play/call_marking_test.cpp;
// - the benchmark row with its recorded checksum in `kGames`, bench/analysis/analysis_benchmark.cpp
//   (the benchmark reports an error for a game without one).
// The suites that walk the table (set-up, menu, preview, analysis cross-check, the fuzzers) run
// the new game without further changes.

// The games, in key order: the code that names one game (the menu's panels, the tests'
// expectations) names it here, so a game that is not in the table cannot be named.
enum class GameId : std::uint8_t {
  arrow,
  backward_forward,
  blackout_bingo,
  crazy_reno,
  double_bingo,
  double_horizontal,
  double_postage_stamp,
  field_goal,
  kite_with_tail,
  large_cross,
  large_diamond,
  large_picture_frame,
  las_vegas,
  layer_cake,
  letter_h,
  letter_l,
  letter_t,
  letter_x,
  lucky7,
  nine_pack,
  odd_even_blackout_bingo,
  old_fashioned_bo,
  reno,
  single_bingo,
  single_hardway,
  six_pack,
  small_picture_frame,
  triple,
};

// How the set-up colours the centre square of the ten displayed cards.
enum class CentreColouring { covered, uncovered };

// The analysis a call runs, with all its settings (the analysis layer's table): one procedure of
// `Analyses` each (`AnalyzeSingleBingo`, ...), and a value of its own for a game that runs a
// shared procedure with other settings (Reno, Triple, the small picture frame).
enum class GameAnalysis : std::uint8_t {
  none,
  single_bingo,
  single_hardway,
  las_vegas,
  blackout_bingo,
  old_fashioned_bo,
  double_bingo,
  reno,
  double_horizontal,
  six_pack,
  nine_pack,
  letter_t,
  letter_l,
  letter_h,
  arrow,
  crazy_reno,
  triple,
  lucky7,
  large_cross,
  large_picture_frame,
  letter_x,
  field_goal,
  large_diamond,
  small_picture_frame,
  double_postage_stamp,
  layer_cake,
  kite_with_tail,
};

// The preview procedure of the pattern preview: one procedure of `Preview` each
// (`SingleBingoCombination`, ...).
enum class GamePreview : std::uint8_t {
  none,
  old_fashioned_bo,
  large_cross,
  blackout_bingo,
  small_picture_frame,
  large_picture_frame,
  letter_x,
  field_goal,
  large_diamond,
  lucky7,
  layer_cake,
  single_bingo,
  single_hardway,
  letter_h,
  letter_l,
  letter_t,
  arrow,
  kite_with_tail,
  double_postage_stamp,
  double_horizontal,
  nine_pack,
  six_pack,
  double_bingo,
  reno,  // the double-line preview without the combinations with the four corners
  las_vegas,
  crazy_reno,
};

// How a call marks the cards: the general marking (with or without covering the centre), or
// one of the ten pattern games' marking variants (`EnterNumberSmallPictureFrame`, ...).
enum class GameMarking : std::uint8_t {
  general,
  general_centre_untouched,
  small_picture_frame,
  lucky7,
  large_cross,
  large_picture_frame,
  letter_x,
  field_goal,
  large_diamond,
  double_postage_stamp,
  layer_cake,
  kite_with_tail,
};

// The wild draw once the cards are dealt: none, odd or even numbers, one digit in front or
// back, numbers ending in one digit, or numbers ending in either of two digits.
enum class WildDraw : std::uint8_t { none, odd_even, front_or_back, last_digit, two_last_digits };

// The repaint after a call: `PrintToScreen`, or `PrintToScreenSmallPictureFrame`.
enum class GameRepaint : std::uint8_t { whole_card, small_picture_frame };

// What a win highlights: `HighLightBingowin`, `HighLightArrowWin`, the nine-pack blocks or the
// six-pack blocks.
enum class GameHighlight : std::uint8_t { bingo_win, arrow_win, nine_pack, six_pack };

// The lines `HighLightBingowin` paints: every complete line, those and the four corners, the
// rows alone, or none.
enum class WinLines : std::uint8_t { any_line, any_line_or_four_corners, rows_only, none };

// A run of numbers first..last; an empty run has last < first.
struct NumberRun {
  int first = 1;
  int last = 0;
  constexpr bool holds(int number) const { return number >= first && number <= last; }
};

// One game. The set-up: the title and the blanks that put it into the window caption, the
// rules text, the centre's colouring, the numbers out of play (their panels hidden), the
// largest number of cards the operator may choose and the preview's first step. The play: the
// analysis, the preview, the marking, the wild draw, the repaint, the highlighting, and the few
// special cases listed last.
struct GameRow {
  GameId id{};
  std::string_view key;
  std::string_view title;
  int blanks = 0;
  std::string_view rules;
  CentreColouring centre = CentreColouring::covered;
  std::array<NumberRun, 2> out_of_play{};  // two empty runs when every number is in play
  int largest_count = 0;
  int first_pattern_step = 0;

  GameAnalysis analysis = GameAnalysis::none;
  GamePreview preview = GamePreview::none;
  GameMarking marking = GameMarking::general;
  WildDraw wild = WildDraw::none;
  GameRepaint repaint = GameRepaint::whole_card;
  GameHighlight highlight = GameHighlight::bingo_win;
  WinLines win_lines = WinLines::any_line;
  bool win_corner_stamps = false;  // `HighLightBingowin` also paints complete corner stamps

  // Special cases.
  // The repaint covers the shown cards' centres while it paints them (the marking never does).
  bool covers_shown_centres_while_painting = false;
  // The win announcement covers the shown cards' centres again before the highlighting.
  bool covers_shown_centres_before_highlight = false;

  constexpr bool is_out_of_play(int number) const {
    return out_of_play[0].holds(number) || out_of_play[1].holds(number);
  }
  constexpr bool has_numbers_out_of_play() const {
    return out_of_play[0].first <= out_of_play[0].last;
  }
  constexpr bool is_wild_game() const { return wild != WildDraw::none; }
};

// The row of a key that is no game's: no analysis, no preview, the general marking, no wild
// draw; what a board does before its set-up has resolved a game.
inline constexpr GameRow kNoGame{};

// The game table, in key order (the order of `GameId`). A row names only what its game does
// differently from the defaults above; g++ 12 would warn about every member a designated
// initializer leaves to its default.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
inline constexpr auto kGameTable = std::to_array<GameRow>({
  {.id = GameId::arrow, .key = "Arrow", .title = "ARROW BINGO", .blanks = 74,
   .rules = "Make an Arrow on a Card to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::arrow, .preview = GamePreview::arrow,
   .highlight = GameHighlight::arrow_win},
  {.id = GameId::backward_forward, .key = "BackwardForward", .title = "BACKWARD/FORWARD BINGO",
   .blanks = 68,
   .rules = "#'s Containing 1 Wild Number, Front or Back, are Free. Make 3 Lines to Win.",
   .largest_count = 1000,
   .analysis = GameAnalysis::triple, .preview = GamePreview::crazy_reno,
   .wild = WildDraw::front_or_back},
  {.id = GameId::blackout_bingo, .key = "BlackoutBingo", .title = "BLACKOUT BINGO", .blanks = 72,
   .rules = "Blackout all Squares on Card to Win", .largest_count = 25000,
   .analysis = GameAnalysis::blackout_bingo, .preview = GamePreview::blackout_bingo},
  {.id = GameId::crazy_reno, .key = "CrazyReno", .title = "CRAZY RENO BINGO", .blanks = 71,
   .rules = "Numbers Ending in 2 Wild Numbers are Free. Make 3 Lines of Bingo to Win.",
   .largest_count = 1000,
   .analysis = GameAnalysis::crazy_reno, .preview = GamePreview::crazy_reno,
   .wild = WildDraw::two_last_digits},
  {.id = GameId::double_bingo, .key = "DoubleBingo", .title = "DOUBLE BINGO", .blanks = 73,
   .rules = "Make 2 Bingo Lines, Any Direction, or 1 Bingo Line and 4 Corners to Win.",
   .largest_count = 3000,
   .analysis = GameAnalysis::double_bingo, .preview = GamePreview::double_bingo,
   .win_lines = WinLines::any_line_or_four_corners},
  {.id = GameId::double_horizontal, .key = "DoubleHorizontal", .title = "DOUBLE HORIZONTAL BINGO",
   .blanks = 67, .rules = "Make 2 Horizontal Bingo Lines to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::double_horizontal, .preview = GamePreview::double_horizontal,
   .win_lines = WinLines::rows_only},
  {.id = GameId::double_postage_stamp, .key = "DoublePostageStamp",
   .title = "DOUBLE POSTAGE STAMP BINGO", .blanks = 66,
   .rules = "Make 2 Postage Stamps (a Block of 4 in a Corner) to Win.",
   .centre = CentreColouring::uncovered, .out_of_play = {{{31, 45}}}, .largest_count = 25000,
   .analysis = GameAnalysis::double_postage_stamp, .preview = GamePreview::double_postage_stamp,
   .marking = GameMarking::double_postage_stamp,
   .win_lines = WinLines::none, .win_corner_stamps = true},
  {.id = GameId::field_goal, .key = "FieldGoal", .title = "FIELD GOAL BINGO", .blanks = 72,
   .rules = "Make a Field Goal on the Card to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::field_goal, .preview = GamePreview::field_goal,
   .marking = GameMarking::field_goal,
   .covers_shown_centres_while_painting = true},
  {.id = GameId::kite_with_tail, .key = "KiteWithTail", .title = "KITE WITH A TAIL BINGO",
   .blanks = 69, .rules = "Make a Postage Stamp With a Diagonal Bingo Attached to Win.",
   .out_of_play = {{{31, 45}}}, .largest_count = 25000,
   .analysis = GameAnalysis::kite_with_tail, .preview = GamePreview::kite_with_tail,
   .marking = GameMarking::kite_with_tail, .win_corner_stamps = true,
   .covers_shown_centres_while_painting = true, .covers_shown_centres_before_highlight = true},
  {.id = GameId::large_cross, .key = "LargeCross", .title = "LARGE CROSS BINGO", .blanks = 70,
   .rules = "Make a Large Cross on the Card to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::large_cross, .preview = GamePreview::large_cross,
   .marking = GameMarking::large_cross},
  {.id = GameId::large_diamond, .key = "LargeDiamond", .title = "LARGE DIAMOND BINGO",
   .blanks = 71, .rules = "Make a Large Diamond on the Card to Win.",
   .centre = CentreColouring::uncovered, .largest_count = 25000,
   .analysis = GameAnalysis::large_diamond, .preview = GamePreview::large_diamond,
   .marking = GameMarking::large_diamond},
  {.id = GameId::large_picture_frame, .key = "LargePictureFrameBingo",
   .title = "LARGE PICTURE FRAME BINGO", .blanks = 68,
   .rules = "Make Outside Perimeter of Card to Win.",
   .centre = CentreColouring::uncovered, .largest_count = 25000,
   .analysis = GameAnalysis::large_picture_frame,
   .preview = GamePreview::large_picture_frame,
   .marking = GameMarking::large_picture_frame},
  {.id = GameId::las_vegas, .key = "LasVegas", .title = "LAS VEGAS BINGO", .blanks = 71,
   .rules = "Make One Line Any Direction and One Postage Stamp in any Corner to Win.",
   .largest_count = 3000,
   .analysis = GameAnalysis::las_vegas, .preview = GamePreview::las_vegas,
   .win_corner_stamps = true},
  {.id = GameId::layer_cake, .key = "LayerCake", .title = "LAYER CAKE BINGO", .blanks = 71,
   .rules = "Make the 1st, 3rd and 5th Horizontal Rows to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::layer_cake, .preview = GamePreview::layer_cake,
   .marking = GameMarking::layer_cake},
  {.id = GameId::letter_h, .key = "LetterH", .title = "LETTER H BINGO", .blanks = 74,
   .rules = "Make a Letter H on a Card to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::letter_h, .preview = GamePreview::letter_h},
  {.id = GameId::letter_l, .key = "LetterL", .title = "LETTER L BINGO", .blanks = 73,
   .rules = "Make the Letter L, Any Direction, to Win.",
   .centre = CentreColouring::uncovered, .largest_count = 25000,
   .analysis = GameAnalysis::letter_l, .preview = GamePreview::letter_l},
  {.id = GameId::letter_t, .key = "LetterT", .title = "LETTER T BINGO", .blanks = 73,
   .rules = "Make the Letter T, Any direction, to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::letter_t, .preview = GamePreview::letter_t},
  {.id = GameId::letter_x, .key = "LetterX", .title = "LETTER X BINGO", .blanks = 73,
   .rules = "Make Both Diagonals to Form an X to win.",
   .out_of_play = {{{31, 45}}}, .largest_count = 25000,
   .analysis = GameAnalysis::letter_x, .preview = GamePreview::letter_x,
   .marking = GameMarking::letter_x},
  {.id = GameId::lucky7, .key = "Lucky7", .title = "LUCKY 7 BINGO", .blanks = 72,
   .rules = "Make a 7 on the Card to Win.", .largest_count = 25000,
   .analysis = GameAnalysis::lucky7, .preview = GamePreview::lucky7,
   .marking = GameMarking::lucky7},
  {.id = GameId::nine_pack, .key = "NinePack", .title = "NINEPACK BINGO", .blanks = 72,
   .rules = "Make a 3 X 3 Block to Win.  Free Space Counts.", .largest_count = 25000,
   .analysis = GameAnalysis::nine_pack, .preview = GamePreview::nine_pack,
   .highlight = GameHighlight::nine_pack},
  {.id = GameId::odd_even_blackout_bingo, .key = "OddEvenBlackoutBingo",
   .title = "ODD/EVEN BLACKOUT BINGO", .blanks = 68,
   .rules = "Blackout all Squares on Card to Win.  Odd or Even Numbers Free By 1st Number.",
   .largest_count = 25000,
   .analysis = GameAnalysis::blackout_bingo, .preview = GamePreview::blackout_bingo,
   .wild = WildDraw::odd_even},
  {.id = GameId::old_fashioned_bo, .key = "OldFashionedB&O",
   .title = "OLD FASHIONED B & O BINGO", .blanks = 67,
   .rules = "Fill the B Column and the O Column to win.",
   .centre = CentreColouring::uncovered, .out_of_play = {{{16, 60}}}, .largest_count = 25000,
   .analysis = GameAnalysis::old_fashioned_bo, .preview = GamePreview::old_fashioned_bo,
   .marking = GameMarking::general_centre_untouched},
  {.id = GameId::reno, .key = "Reno", .title = "RENO BINGO", .blanks = 74,
   .rules = "Numbers Ending in 1 Wild Number are Free. Make 2 Lines of Bingo to Win.",
   .largest_count = 3000, .first_pattern_step = 13,
   .analysis = GameAnalysis::reno, .preview = GamePreview::reno, .wild = WildDraw::last_digit},
  {.id = GameId::single_bingo, .key = "SingleBingo", .title = "SINGLE BINGO", .blanks = 73,
   .rules = "Make One Line of Bingo Any Direction to Win.  Corners Not Good.",
   .largest_count = 3000,
   .analysis = GameAnalysis::single_bingo, .preview = GamePreview::single_bingo},
  {.id = GameId::single_hardway, .key = "SingleHardway", .title = "SINGLE HARDWAY BINGO",
   .blanks = 69,
   .rules = "Make 1 Line of Bingo Any Direction, w/o Free Space, to Win.  Corners Not Good.",
   .centre = CentreColouring::uncovered, .largest_count = 3000,
   .analysis = GameAnalysis::single_hardway, .preview = GamePreview::single_hardway,
   .marking = GameMarking::general_centre_untouched},
  {.id = GameId::six_pack, .key = "SixPack", .title = "SIXPACK BINGO", .blanks = 73,
   .rules = "Make a 2 X 3 or 3 X 2 Block to Win.  Free Space Counts.", .largest_count = 25000,
   .analysis = GameAnalysis::six_pack, .preview = GamePreview::six_pack,
   .highlight = GameHighlight::six_pack},
  {.id = GameId::small_picture_frame, .key = "SmallPictureFrame",
   .title = "SMALL PICTURE FRAME BINGO", .blanks = 68,
   .rules = "Fill the 8 spaces Around the Free Space to Win.",
   .out_of_play = {{{1, 15}, {61, 75}}}, .largest_count = 25000,
   .analysis = GameAnalysis::small_picture_frame, .preview = GamePreview::small_picture_frame,
   .marking = GameMarking::small_picture_frame, .repaint = GameRepaint::small_picture_frame,
   .covers_shown_centres_while_painting = true},
  {.id = GameId::triple, .key = "Triple", .title = "TRIPLE BINGO", .blanks = 73,
   .rules = "Make 3 Lines of Bingo, any direction, to Win.  4 Corners Not Good as Bingo.",
   .largest_count = 1000,
   .analysis = GameAnalysis::triple, .preview = GamePreview::crazy_reno},
});
// clang-format on
#pragma GCC diagnostic pop

static_assert(
    [] {
      for (std::size_t row = 0; row < kGameTable.size(); ++row) {
        if (static_cast<std::size_t>(kGameTable[row].id) != row) return false;
        if (row > 0 && !(kGameTable[row - 1].key < kGameTable[row].key)) return false;
      }
      return true;
    }(),
    "the game table lists every game once, in the order of GameId and of the keys");

// The row of a game named in code.
constexpr const GameRow& game_row(GameId game) {
  return kGameTable[static_cast<std::size_t>(game)];
}

// The row of `key`, or null when no game has that key.
const GameRow* find_game(std::string_view key);

// The row of `key`, or `kNoGame` when no game has that key.
const GameRow& game_row(std::string_view key);

}  // namespace callora
