// Choosing the number of cards and players, and dealing the cards 50 a tick.
#include <string>
#include <utility>

#include "game/play/board_play.h"
#include "game/play/card_generation.h"
#include "game/play/cue_colors.h"
#include "game/play/play_texts.h"
#include "game/play/wild_numbers.h"
#include "platform/loop/event_loop.h"
#include "platform/random/random_source.h"

namespace callora {

using platform::forms::MousePointer;
using platform::forms::PanelLook;

namespace {

// Blocking pauses, in milliseconds, that follow each cue sound before the window takes the next
// click.
constexpr int kSelectCardsPauseMs = 3000;
constexpr int kClickPlayersPauseMs = 2400;
constexpr int kSelectPlayersPauseMs = 3000;
constexpr int kClickWildPauseMs = 2000;
constexpr int kClickComputerNumberPauseMs = 3000;

// Cards dealt on each Timer3 tick; GenerateFrom and GenerateTo both move on by this much.
constexpr int kCardsPerTick = 50;
constexpr int kGeneratingSoundEvery = 431;
// With 2000 cards the cutoff is 2000 − 1001 = 999, so the sound plays at cards 1, 431 and 862.
// With 1000 cards the cutoff is −1, so it never plays.
constexpr int kGeneratingSoundTail = 1001;  // the sound plays only with this many cards to come

// Tells the window what the ten shown cards' squares will show once play starts: every number of
// a square's column (the centre's "F"), covered and uncovered, so that it can prepare them
// while the cards are dealt.
void foresee_square_looks(BoardForm& board) {
  // Each column gets one batch for its ordinary squares. The centre's column also gets a second
  // batch for the centre alone.
  for (int column = 0; column < 5; ++column) {
    for (const bool centre : {false, true}) {
      if (centre && column != column_of(kCentreSquare)) continue;
      platform::forms::ForeseenLooks foreseen;
      for (int slot = 1; slot <= kShownSlots; ++slot) {
        for (int row = 0; row < 5; ++row) {
          const int square = square_at(column, row);
          // A square joins the batch whose centre flag matches its own, so the centre column's
          // ordinary batch holds 4 squares per slot.
          if ((square == kCentreSquare) == centre)
            foreseen.panels.push_back(board.BingoCard[slot][square]);
        }
      }
      // The squares' own font and bevel (the same for all), enabled.
      PanelLook look = foreseen.panels.front()->look();
      look.enabled = true;
      // Column c holds the numbers 15c+1 to 15c+15; for example, column 2 gives 31 to 45.
      for (int number = column * 15 + 1; number <= column * 15 + 15; ++number) {
        look.caption = centre ? std::string("F") : std::to_string(number);
        // Each caption gets two looks, uncovered first and then covered.
        for (const auto& [back, fore] : {std::pair{kUncoveredBackColor, kUncoveredForeColor},
                                         std::pair{kCoveredBackColor, kCoveredForeColor}}) {
          look.back_color = back;
          look.fore_color = fore;
          foreseen.looks.push_back(look);
        }
        // The centre shows only "F", so its batch stops after the first number, with two looks in
        // all.
        if (centre) break;
      }
      // One call for each batch, so six in all: five columns plus the centre.
      board.foresee_looks(std::move(foreseen));
    }
  }
}

}  // namespace

void BoardPlay::NumberCards_Click() {
  board_.set_mouse_pointer(MousePointer::hourglass);
  board_.SelectCardsSound.Play();
  board_.loop().pause(kSelectCardsPauseMs);
  board_.NumberofCards->set_visible(true);
  board_.set_mouse_pointer(MousePointer::arrow);
  state_.NumberCardsBlink = 5;
  board_.NumberCards->set_back_color(kNumberCardsCueColor);
  board_.Text2->set_text("Choose Number of Cards.");
}

void BoardPlay::NumberofCards_Click() {
  const int index = board_.NumberofCards->list_index();
  if (index < 0) return;  // no entry chosen: nothing to fix
  board_.set_mouse_pointer(MousePointer::hourglass);
  // List entry i chooses 100·(i+1) cards, so entry 0 is 100 and entry 2 is 300.
  program_.Cards.choose_count(index * 100 + 100);
  board_.NumberofCards->set_visible(false);
  board_.NumberCards->set_caption(with_number("# Cards", program_.Cards.in_play()));
  board_.ClickPlayersSound.Play();
  board_.loop().pause(kClickPlayersPauseMs);
  // The players step opens only now, and the cards button is disabled so the count stays fixed.
  board_.NumberPlayers[1]->set_enabled(true);
  board_.set_mouse_pointer(MousePointer::arrow);
  board_.NumberCards->set_enabled(false);
  state_.NumberCardsBlink = 5;
  state_.CompGenNoBlink = 5;
  state_.NumberPlayersBlink = 1;
  board_.Text2->set_text("Click on # Players.");
}

void BoardPlay::NumberPlayers_Click(int /*index*/) {
  board_.set_mouse_pointer(MousePointer::hourglass);
  board_.SelectPlayersSound.Play();
  board_.loop().pause(kSelectPlayersPauseMs);
  board_.NumberofPlayers->set_visible(true);
  board_.set_mouse_pointer(MousePointer::arrow);
  state_.NumberPlayersBlink = 5;
  state_.CompGenNoBlink = 5;
  board_.NumberPlayers[1]->set_back_color(kNumberPlayersCueColor);
  board_.Text2->set_text("Choose Number of Players.");
}

void BoardPlay::numberofplayers_Click() {
  const int index = board_.NumberofPlayers->list_index();
  if (index < 0) return;  // no entry chosen: nothing to fix
  board_.set_mouse_pointer(MousePointer::hourglass);
  // List entry i means i+1 players.
  state_.PlayersInPlay = static_cast<std::int16_t>(index + 1);
  program_.Cards.raise_to_multiple_of(state_.PlayersInPlay);
  // The caption is rewritten after the raise, since raising to a multiple of the players can
  // change the count.
  board_.NumberCards->set_caption(with_number("# Cards", program_.Cards.in_play()));
  board_.NumberofPlayers->set_visible(false);
  board_.NumberPlayers[1]->set_caption(with_number("# Players", state_.PlayersInPlay));
  state_.StatusColorStep = 1;
  board_.NumberCards->set_enabled(false);
  board_.NumberPlayers[1]->set_enabled(false);
  // Both buttons are disabled before Timer3 starts dealing, so neither count changes during the
  // deal.
  board_.Timer3->set_enabled(true);
  // Runs once, right after dealing starts, so the window can prepare the square looks while the
  // cards are dealt.
  foresee_square_looks(board_);
}

void BoardPlay::Timer3_Timer() {
  // Timers 1 and 2 stay off while dealing and come back on only when dealing completes.
  board_.Timer1->set_enabled(false);
  board_.Timer2->set_enabled(false);
  deal_batch();
  // The window still moves on after the last batch; completion rests on GenerationMark, not on
  // these bounds.
  state_.GenerateFrom = static_cast<std::int16_t>(state_.GenerateFrom + kCardsPerTick);
  state_.GenerateTo = static_cast<std::int16_t>(state_.GenerateTo + kCardsPerTick);
  board_.Text2->set_text(with_number("Generating Card #", state_.ProgressNumber));

  // deal_batch sets GenerationMark to in_play()+1 only when its window reaches one past the last
  // card.
  const bool complete = state_.GenerationMark == program_.Cards.in_play() + 1;
  if (complete) {
    arm_next_step_after_generation();
    state_.StatusColorStep = 5;
    board_.Timer3->set_enabled(false);
    board_.Timer2->set_enabled(true);
    board_.Text2->set_text(" ");
    board_.Text2->set_back_color(kWhite);
    board_.set_mouse_pointer(MousePointer::arrow);
    board_.Timer1->set_enabled(true);
    show_first_cards();
  }
  // Runs on every tick, so the slot labels follow the deal and are final once it completes.
  write_slot_owners(SlotCards::dealt);
}

void BoardPlay::deal_batch() {
  platform::random::RandomSource& random = board_.random();
  // Each batch reseeds the source with a number drawn from the source itself.
  random.reseed(draw_integer(random, 1'000'000, 1));
  const int cards_in_play = program_.Cards.in_play();
  for (int card = state_.GenerateFrom; card <= state_.GenerateTo; ++card) {
    // Reaching one past the last card marks completion and ends the batch before any card is drawn
    // there.
    if (card == cards_in_play + 1) {
      state_.GenerationMark = static_cast<std::int16_t>(card);
      return;
    }
    if (!is_card_in_tables(card)) return;  // the tables end here; nothing is written beyond them
    state_.ProgressNumber = static_cast<std::int16_t>(card);
    // Card 1 and every 431st card play the sound, but only while more than 1001 cards are still to
    // come.
    if ((card == 1 || card % kGeneratingSoundEvery == 0) &&
        card <= cards_in_play - kGeneratingSoundTail) {
      board_.GeneratingCardsSound.Play();
    }
    draw_card(random, program_.Cards, card, state_.ColumnDraws);
  }
}

void BoardPlay::arm_next_step_after_generation() {
  // A wild game goes to the wild draw next and any other game to the computer draw. Each path
  // enables its own button and sets that button's blink value to 1.
  if (program_.game().is_wild_game()) {
    board_.WildNumber->set_enabled(true);
    state_.WildNumberBlink = 1;
    state_.CompGenNoBlink = 5;
    board_.ClickWild.Play();
    board_.loop().pause(kClickWildPauseMs);
  } else {
    board_.CompGenNo->set_enabled(true);
    state_.WildNumberBlink = 5;
    state_.CompGenNoBlink = 1;
    board_.ClickComputerNumberSound.Play();
    board_.loop().pause(kClickComputerNumberPauseMs);
  }
}

void BoardPlay::show_first_cards() {
  for (int slot = 1; slot <= kShownSlots; ++slot) {
    // A slot whose card is not in the tables keeps its old captions.
    if (!is_card_in_tables(slot)) continue;
    for (int square = 1; square <= kSquares; ++square) {
      BoardForm::Panel3D* panel = board_.BingoCard[slot][square];
      panel->set_caption(square == kCentreSquare
                             ? std::string("F")
                             : std::to_string(program_.Cards.number(square, slot)));
    }
  }
}

void BoardPlay::write_slot_owners(SlotCards cards) {
  const bool from_top_cards = cards == SlotCards::top_cards;
  for (int slot = 1; slot <= kShownSlots; ++slot) {
    // The dealt view shows cards 1 to 10 in slots 1 to 10; the top-cards view shows the ranked
    // TopCards.
    const int card = from_top_cards ? state_.TopCards[slot] : slot;
    const auto index = static_cast<std::size_t>(slot - 1);
    const int owner = owner_of_card(card, state_.PlayersInPlay);
    if (from_top_cards) {
      // A top card shows its bare number, while a dealt card shows "Card" with its number.
      board_.Card[index]->set_caption(std::to_string(card));
    } else {
      board_.Card[index]->set_caption(with_number("Card", card));
    }
    board_.PlayerNumber[index]->set_caption(with_number("Player", owner));
  }
}

}  // namespace callora
