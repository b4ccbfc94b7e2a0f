#pragma once

#include <cstdint>
#include <string>

#include "game/state/one_based.h"
#include "game/state/squares.h"

namespace callora {

// The board's state. It lives as long as the program: closing a board window destroys the
// window, not this; the next board's set-up re-initialises what it lists and the rest keeps what
// the previous game left. Tables are indexed from 1 as the game counts them.
// The count of cards in play belongs to the card tables (`CardTables::in_play`).
struct BoardState {
  std::int16_t PlayersInPlay = 0;

  // Results of the last analysis.
  std::int16_t WinnerCount = 0;
  OneBased<std::int16_t, 24> CardsAway;          // levels 1..24, cleared by each board's set-up
  OneBased<std::int16_t, kShownSlots> TopCards;  // display slots 1..10

  // Calling.
  OneBased<std::int16_t, kNumbers> UsedNumbers;  // numbers 1..75: n once called or out of play
  std::int16_t NumbersCalledCount = 0;
  std::int16_t ComputerNumber = 0;  // the last number drawn
  std::string CalledLetter;         // its column letter
  std::int16_t CalledNumber = 0;    // the number whose panel was clicked last

  // Pattern preview.
  std::int16_t PatternStep = 0;
  std::int16_t PreviewStamp = 1;

  // Card generation.
  std::int16_t GenerateFrom = 1;
  std::int16_t GenerateTo = 50;
  std::int16_t GenerationMark = 1;
  OneBased<std::int16_t, 5> ColumnDraws;  // 1..5
  std::int16_t ProgressNumber = 0;

  // Blink phases: 1 and 2 alternate while a cue runs, 5 means the cue is stopped.
  std::int16_t NumberCardsBlink = 5;
  std::int16_t NumberPlayersBlink = 5;
  std::int16_t CompGenNoBlink = 5;
  std::int16_t WildNumberBlink = 5;
  std::int16_t StatusColorStep = 5;  // 1..4 in turn while the status colour cycles

  std::int16_t CardFontSize = 13;
};

// The owner of card `card` among `players` players: card mod players, 0 meaning the last
// player. Safe for any card number and any player count (none or negative give 0).
constexpr int owner_of_card(int card, int players) {
  if (players <= 0) return 0;
  const int remainder = ((card % players) + players) % players;
  return remainder == 0 ? players : remainder;
}

}  // namespace callora
