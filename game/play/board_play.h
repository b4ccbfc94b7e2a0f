#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/analysis/analyses.h"
#include "game/board/board_form.h"
#include "game/highlight/highlighter.h"
#include "game/play/call_marking.h"
#include "game/play/wild_numbers.h"
#include "game/state/board_state.h"
#include "game/state/program_state.h"

namespace callora {

// The game's steps on one board: choosing the cards and the players, dealing the cards, the
// computer draw and the wild draw, calling a number and marking it on every card, running the
// game's analysis, repainting the ten displayed cards with the win announcement, the blink cues,
// the celebration and the card font size. It sets the handlers of the board's controls and
// timers when it is attached, and lives exactly as long as the board.
class BoardPlay : public BoardPart {
 public:
  explicit BoardPlay(BoardForm& board);

  // --- cards, players and card generation ---
  void NumberCards_Click();
  void NumberofCards_Click();
  void NumberPlayers_Click(int index);
  void numberofplayers_Click();
  void Timer3_Timer();

  // --- the computer draw ---
  void CompGenNo_Click();
  void TurnOnBingoNumbers();

  // --- calling and marking ---
  // The click on number panel `number` (1 to 75).
  void BingoNumbers_Click(int number);
  void EnterBingoNumber();

  // --- the repaint ---
  void PrintToScreen();
  void PrintToScreenSmallPictureFrame();

  // --- the wild draw ---
  void WildNumber_Click();

  // --- cues, celebration, font size ---
  void Timer2_Timer();
  void Timer5_Timer();
  // A size item of the "Bingo Card Numbers" menu: sets `CardFontSize`, then applies it.
  void choose_card_font_size(int points);
  void ChangeBingoCardFont();

  Analyses& analyses() { return analyses_; }

  // The wild pick of the last wild draw on this board.
  std::int16_t WildDigit() const { return wild_digit_; }
  const std::string& WildText() const { return wild_text_; }

 private:
  void wire_handlers();
  void run_analysis();
  void deal_batch();
  void arm_next_step_after_generation();
  void show_first_cards();
  void write_slot_owners(bool from_top_cards);
  void show_drawn_number();

  // The two repaints share their steps; the small picture frame's writes only the inner
  // block of each slot and announces a win without totals or highlighting.
  void Repaint(bool small_picture_frame);
  void paint_slot_squares(int slot, int card, SquareMask painted);
  // The 16 squares around a slot's inner block, from the same card, in the uncovered colours.
  void write_outer_squares(int slot, int card);
  void cover_shown_centres(bool covered);
  void announce_win(bool small_picture_frame);
  void show_winner_frames();
  void highlight_winners();
  void hand_back_board();

  void draw_odd_even_wild();
  void draw_front_or_back_wild();
  void draw_last_digit_wild(bool two_digits);
  void take_out_of_play(const NumberSet& wild);
  void finish_wild_draw(bool repaint);

  bool is_card_in_tables(int card) const;

  BoardForm& board_;
  ProgramState& program_;
  BoardState& state_;
  Analyses analyses_;
  Highlighter highlighter_;

  std::int16_t wild_digit_ = 0;
  std::string wild_text_;
};

}  // namespace callora
