// A whole game of "SingleBingo", from the board's opening to the celebration, on the virtual
// clock with the test generator's fixed cycle: 100 cards shared by 3 players, nine calls, a win
// of 33 cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/play_fixture.h"

namespace callora {
namespace {

using platform::forms::MousePointer;
using platform::loop::PauseRecord;
using play_testing::PlayFixture;

// Gathers the length of every pause the loop recorded, in order, so one expectation can check the
// whole pause history since the board opened.
std::vector<std::int64_t> pause_lengths(const platform::loop::EventLoop& loop) {
  std::vector<std::int64_t> lengths;
  for (const PauseRecord& pause : loop.pauses()) lengths.push_back(pause.length_ms);
  return lengths;
}

// Reads one slot's 25 square captions in square order 1 to 25, the board's second index, which
// never uses index 0.
std::vector<std::string> slot_captions(const BoardForm& board, int slot) {
  std::vector<std::string> captions;
  for (int square = 1; square <= 25; ++square) {
    captions.push_back(board.BingoCard[slot][square]->caption());
  }
  return captions;
}

// Google Test builds a new fixture for each test, so sounds, pauses and program state are not
// shared between tests.
class SingleBingoGame : public ::testing::Test {
 protected:
  PlayFixture fixture;
};

TEST_F(SingleBingoGame, FromTheOpeningToTheCelebration) {
  // Opening alone asks for one sound and one 500 ms pause. Later checks compare the full
  // histories, so these first entries stay at their heads.
  BoardForm& board = fixture.open("SingleBingo");
  const BoardState& state = fixture.state;
  EXPECT_EQ(fixture.sounds_asked(), std::vector<std::string>{"ClickCardSound"});
  EXPECT_EQ(pause_lengths(fixture.loop), std::vector<std::int64_t>{500});

  // Choosing the cards.
  fixture.click(*board.NumberCards);
  EXPECT_TRUE(board.NumberofCards->visible());
  EXPECT_EQ(board.Text2->text(), "Choose Number of Cards.");
  EXPECT_EQ(board.NumberCards->back_color(), 0x00FF80FFu);
  // Choice 0 gives 100 cards in play, while the card table's capacity reads 200. Choosing disables
  // the cards button and enables the players button, which fixes the order of the two choices.
  fixture.choose(*board.NumberofCards, 0);
  EXPECT_EQ(fixture.program.Cards.in_play(), 100);
  EXPECT_EQ(board.NumberCards->caption(), "# Cards 100");
  EXPECT_FALSE(board.NumberofCards->visible());
  EXPECT_FALSE(board.NumberCards->enabled());
  EXPECT_TRUE(board.NumberPlayers[1]->enabled());
  EXPECT_EQ(board.Text2->text(), "Click on # Players.");
  EXPECT_EQ(fixture.program.Cards.card_capacity(), 200);

  // Choosing the players: 3 players raise the count to 102.
  fixture.click(*board.NumberPlayers[1]);
  EXPECT_TRUE(board.NumberofPlayers->visible());
  EXPECT_EQ(board.Text2->text(), "Choose Number of Players.");
  // Choice 2 gives three players. Timer3 and the hourglass come on, and nothing is dealt until the
  // virtual loop runs.
  fixture.choose(*board.NumberofPlayers, 2);
  EXPECT_EQ(state.PlayersInPlay, 3);
  EXPECT_EQ(fixture.program.Cards.in_play(), 102);
  EXPECT_EQ(board.NumberCards->caption(), "# Cards 102");
  EXPECT_EQ(board.NumberPlayers[1]->caption(), "# Players 3");
  EXPECT_TRUE(board.Timer3->enabled());
  EXPECT_EQ(board.mouse_pointer(), MousePointer::hourglass);

  // The first tick deals cards 1 to 50; 102 cards take three ticks.
  fixture.loop.run_for(15);
  EXPECT_EQ(board.Text2->text(), "Generating Card # 50");
  EXPECT_FALSE(board.Timer2->enabled());
  EXPECT_EQ(fixture.generate(), 2);
  EXPECT_EQ(state.GenerationMark, 103);
  EXPECT_EQ(fixture.random.reseeds().size(), 3u);
  EXPECT_EQ(board.Text2->text(), " ");
  EXPECT_TRUE(board.CompGenNo->enabled());
  EXPECT_FALSE(board.WildNumber->enabled());
  EXPECT_TRUE(board.Timer2->enabled());
  EXPECT_EQ(board.mouse_pointer(), MousePointer::arrow);
  // Both lists hold every request since opening, five entries each, including the opening's sound
  // and 500 ms pause.
  EXPECT_EQ(fixture.sounds_asked(),
            (std::vector<std::string>{"ClickCardSound", "SelectCardsSound", "ClickPlayersSound",
                                      "SelectPlayersSound", "ClickComputerNumberSound"}));
  EXPECT_EQ(pause_lengths(fixture.loop), (std::vector<std::int64_t>{500, 3000, 2400, 3000, 3000}));

  // Cards 1 to 10 in the slots, owners by card mod 3.
  EXPECT_EQ(slot_captions(board, 1),
            (std::vector<std::string>{"2",  "3",  "4",  "5",  "6",  "22", "23", "24", "25",
                                      "26", "42", "43", "F",  "45", "31", "47", "48", "49",
                                      "50", "51", "67", "68", "69", "70", "71"}));
  for (int slot = 1; slot <= 10; ++slot) {
    const auto index = static_cast<std::size_t>(slot - 1);
    EXPECT_EQ(board.Card[index]->caption(), "Card " + std::to_string(slot));
    // The owner is (slot - 1) % 3 + 1. Cards 1, 4, 7 and 10 belong to player 1, and cards 2, 5 and
    // 8 to player 2.
    EXPECT_EQ(board.PlayerNumber[index]->caption(), "Player " + std::to_string((slot - 1) % 3 + 1));
  }

  // The first draw: I 23, in magenta, its panel black with white text.
  fixture.click(*board.CompGenNo);
  EXPECT_EQ(state.ComputerNumber, 23);
  EXPECT_EQ(state.CalledLetter, "I");
  EXPECT_EQ(board.ShowGeneratedNumber->caption(), "I 23");
  EXPECT_EQ(board.ShowGeneratedNumber->fore_color(), 0x00FF00FFu);
  EXPECT_FALSE(board.CompGenNo->enabled());
  EXPECT_EQ(board.CompGenNo->back_color(), 0x00C0FFFFu);
  EXPECT_FALSE(board.Timer2->enabled());
  EXPECT_TRUE(board.BingoNumbers[23]->enabled());
  EXPECT_EQ(board.BingoNumbers[23]->back_color(), 0x000000u);
  EXPECT_EQ(board.BingoNumbers[23]->fore_color(), 0xFFFFFFu);
  EXPECT_EQ(fixture.sounds_asked().back(), "Boing");

  // Its call: marked on every card, counted, the analysis' lines, the repaint, the beep.
  fixture.click(*board.BingoNumbers[23]);
  EXPECT_FALSE(board.BingoNumbers[23]->visible());
  EXPECT_EQ(state.UsedNumbers[23], 23);
  EXPECT_EQ(state.NumbersCalledCount, 1);
  // Card 1 holds 23 at square 7, and its mask also has the centre 13, so in this game the free
  // square counts as covered.
  EXPECT_EQ(fixture.program.Cards.covered_mask(1), square_bit(7) | square_bit(13));
  EXPECT_EQ(board.Text2->text(), " ");
  EXPECT_EQ(board.Text3->text(), " ");
  // Text2, the one-away line, is blank, and so is Text3. 17 + 85 = 102, so every card is three or
  // four away after one call.
  EXPECT_EQ(board.Text4->text(), " 17 Cards Three Away");
  EXPECT_EQ(board.Text5->text(), " 85 Cards Four Away");
  // The ranking is every third card from 1. By the mod-3 rule, (card - 1) % 3 + 1, each of these
  // cards belongs to player 1.
  const std::array<int, 10> first_ranking = {1, 4, 7, 10, 13, 16, 19, 22, 25, 28};
  for (int slot = 1; slot <= 10; ++slot) {
    const auto index = static_cast<std::size_t>(slot - 1);
    EXPECT_EQ(state.TopCards[slot], first_ranking[index]);
    EXPECT_EQ(board.Card[index]->caption(), std::to_string(first_ranking[index]));
    EXPECT_EQ(board.PlayerNumber[index]->caption(), "Player 1");
  }
  EXPECT_EQ(board.ShowGeneratedNumber->caption(), "?");
  EXPECT_EQ(board.NumbersCalled->caption(), "#'s Called: 1");
  EXPECT_EQ(board.Text7->text(), "Last # Called:   I 23");
  // Slot 1 now shows card 1 again. Covered square 7 and the free centre share one colour pair,
  // while uncovered square 1 keeps the other.
  const auto* square7 = board.BingoCard[1][7];
  EXPECT_EQ(square7->caption(), "23");
  EXPECT_EQ(square7->back_color(), 0xFF0000u);
  EXPECT_EQ(square7->fore_color(), 0xFFFFFFu);
  EXPECT_EQ(board.BingoCard[1][1]->back_color(), 0xC0FFFFu);
  EXPECT_EQ(board.BingoCard[1][1]->fore_color(), 0x000000u);
  EXPECT_EQ(board.BingoCard[1][13]->caption(), "F");
  EXPECT_EQ(board.BingoCard[1][13]->back_color(), 0xFF0000u);
  EXPECT_EQ(fixture.sounds_asked().back(), "beep");
  EXPECT_TRUE(board.Timer2->enabled());
  EXPECT_TRUE(board.CompGenNo->enabled());
  EXPECT_EQ(board.mouse_pointer(), MousePointer::arrow);

  // Seven more calls without a winner, then the ninth wins.
  const std::vector<int> next_numbers = {33, 43, 53, 63, 73, 8, 18};
  for (const int expected : next_numbers) {
    EXPECT_EQ(fixture.draw_and_call(), expected);
    EXPECT_EQ(state.WinnerCount, 0);
    EXPECT_EQ(fixture.sounds_asked().back(), "beep");
  }
  EXPECT_EQ(board.Text2->text(), " 33 Cards One Away");
  EXPECT_EQ(board.Text4->text(), " 69 Cards Three Away");

  // Counting requests first lets the check below see only the winning call's sounds: the draw's
  // Boing, then bingosound where a beep came before.
  const std::size_t sounds_before_win = fixture.sound.requests().size();
  EXPECT_EQ(fixture.draw_and_call(), 28);
  EXPECT_EQ(state.WinnerCount, 33);
  const std::vector<std::string> asked = fixture.sounds_asked();
  EXPECT_EQ(std::vector<std::string>(asked.begin() + static_cast<std::ptrdiff_t>(sounds_before_win),
                                     asked.end()),
            (std::vector<std::string>{"Boing", "bingosound"}));

  // The win: the ten first winners shown, the rest of the board hidden, the totals.
  for (int slot = 1; slot <= 10; ++slot) {
    EXPECT_EQ(state.TopCards[slot], 3 * slot);
    EXPECT_TRUE(board.BingoWord[static_cast<std::size_t>(slot - 1)]->visible());
  }
  EXPECT_FALSE(board.Frame2->visible());
  EXPECT_FALSE(board.CompGenNo->visible());
  EXPECT_FALSE(board.BingoNumbers[1]->visible());
  EXPECT_TRUE(board.TotalNumbersCalledEnd->visible());
  EXPECT_EQ(board.TotalNumbersCalledEnd->caption(), "Total Numbers Called:    9");
  EXPECT_TRUE(board.LastNumberCalled->visible());
  EXPECT_EQ(board.LastNumberCalled->caption(), "Last Number Called:   I 28");
  // The win resets every UsedNumbers entry from 1 to 75 to 0.
  for (int number = 1; number <= 75; ++number) {
    EXPECT_EQ(state.UsedNumbers[number], 0);
  }
  // Card 3 won with its second row, 8 28 F 53 73: white on black; its other squares plain.
  for (const int square : {2, 7, 12, 17, 22}) {
    EXPECT_EQ(board.BingoCard[1][square]->back_color(), 0x000000u);
    EXPECT_EQ(board.BingoCard[1][square]->fore_color(), 0xFFFFFFu);
  }
  EXPECT_EQ(board.BingoCard[1][13]->back_color(), 0xFF0000u);
  EXPECT_EQ(board.BingoCard[1][1]->back_color(), 0xC0FFFFu);
  EXPECT_TRUE(board.Timer5->enabled());
  EXPECT_FALSE(board.ReturnMain->visible());

  // The celebration: a "BINGO" every 50 ms, bold italic and plain in turn.
  fixture.loop.run_for(50);
  ASSERT_EQ(board.printed().size(), 1u);
  const auto& first = board.printed()[0];
  EXPECT_EQ(first.text, "BINGO");
  EXPECT_EQ(first.x, 7367);
  EXPECT_EQ(first.y, 6001);
  EXPECT_EQ(first.font.size, 41);
  EXPECT_TRUE(first.font.bold);
  EXPECT_TRUE(first.font.italic);
  EXPECT_EQ(first.color, 0x00FFC0FFu);
  EXPECT_TRUE(board.ReturnMain->visible());
  fixture.loop.run_for(50);
  ASSERT_EQ(board.printed().size(), 2u);
  EXPECT_FALSE(board.printed()[1].font.bold);
  EXPECT_FALSE(board.printed()[1].font.italic);
  EXPECT_TRUE(board.Timer5->enabled());

  // "Return to Main Menu" closes the board.
  fixture.click(*board.ReturnMain);
  // The fixture keeps no board after this, so the board reference above must not be used again.
  EXPECT_EQ(fixture.boards.board(), nullptr);
}

}  // namespace
}  // namespace callora
