/*
 * Sets up and closes the board window for one game. `Form_Load` resets the board's counters, blink
 * steps and used numbers, resolves the game once through the program state, and then shapes the
 * board from that game's row: the rules text, the caption, the numbers out of play, the centre
 * colouring and the card counts on offer. It ends by playing a click, pausing through the event
 * loop and only then starting `Timer2`. `TurnOffBingoObjects` hides panels, and both ways back to
 * the menu unload the board.
 */
#include <string>

#include "game/board/board_caption.h"
#include "game/board/board_form.h"
#include "game/board/board_layout.h"
#include "platform/loop/event_loop.h"

namespace callora {

using platform::forms::Frame3D;
using platform::forms::MousePointer;
using platform::forms::Panel3D;
using platform::forms::TextBox;

namespace {

// Length in milliseconds of the blocking pause at the end of set-up, run through the event loop.
constexpr int kSetUpPauseMs = 500;

}  // namespace

void BoardForm::Form_Load() {
  BoardState& board = state();
  ProgramState& shared = program();

  board.GenerateFrom = 1;
  board.GenerateTo = 50;

  for (TextBox* box : {Text1, Text2, Text3, Text4, Text5}) box->set_enabled(false);

  NumberCards->set_visible(true);
  NumberofCards->set_visible(false);
  NumberofPlayers->set_visible(false);
  NumberPlayers[1]->set_visible(true);
  NumberPlayers[1]->set_enabled(false);
  CompGenNo->set_enabled(false);
  WildNumber->set_enabled(false);

  // `BoardState` outlives the window, so each counter and blink step has to start again on every
  // load.
  board.NumberCardsBlink = 1;
  board.NumberPlayersBlink = 5;
  board.StatusColorStep = 5;
  board.CompGenNoBlink = 5;
  board.WildNumberBlink = 5;

  ShowGeneratedNumber->set_caption("?");

  // The game is resolved here, once; every step of this board asks its row.
  shared.resolve_game();
  const GameRow& game = shared.game();

  board.PreviewStamp = 1;
  // The row's first pattern step, narrowed to the 16-bit field.
  board.PatternStep = static_cast<std::int16_t>(game.first_pattern_step);

  shared.Cards.set_in_play(0);
  board.ComputerNumber = 0;
  board.WinnerCount = 0;
  board.NumbersCalledCount = 0;
  board.GenerationMark = 1;
  // No status line and no "Last # Called" may show counts or a letter of an earlier game.
  board.CardsAway.fill(0);
  board.CalledLetter.clear();

  for (TextBox* box : {Text1, Text2, Text3, Text4, Text5}) box->set_back_color(0xFFFFFF);

  // Clears only numbers 1 to `kNumbers`; the one-based array is never touched at index 0.
  for (int number = 1; number <= kNumbers; ++number) board.UsedNumbers[number] = 0;

  // The players list always offers 1 to 100, whatever the game.
  for (int players = 1; players <= 100; ++players)
    NumberofPlayers->add_item(std::to_string(players));

  Text2->set_text("Click on # Cards ");

  // Compared by address, not by value: for `kNoGame` the rules, caption, out-of-play numbers,
  // centre colour and card counts are all skipped, and no card count is offered.
  if (&game != &kNoGame) {
    Text1->set_text(std::string(game.rules));
    set_caption(board_caption(game));
    if (game.has_numbers_out_of_play()) {
      for (int number = 1; number <= kNumbers; ++number) {
        if (game.is_out_of_play(number)) {
          // An out-of-play number is stored as its own value instead of 0; its panels are then
          // hidden in one pass after the loop.
          board.UsedNumbers[number] = static_cast<std::int16_t>(number);
        }
      }
      TurnOffBingoObjects(game);
    }
    if (game.centre == CentreColouring::covered) {
      TurnOnFree();
    } else {
      TurnOffFree();
    }
    // Steps of 100 up to `largest_count`: with 350, the list offers 100, 200 and 300; any value
    // below 100 adds nothing.
    for (int count = 100; count <= game.largest_count; count += 100) {
      NumberofCards->add_item(std::to_string(count));
    }
  }

  // All 250 squares go back to 13-point Arial and are enabled, matching `CardFontSize`.
  board.CardFontSize = 13;
  for (int slot = 1; slot <= kShownSlots; ++slot) {
    for (int square = 1; square <= kSquares; ++square) {
      Panel3D* panel = BingoCard[slot][square];
      panel->set_font_size(13);
      panel->set_font_name("Arial");
      panel->set_enabled(true);
    }
  }

  set_mouse_pointer(MousePointer::arrow);

  // From here on a step that fails is passed over: a clip that cannot play stays silent.
  ClickCardSound.Play();
  // The blink cues on `Timer2` start only after this pause.
  loop().pause(kSetUpPauseMs);
  Timer2->set_enabled(true);
}

// Only hides panels; `Form_Load` marks these numbers used on its own.
void BoardForm::TurnOffBingoObjects(const GameRow& game) {
  for (int number = 1; number <= kNumbers; ++number) {
    if (game.is_out_of_play(number)) BingoNumbers[number]->set_visible(false);
  }
}

void BoardForm::TurnOffBingoObjects() {
  for (int number = 1; number <= kNumbers; ++number) {
    BingoNumbers[number]->set_visible(false);
  }
  Frame2->set_visible(false);
  Combinations->set_visible(false);
  for (Frame3D* frame : BingoWord) frame->set_visible(false);
  for (Panel3D* letter : {Bingo_B, Bingo_I, Bingo_N, Bingo_G, Bingo_O}) letter->set_visible(false);
  for (int square = 1; square <= kSquares; ++square) {
    BingoCombinations[square]->set_visible(false);
  }
  BingoNumbersBackColor->set_visible(false);
  for (Panel3D* panel : {WildNumber, NumberCards, NumberPlayers[1], NumbersCalled, CompGenNo}) {
    panel->set_visible(false);
  }
  for (TextBox* box : {Text1, Text2, Text3, Text4, Text5, Text7}) box->set_visible(false);
  ShowGeneratedNumber->set_visible(false);
  PossibleCombinations->set_visible(false);
}

void BoardForm::TurnOnFree() {
  colour_centres(kCoveredForeColor, kCoveredBackColor);
}

void BoardForm::TurnOffFree() {
  colour_centres(kUncoveredForeColor, kUncoveredBackColor);
}

// Touches only the centre square of each of the ten slots and leaves the other squares as they
// are.
void BoardForm::colour_centres(Color fore, Color back) {
  for (int slot = 1; slot <= kShownSlots; ++slot) {
    Panel3D* centre = BingoCard[slot][kCentreSquare];
    centre->set_back_color(back);
    centre->set_fore_color(fore);
  }
}

void BoardForm::End_Form_Click() {
  BoardState& board = state();
  // `UsedNumbers` is cleared before closing, which `ReturnMain_Click` does not do.
  for (int number = 1; number <= kNumbers; ++number) board.UsedNumbers[number] = 0;
  unload();
}

void BoardForm::ReturnMain_Click() {
  unload();
}

}  // namespace callora
