// The blink cues of the board's next step, the celebration after a win, and the card font size.
#include "game/play/board_play.h"
#include "game/play/card_generation.h"
#include "game/play/cue_colors.h"
#include "platform/random/random_source.h"

namespace callora {

namespace {

// During the celebration, one "BINGO" is printed every 50 ms, so the prints quickly cover the
// board.
constexpr int kCelebrationIntervalMs = 50;

// Shows the colour of a two-phase cue for its phase, then moves to the other phase.
void blink(std::int16_t& phase, const BlinkColors& colors, platform::forms::Control& control) {
  // Only phase 1 shows phase1; any other value, 0 included, shows phase2. The flip then gives 2
  // after 1 and 1 after anything else, so a cue started at 0 runs 0, 1, 2, 1, 2, and so on.
  control.set_back_color(phase == 1 ? colors.phase1 : colors.phase2);
  phase = static_cast<std::int16_t>(phase == 1 ? 2 : 1);
}

// A counter at 5 or above stops its cue; finish_wild_draw sets WildNumberBlink to 5 to stop the
// wild cue and CompGenNoBlink to 1 to start the draw-button cue.
bool running(std::int16_t phase) {
  return phase < 5;
}

}  // namespace

// Each tick advances every running cue on its own. While the card-count cue runs, the draw button
// is disabled again on each tick, so enabling it elsewhere lasts only until the next tick.
void BoardPlay::Timer2_Timer() {
  if (running(state_.NumberCardsBlink)) {
    board_.CompGenNo->set_enabled(false);
    blink(state_.NumberCardsBlink, kNumberCardsBlink, *board_.NumberCards);
  }
  if (running(state_.NumberPlayersBlink)) {
    blink(state_.NumberPlayersBlink, kNumberPlayersBlink, *board_.NumberPlayers[1]);
  }
  if (running(state_.CompGenNoBlink)) {
    blink(state_.CompGenNoBlink, kCompGenNoBlink, *board_.CompGenNo);
  }
  if (running(state_.StatusColorStep)) {
    // A step below 1, such as 0, is read as 1. Steps go 1, 2, 3, 4, 1, and never reach 5, so the
    // status cycle never stops by itself.
    const int step = state_.StatusColorStep >= 1 ? state_.StatusColorStep : 1;
    board_.Text2->set_back_color(kStatusCycleColors[step]);
    state_.StatusColorStep = static_cast<std::int16_t>(step == 4 ? 1 : step + 1);
  }
  if (running(state_.WildNumberBlink)) {
    blink(state_.WildNumberBlink, kWildNumberBlink, *board_.WildNumber);
  }
}

// The timer disables itself and enables the draw button first; with no winner that ends it after
// one tick. With a winner it starts again at 50 ms and prints one "BINGO" each tick.
void BoardPlay::Timer5_Timer() {
  board_.Timer5->set_enabled(false);
  board_.CompGenNo->set_enabled(true);
  if (state_.WinnerCount <= 0) return;
  board_.Timer5->set_interval_ms(kCelebrationIntervalMs);
  board_.Timer5->set_enabled(true);

  platform::random::RandomSource& random = board_.random();
  // With range 17000 and base 1, x falls in 1 to 17000; y falls in 1 to 12000 and the font size in
  // 1 to 72.
  const int x = draw_integer(random, 17'000, 1);
  const int y = draw_integer(random, 12'000, 1);
  const int size = draw_integer(random, 72, 1);
  board_.set_current_x(x);
  board_.set_current_y(y);
  board_.set_font_size(size);
  // Bold and italic flip on each print, so the style of successive prints alternates.
  board_.set_font_bold(!board_.font().bold);
  board_.set_font_italic(!board_.font().italic);
  // Colour numbers 1 to 15 match the 15 entries of the one-based celebration table exactly.
  const int color_number = draw_integer(random, 15, 1);
  board_.set_fore_color(kCelebrationColors[color_number]);
  board_.print("BINGO");
  board_.ReturnMain->set_visible(true);
}

void BoardPlay::choose_card_font_size(int points) {
  // The size is stored first because ChangeBingoCardFont reads it from state rather than taking a
  // parameter.
  state_.CardFontSize = static_cast<std::int16_t>(points);
  ChangeBingoCardFont();
}

void BoardPlay::ChangeBingoCardFont() {
  // Every square of every shown slot gets the stored size, including slots showing no card.
  for (int square = 1; square <= kSquares; ++square) {
    for (int slot = 1; slot <= kShownSlots; ++slot) {
      board_.BingoCard[slot][square]->set_font_size(state_.CardFontSize);
    }
  }
}

}  // namespace callora
