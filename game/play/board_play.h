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
  // Which cards the slots' "Card" and "Player" panels name: cards 1 to 10 as dealt, or the
  // ranked `TopCards`.
  enum class SlotCards { dealt, top_cards };
  void write_slot_owners(SlotCards cards);
  void show_drawn_number();

  // The two repaints share their steps; the small picture frame's writes only the inner
  // block of each slot and announces a win without totals or highlighting.
  void Repaint(GameRepaint repaint);
  void paint_slot_squares(int slot, int card, SquareMask painted);
  // The 16 squares around a slot's inner block, from the same card, in the uncovered colours.
  void write_outer_squares(int slot, int card);
  enum class CentreMark { covered, uncovered };
  // Covers or uncovers square 13 of the cards shown in the slots.
  void mark_shown_centres(CentreMark mark);
  void announce_win(GameRepaint repaint);
  void show_winner_frames();
  void highlight_winners();
  void hand_back_board();

  void draw_odd_even_wild();
  void draw_front_or_back_wild();
  // One wild last digit, or two (`WildDraw::last_digit` or `two_last_digits`).
  void draw_last_digit_wild(WildDraw wild);
  void take_out_of_play(const NumberSet& wild);
  // Whether the end of a wild draw repaints the cards (and gives the arrow pointer back), or
  // the draw has repainted them already.
  enum class WildRepaint { done, now };
  void finish_wild_draw(WildRepaint repaint);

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
