// The repaint after every analysis: the ten displayed cards, the counters and, at a win, the
// announcement with the winning shapes painted.
#include <algorithm>
#include <string>

#include "game/board/board_layout.h"
#include "game/play/board_play.h"
#include "game/play/play_texts.h"
#include "game/state/card_shapes.h"

namespace callora {

using platform::forms::MousePointer;

void BoardPlay::PrintToScreen() {
  Repaint(GameRepaint::whole_card);
}

void BoardPlay::PrintToScreenSmallPictureFrame() {
  Repaint(GameRepaint::small_picture_frame);
}

// The steps run in this order: counters and captions, background reset, numbers and covered
// colours, the outer ring, then the win or a beep. Last, hand_back_board restarts Timer2 and
// enables the draw button. The "?" caption clears the drawn number until the next draw.
void BoardPlay::Repaint(GameRepaint repaint) {
  const bool small_picture_frame = repaint == GameRepaint::small_picture_frame;
  const bool win = state_.WinnerCount > 0;
  // The win sound starts before any painting.
  if (win) board_.bingosound.Play();

  write_slot_owners(SlotCards::top_cards);
  board_.ShowGeneratedNumber->set_caption("?");
  board_.NumbersCalled->set_caption(with_number("#'s Called:", state_.NumbersCalledCount));
  board_.Text7->set_text("Last # Called:   " + state_.CalledLetter + " " +
                         std::to_string(state_.ComputerNumber));

  // The background of every square repainted, square by square across the slots; the small
  // picture frame resets squares 7 to 19.
  const int first_square = small_picture_frame ? 7 : 1;
  // Only backgrounds are reset here; paint_slot_squares below recolours covered squares and sets
  // every caption and text colour.
  const int last_square = small_picture_frame ? 19 : kSquares;
  for (int square = first_square; square <= last_square; ++square) {
    for (int slot = 1; slot <= kShownSlots; ++slot) {
      board_.BingoCard[slot][square]->set_back_color(kUncoveredBackColor);
    }
  }

  // Covering the shown cards' centres makes the centre paint in the covered colours. The later
  // uncovered pass clears the centre on every shown card, even one that was covered before.
  const bool cover_centres = program_.game().covers_shown_centres_while_painting;
  if (cover_centres) mark_shown_centres(CentreMark::covered);
  const SquareMask painted = small_picture_frame ? kInnerBlock : kAllSquares;
  for (int slot = 1; slot <= kShownSlots; ++slot) {
    // TopCards(slot) is the card shown in each slot; a card outside the tables leaves that slot
    // with only the reset background.
    paint_slot_squares(slot, state_.TopCards[slot], painted);
  }
  // The ring outside the inner block shows the same card as the block, never another one.
  if (small_picture_frame) {
    for (int slot = 1; slot <= kShownSlots; ++slot) {
      write_outer_squares(slot, state_.TopCards[slot]);
    }
  }
  if (cover_centres) mark_shown_centres(CentreMark::uncovered);

  // A win announces itself; without one, a beep marks the end of the analysis.
  if (win) {
    announce_win(repaint);
  } else {
    board_.sound().beep();
  }
  hand_back_board();
}

// Uncovered squares keep the background set by Repaint and only get the uncovered text colour. The
// centre's caption is always "F", whatever number the table holds there.
void BoardPlay::paint_slot_squares(int slot, int card, SquareMask painted) {
  if (!is_card_in_tables(card)) return;  // a card outside the tables has nothing to show
  const CardTables& cards = program_.Cards;
  for (int square = 1; square <= kSquares; ++square) {
    if (!has_square(painted, square)) continue;
    BoardForm::Panel3D* panel = board_.BingoCard[slot][square];
    panel->set_caption(std::to_string(cards.number(square, card)));
    const bool covered = cards.covered(square, card) == 1;
    if (covered) {
      panel->set_back_color(kCoveredBackColor);
      panel->set_fore_color(kCoveredForeColor);
    } else {
      panel->set_fore_color(kUncoveredForeColor);
    }
    if (square == kCentreSquare) panel->set_caption("F");
  }
}

// The outer ring is always painted uncovered, so covers outside the inner block never show in the
// small picture frame repaint.
void BoardPlay::write_outer_squares(int slot, int card) {
  if (!is_card_in_tables(card)) return;
  for (int square = 1; square <= kSquares; ++square) {
    if (has_square(kInnerBlock, square)) continue;
    BoardForm::Panel3D* panel = board_.BingoCard[slot][square];
    panel->set_caption(std::to_string(program_.Cards.number(square, card)));
    panel->set_back_color(kUncoveredBackColor);
    panel->set_fore_color(kUncoveredForeColor);
  }
}

// Writes the centre's covered flag only for cards that are in the tables and shown in a slot;
// other cards keep their centre as it was.
void BoardPlay::mark_shown_centres(CentreMark mark) {
  const bool covered = mark == CentreMark::covered;
  for (int slot = 1; slot <= kShownSlots; ++slot) {
    const int card = state_.TopCards[slot];
    if (is_card_in_tables(card)) program_.Cards.set_covered(kCentreSquare, card, covered);
  }
}

void BoardPlay::announce_win(GameRepaint repaint) {
  for (int number = 1; number <= kNumbers; ++number) {
    // Clearing UsedNumbers makes all 75 numbers free again for the next game's draws.
    state_.UsedNumbers[number] = 0;
  }
  board_.TurnOffBingoObjects();
  // The small picture frame repaint shows only the winner frames and celebration, skipping the
  // totals and the highlight.
  if (repaint == GameRepaint::small_picture_frame) {
    show_winner_frames();
    return;
  }
  board_.TotalNumbersCalledEnd->set_caption(
      with_number("Total Numbers Called:   ", state_.NumbersCalledCount));
  board_.LastNumberCalled->set_caption("Last Number Called:   " + state_.CalledLetter + " " +
                                       std::to_string(state_.ComputerNumber));
  board_.TotalNumbersCalledEnd->set_visible(true);
  board_.LastNumberCalled->set_visible(true);
  show_winner_frames();
  if (program_.game().covers_shown_centres_before_highlight)
    mark_shown_centres(CentreMark::covered);
  highlight_winners();
}

void BoardPlay::show_winner_frames() {
  // Only ten frames exist: the winners beyond them are counted but not shown.
  const int winners = state_.WinnerCount;
  for (int winner = 1; winner <= std::min(winners, kShownSlots); ++winner) {
    board_.BingoWord[static_cast<std::size_t>(winner - 1)]->set_visible(true);
  }
  board_.Timer5->set_enabled(true);
}

void BoardPlay::highlight_winners() {
  const int winners = state_.WinnerCount;
  // Extra highlight passes switch on at winner-count thresholds. Six pack with 5 winners runs
  // SixPack, SixPack1 and SixPack2; nine pack with 6 or more runs both passes.
  switch (program_.game().highlight) {
    case GameHighlight::arrow_win:
      highlighter_.HighLightArrowWin();
      break;
    case GameHighlight::nine_pack:
      highlighter_.HighLightNinePack();
      if (winners > 5) highlighter_.HighLightNinePack1();
      break;
    case GameHighlight::six_pack:
      highlighter_.HighLightSixPack();
      if (winners > 2) highlighter_.HighLightSixPack1();
      if (winners > 4) highlighter_.HighLightSixPack2();
      if (winners > 6) highlighter_.HighLightSixPack3();
      if (winners > 8) highlighter_.HighLightSixPack4();
      break;
    case GameHighlight::bingo_win:
      highlighter_.HighLightBingowin();
      break;
  }
}

void BoardPlay::hand_back_board() {
  // Timer2 restarts the blink cues and the draw button is enabled again, so the next number can be
  // drawn.
  board_.Timer2->set_enabled(true);
  board_.CompGenNo->set_enabled(true);
  board_.set_mouse_pointer(MousePointer::arrow);
}

}  // namespace callora
