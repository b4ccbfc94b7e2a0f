// The wild draw of the four wild games: the wild value, the numbers it puts out of play and
// the squares it covers on every card.
#include <string>

#include "game/play/board_play.h"
#include "game/play/card_generation.h"
#include "game/play/wild_numbers.h"
#include "platform/loop/event_loop.h"
#include "platform/random/random_source.h"

namespace callora {

using platform::forms::MousePointer;

namespace {

// The pause lets the click sound play before the repaint and the change of cues.
constexpr int kClickComputerNumberPauseMs = 2000;
constexpr double kWildCaptionFontSize = 9;
// A first digit that matches no digit: the games with one wild digit keep it.
constexpr int kNoFirstDigit = 11;

// A draw of 1 to 10 as a digit: 1 to 9 stand for themselves, 10 for 0.
int digit_of_draw(int draw) {
  // For example, a draw of 10 gives 0 and a draw of 3 gives 3.
  return draw == 10 ? 0 : draw;
}

}  // namespace

void BoardPlay::WildNumber_Click() {
  const WildDraw wild = program_.game().wild;
  if (wild == WildDraw::none) return;  // only the wild games have a wild value to draw
  // Each wild draw reseeds the generator from the clock. The wild button is disabled afterwards in
  // finish_wild_draw.
  board_.random().reseed_from_clock();
  board_.set_mouse_pointer(MousePointer::hourglass);
  switch (wild) {
    case WildDraw::none:
      break;
    case WildDraw::odd_even:
      draw_odd_even_wild();
      break;
    case WildDraw::front_or_back:
      draw_front_or_back_wild();
      break;
    case WildDraw::last_digit:
    case WildDraw::two_last_digits:
      draw_last_digit_wild(wild);
      break;
  }
}

void BoardPlay::draw_odd_even_wild() {
  // A draw of 2 means even. This game also sets the called count to the set's size (38 or 37),
  // covers the centres after the wild numbers and repaints itself, so finish_wild_draw is told not
  // to repaint. The arrow pointer comes back through PrintToScreen's hand_back_board.
  wild_digit_ = static_cast<std::int16_t>(draw_integer(board_.random(), 2, 1));
  const bool even = wild_digit_ == 2;
  wild_text_ = even ? "EVEN" : "ODD";
  board_.WildNumber->set_font_size(kWildCaptionFontSize);
  board_.WildNumber->set_caption(wild_text_ + " Wild");
  const NumberSet wild = odd_even_wild_numbers(even ? Parity::even : Parity::odd);
  take_out_of_play(wild);
  state_.NumbersCalledCount = static_cast<std::int16_t>(wild.count());
  cover_wild_numbers(program_.Cards, wild);
  cover_centres(program_.Cards);
  analyses_.AnalyzeBlackOutBingo();
  PrintToScreen();
  finish_wild_draw(WildRepaint::done);
}

void BoardPlay::draw_front_or_back_wild() {
  // The digit is 1 to 6. For example, 3 takes out 3, 13, 23, 43, 53, 63, 73 and 30 to 39, which is
  // 17 numbers.
  wild_digit_ = static_cast<std::int16_t>(draw_integer(board_.random(), 6, 1));
  wild_text_ = std::to_string(wild_digit_);
  board_.WildNumber->set_font_size(kWildCaptionFontSize);
  board_.WildNumber->set_caption(wild_text_ + " is Wild");
  cover_centres(program_.Cards);
  const NumberSet wild = front_or_back_wild_numbers(wild_digit_);
  take_out_of_play(wild);
  cover_wild_numbers(program_.Cards, wild);
  analyses_.AnalyzeCrazyReno();
  finish_wild_draw(WildRepaint::now);
}

// With two digits, the first digit is drawn first and the second is redrawn until it differs.
// Draws of 10 and 4 give first 0 and digit 4, the caption "4, 0 are Wild", and the numbers 10 to
// 70 by tens plus 4, 14, ..., 74.
void BoardPlay::draw_last_digit_wild(WildDraw wild_draw) {
  const bool two_digits = wild_draw == WildDraw::two_last_digits;
  platform::random::RandomSource& random = board_.random();
  int first_digit = kNoFirstDigit;
  std::string first_text;
  if (two_digits) {
    first_digit = digit_of_draw(draw_integer(random, 10, 1));
    first_text = std::to_string(first_digit);
  }
  int digit = digit_of_draw(draw_integer(random, 10, 1));
  while (digit == first_digit) digit = digit_of_draw(draw_integer(random, 10, 1));
  wild_digit_ = static_cast<std::int16_t>(digit);
  wild_text_ = std::to_string(digit);

  board_.WildNumber->set_font_size(kWildCaptionFontSize);
  board_.WildNumber->set_caption(wild_text_ + " is Wild");
  // The two-digit caption replaces the single-digit one set just before it.
  if (two_digits) board_.WildNumber->set_caption(wild_text_ + ", " + first_text + " are Wild");
  cover_centres(program_.Cards);
  NumberSet wild = last_digit_wild_numbers(digit);
  if (two_digits) wild |= last_digit_wild_numbers(first_digit);
  take_out_of_play(wild);
  cover_wild_numbers(program_.Cards, wild);
  // The two-digit game is analysed as Crazy Reno and the one-digit game as Double Bingo.
  if (two_digits) {
    analyses_.AnalyzeCrazyReno();
  } else {
    analyses_.AnalyzeDoubleBingo();
  }
  finish_wild_draw(WildRepaint::now);
}

// Each wild number's panel is hidden and the number is marked used (UsedNumbers(n) = n), which
// draw_computer_number treats as out of play. Numbers outside the set are left untouched.
void BoardPlay::take_out_of_play(const NumberSet& wild) {
  for (int number = 1; number <= kNumbers; ++number) {
    if (!wild.test(static_cast<std::size_t>(number))) continue;
    board_.BingoNumbers[number]->set_visible(false);
    state_.UsedNumbers[number] = static_cast<std::int16_t>(number);
  }
}

// The click sound plays, then the event loop pauses 2 s before any repaint. Setting
// WildNumberBlink to 5 stops the wild cue, CompGenNoBlink at 1 starts the draw-button cue, and
// Timer2 restarts to run them.
void BoardPlay::finish_wild_draw(WildRepaint repaint) {
  board_.ClickComputerNumberSound.Play();
  board_.loop().pause(kClickComputerNumberPauseMs);
  if (repaint == WildRepaint::now) PrintToScreen();
  board_.Timer3->set_enabled(false);
  board_.WildNumber->set_enabled(false);
  board_.CompGenNo->set_enabled(true);
  state_.WildNumberBlink = 5;
  state_.CompGenNoBlink = 1;
  if (repaint == WildRepaint::now) board_.set_mouse_pointer(MousePointer::arrow);
  board_.Timer2->set_enabled(true);
}

}  // namespace callora
