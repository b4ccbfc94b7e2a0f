// The board's set-up, its state when it opens, TurnOffBingoObjects, TurnOnFree/TurnOffFree and
// the two ways back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/board_fixture.h"

namespace callora {
namespace {

using platform::forms::MousePointer;
using testing::BoardFixture;

// Leaves every counter of the board as a finished earlier game might have left it.
void leave_earlier_game(BoardState& state) {
  // Every value differs from what the set-up writes, so a counter it fails to reset shows up as a
  // mismatch below.
  state.GenerateFrom = 501;
  state.GenerateTo = 550;
  state.WinnerCount = 2;
  state.NumbersCalledCount = 40;
  state.ComputerNumber = 17;
  state.GenerationMark = 501;
  state.PatternStep = 9;
  state.PreviewStamp = 3;
  state.NumberCardsBlink = 5;
  state.NumberPlayersBlink = 2;
  state.CompGenNoBlink = 1;
  state.WildNumberBlink = 2;
  state.StatusColorStep = 3;
  state.CardFontSize = 8;
  // fill sets every entry of the array, including entry 0.
  state.CardsAway.fill(12);
  state.CalledLetter = "I";
  state.TopCards.fill(44);
  state.PlayersInPlay = 4;
  state.CalledNumber = 17;
}

TEST(BoardSetUp, ResetsThePerGameStateAndLeavesTheRest) {
  BoardFixture fixture;
  leave_earlier_game(fixture.state);
  // 200 cards, all in play, with square 5 of card 1 holding 9: the set-up must zero the in-play
  // count yet keep the capacity and the card numbers.
  fixture.program.Cards.resize(200);
  fixture.program.Cards.set_in_play(200);
  fixture.program.Cards.set_number(1, 5, 9);
  fixture.open(GameId::single_bingo);
  const BoardState& state = fixture.state;

  // The generation range comes back from 501–550 to 1–50, a span of 50 numbers.
  EXPECT_EQ(state.GenerateFrom, 1);
  EXPECT_EQ(state.GenerateTo, 50);
  EXPECT_EQ(fixture.program.Cards.in_play(), 0);
  EXPECT_EQ(state.WinnerCount, 0);
  EXPECT_EQ(state.NumbersCalledCount, 0);
  EXPECT_EQ(state.ComputerNumber, 0);
  EXPECT_EQ(state.GenerationMark, 1);
  EXPECT_EQ(state.PatternStep, 0);
  // Several counters restart at nonzero values, such as PreviewStamp 1, the blink counters 1 or 5
  // and CardFontSize 13, so zero is not the reset value here.
  EXPECT_EQ(state.PreviewStamp, 1);
  EXPECT_EQ(state.NumberCardsBlink, 1);
  EXPECT_EQ(state.NumberPlayersBlink, 5);
  EXPECT_EQ(state.CompGenNoBlink, 5);
  EXPECT_EQ(state.WildNumberBlink, 5);
  EXPECT_EQ(state.StatusColorStep, 5);
  EXPECT_EQ(state.CardFontSize, 13);
  // The counts of cards away and the letter of the last call start afresh with every game.
  for (int level = 1; level <= 24; ++level) EXPECT_EQ(state.CardsAway[level], 0);
  EXPECT_EQ(state.CalledLetter, "");

  // Left alone.
  EXPECT_EQ(state.TopCards[1], 44);
  EXPECT_EQ(state.PlayersInPlay, 4);
  EXPECT_EQ(state.CalledNumber, 17);
  // Capacity and card contents survive; only the in-play count returned to 0.
  EXPECT_EQ(fixture.program.Cards.card_capacity(), 200);
  EXPECT_EQ(fixture.program.Cards.number(1, 5), 9);
}

TEST(BoardSetUp, ControlsStandReadyForTheFirstStep) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::letter_t);

  EXPECT_TRUE(board.loaded());
  EXPECT_TRUE(board.visible());
  EXPECT_TRUE(board.maximized());
  EXPECT_EQ(board.mouse_pointer(), MousePointer::arrow);

  EXPECT_TRUE(board.NumberCards->visible());
  EXPECT_TRUE(board.NumberCards->enabled());
  EXPECT_TRUE(board.NumberPlayers[1]->visible());
  // NumberPlayers is shown but disabled; of the entry panels only NumberCards is enabled, matching
  // the prompt in Text2.
  EXPECT_FALSE(board.NumberPlayers[1]->enabled());
  EXPECT_FALSE(board.CompGenNo->enabled());
  EXPECT_FALSE(board.WildNumber->enabled());
  EXPECT_FALSE(board.NumberofCards->visible());
  EXPECT_FALSE(board.NumberofPlayers->visible());
  EXPECT_EQ(board.ShowGeneratedNumber->caption(), "?");

  EXPECT_EQ(board.Text2->text(), "Click on # Cards ");
  // All five status boxes start disabled on a white back; only Text2 carries text, the prompt.
  for (auto* box : {board.Text1, board.Text2, board.Text3, board.Text4, board.Text5}) {
    EXPECT_FALSE(box->enabled()) << box->name();
    EXPECT_EQ(box->back_color(), 0xFFFFFFu) << box->name();
  }
  for (auto* box : {board.Text3, board.Text4, board.Text5}) EXPECT_EQ(box->text(), "");
  EXPECT_EQ(board.Text7->text(), "Last # Called:");

  const auto& players = board.NumberofPlayers->items();
  // Entry i holds the text of i + 1, so entry 41 reads "42" and the last of the 100 reads "100".
  ASSERT_EQ(players.size(), 100u);
  EXPECT_EQ(players.front(), "1");
  EXPECT_EQ(players[41], "42");
  EXPECT_EQ(players.back(), "100");

  for (int number = 1; number <= 75; ++number) {
    const auto* panel = board.BingoNumbers[number];
    EXPECT_TRUE(panel->visible());
    EXPECT_FALSE(panel->enabled()) << number;
    EXPECT_EQ(panel->caption(), std::to_string(number));
  }
  for (int slot = 1; slot <= 10; ++slot) {
    // BingoWord is indexed from 0, so slot k is BingoWord[k - 1], while BingoCard takes the slot
    // from 1.
    EXPECT_TRUE(board.BingoWord[static_cast<std::size_t>(slot - 1)]->visible());
    for (int square = 1; square <= 25; ++square) {
      const auto* panel = board.BingoCard[slot][square];
      EXPECT_TRUE(panel->enabled());
      EXPECT_EQ(panel->font().name, "Arial");
      EXPECT_EQ(panel->font().size, 13);
      EXPECT_TRUE(panel->font().bold);
      // Every card square starts as "?" except the centre, square 13, which shows "F".
      EXPECT_EQ(panel->caption(), square == 13 ? "F" : "?");
    }
  }
  for (auto* panel : {board.ReturnMain, board.TotalNumbersCalledEnd, board.LastNumberCalled}) {
    EXPECT_FALSE(panel->visible()) << panel->name();
  }

  // Timer1 (1014 ms) and Timer2 (123 ms) run from the start; Timer3 and Timer5 carry intervals but
  // stay disabled.
  EXPECT_TRUE(board.Timer1->enabled());
  EXPECT_EQ(board.Timer1->interval_ms(), 1014);
  EXPECT_TRUE(board.Timer2->enabled());
  EXPECT_EQ(board.Timer2->interval_ms(), 123);
  EXPECT_FALSE(board.Timer3->enabled());
  EXPECT_EQ(board.Timer3->interval_ms(), 3);
  EXPECT_FALSE(board.Timer5->enabled());
  EXPECT_EQ(board.Timer5->interval_ms(), 50);
}

TEST(BoardSetUp, EndsWithItsSoundAndAHalfSecondPauseBeforeAnyTick) {
  BoardFixture fixture;
  int preview_ticks = 0;
  // The equipper replaces Timer1's handler on the opened board, so preview ticks can be counted
  // instead of run.
  fixture.boards.add_equipper(
      [&](BoardForm& board) { board.Timer1->on_tick = [&] { ++preview_ticks; }; });
  fixture.open(GameId::arrow);

  // Only ClickCardSound is started, at time 0, followed by one 500 ms pause that moves the manual
  // clock to 500.
  ASSERT_EQ(fixture.sound.started(), std::vector<std::string>{"ClickCardSound"});
  EXPECT_EQ(fixture.sound.requests().front().time_ms, 0);
  ASSERT_EQ(fixture.loop.pauses().size(), 1u);
  EXPECT_EQ(fixture.loop.pauses().front().length_ms, 500);
  EXPECT_EQ(fixture.clock.now_ms(), 500);

  // The set-up blocked the thread: the preview's first tick comes one interval after the board
  // loaded, none was run inside the set-up.
  EXPECT_EQ(preview_ticks, 0);
  // Timer1 was armed at 0, so its first tick is due at 1014: running 513 ms brings the clock to
  // 1013 with no tick, and one more millisecond gives exactly one.
  fixture.loop.run_for(1014 - 500 - 1);
  EXPECT_EQ(preview_ticks, 0);
  fixture.loop.run_for(1);
  EXPECT_EQ(preview_ticks, 1);
}

TEST(TurnOffBingoObjects, WithoutAGameHidesTheWholeBoardButTheEndPanelsListsMenusAndTimers) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::six_pack);
  // Called with no game row, so everything it handles is hidden, not only the number panels.
  board.TurnOffBingoObjects();

  for (int number = 1; number <= 75; ++number) {
    EXPECT_FALSE(board.BingoNumbers[number]->visible());
  }
  for (auto* frame : board.BingoWord) EXPECT_FALSE(frame->visible());
  for (int square = 1; square <= 25; ++square) {
    EXPECT_FALSE(board.BingoCombinations[square]->visible());
  }
  for (platform::forms::Control* control :
       std::initializer_list<platform::forms::Control*>{board.Frame2,
                                                        board.Combinations,
                                                        board.Bingo_B,
                                                        board.Bingo_I,
                                                        board.Bingo_N,
                                                        board.Bingo_G,
                                                        board.Bingo_O,
                                                        board.BingoNumbersBackColor,
                                                        board.WildNumber,
                                                        board.NumberCards,
                                                        board.NumberPlayers[1],
                                                        board.NumbersCalled,
                                                        board.CompGenNo,
                                                        board.Text1,
                                                        board.Text2,
                                                        board.Text3,
                                                        board.Text4,
                                                        board.Text5,
                                                        board.Text7,
                                                        board.ShowGeneratedNumber,
                                                        board.PossibleCombinations}) {
    EXPECT_FALSE(control->visible()) << control->name();
  }
  // Nothing is shown by it, and what it leaves alone keeps its state.
  EXPECT_FALSE(board.ReturnMain->visible());
  // NumberofCards was already hidden at set-up and stays so; File, End_Form and both timers keep
  // the state the set-up gave them.
  EXPECT_FALSE(board.NumberofCards->visible());
  EXPECT_TRUE(board.File->visible());
  EXPECT_TRUE(board.End_Form->visible());
  EXPECT_TRUE(board.Timer1->enabled());
  EXPECT_TRUE(board.Timer2->enabled());
}

TEST(TurnOffBingoObjects, AGameHidesOnlyTheNumberPanelsOfItsNumbersOutOfPlay) {
  struct Case {
    GameId game;
    int first;
    int last;
    // The second range defaults to 0 to -1, which holds no number, so single-range games hide only
    // the first range.
    int second_first = 0;
    int second_last = -1;
  };
  for (const Case& selected :
       {Case{GameId::old_fashioned_bo, 16, 60}, Case{GameId::letter_x, 31, 45},
        Case{GameId::kite_with_tail, 31, 45}, Case{GameId::double_postage_stamp, 31, 45},
        Case{GameId::small_picture_frame, 1, 15, 61, 75}, Case{GameId::single_bingo, 0, -1}}) {
    BoardFixture fixture;
    BoardForm& board = fixture.open(GameId::single_bingo);
    // The board is always opened as single_bingo; the panels hidden come from the row passed here,
    // not from the open game.
    board.TurnOffBingoObjects(game_row(selected.game));
    for (int number = 1; number <= 75; ++number) {
      // For small_picture_frame, 10 is hidden (in 1–15), 40 is shown, and 70 is hidden (in 61–75);
      // single_bingo's 0 to -1 hides nothing.
      const bool hidden = (number >= selected.first && number <= selected.last) ||
                          (number >= selected.second_first && number <= selected.second_last);
      EXPECT_EQ(board.BingoNumbers[number]->visible(), !hidden)
          << game_row(selected.game).key << " " << number;
    }
    // With a game row, controls other than number panels keep their visibility.
    EXPECT_TRUE(board.Frame2->visible());
    EXPECT_TRUE(board.BingoWord[9]->visible());
    EXPECT_TRUE(board.CompGenNo->visible());
  }
}

TEST(FreeSquare, TurnOnAndOffColourTheCentreOfEverySlotAndNothingElse) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::large_diamond);  // opens uncovered
  board.TurnOffBingoObjects();                             // hidden slots are coloured too
  board.BingoCard[4][13]->set_caption("F");

  board.TurnOnFree();
  for (int slot = 1; slot <= 10; ++slot) {
    const auto* centre = board.BingoCard[slot][13];
    // TurnOnFree gives each centre a 0xFF0000 back and 0xFFFFFF fore while keeping its "F"; the
    // neighbour, square 12, keeps 0xC0FFFF.
    EXPECT_EQ(centre->back_color(), 0xFF0000u);
    EXPECT_EQ(centre->fore_color(), 0xFFFFFFu);
    EXPECT_EQ(centre->caption(), "F");
    EXPECT_EQ(board.BingoCard[slot][12]->back_color(), 0xC0FFFFu);
  }
  board.TurnOffFree();
  for (int slot = 1; slot <= 10; ++slot) {
    const auto* centre = board.BingoCard[slot][13];
    // TurnOffFree puts the centres back to the uncovered colours, 0xC0FFFF on 0x000000 text.
    EXPECT_EQ(centre->back_color(), 0xC0FFFFu);
    EXPECT_EQ(centre->fore_color(), 0x000000u);
  }
}

TEST(BoardSurfaces, StatusLinesSquaresAndPreviewReachTheirControls) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::triple);
  AnalysisSurface& analysis = board;
  analysis.set_status_text(3, "# Cards 2 Away 7");
  analysis.set_status_text(6, "nowhere");
  EXPECT_EQ(board.Text3->text(), "# Cards 2 Away 7");
  EXPECT_EQ(board.Text2->text(), "Click on # Cards ");

  SlotSurface& slots = board;
  // The arguments are slot, square, fore colour, back colour: square 25 of slot 10 becomes white
  // text on black.
  slots.set_square_colors(10, 25, 0xFFFFFF, 0x000000);
  EXPECT_EQ(board.BingoCard[10][25]->fore_color(), 0xFFFFFFu);
  EXPECT_EQ(board.BingoCard[10][25]->back_color(), 0x000000u);

  PreviewSurface& preview = board;
  // Preview square 1 is BingoCombinations[1].
  preview.set_preview_square_back_color(1, 0xFF0000);
  EXPECT_EQ(board.BingoCombinations[1]->back_color(), 0xFF0000u);
}

TEST(ReturnToMenu, FileMenuClearsUsedNumbersAndClosesTheBoard) {
  BoardFixture fixture;
  bool destroyed = false;
  BoardForm& board = fixture.open(GameId::old_fashioned_bo);
  // The board takes the flag; destroyed turning true shows the board object itself was destroyed,
  // not merely hidden.
  board.attach(std::make_unique<testing::DestroyedFlag>(destroyed));
  fixture.state.UsedNumbers[3] = 3;
  fixture.state.TopCards[2] = 77;

  // The menu choice is queued, so nothing happens until the loop is run to idle.
  fixture.loop.post_menu_choice(*board.End_Form);
  fixture.loop.run_until_idle();

  EXPECT_TRUE(destroyed);
  EXPECT_EQ(fixture.boards.board(), nullptr);
  for (int number = 1; number <= 75; ++number) {
    EXPECT_EQ(fixture.state.UsedNumbers[number], 0) << number;
  }
  // Only UsedNumbers is cleared; TopCards and the game key keep their values.
  EXPECT_EQ(fixture.state.TopCards[2], 77);
  EXPECT_EQ(fixture.program.GameKey, "OldFashionedB&O");
}

// small_picture_frame puts 1–15 and 61–75 out of play, so UsedNumbers holds 1 and 75 at their own
// numbers while 16 stays 0, and this way back keeps them.
TEST(ReturnToMenu, ThePanelAfterAWinClosesTheBoardAndKeepsUsedNumbers) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::small_picture_frame);
  // ReturnMain is hidden after set-up; it is shown here as after a win before its click is posted.
  board.ReturnMain->set_visible(true);
  fixture.loop.post_click(*board.ReturnMain);
  fixture.loop.run_until_idle();

  EXPECT_EQ(fixture.boards.board(), nullptr);
  EXPECT_EQ(fixture.state.UsedNumbers[1], 1);
  EXPECT_EQ(fixture.state.UsedNumbers[75], 75);
  EXPECT_EQ(fixture.state.UsedNumbers[16], 0);
}

TEST(ReturnToMenu, ClosingStopsTheBoardsTimers) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::reno);
  int ticks = 0;
  board.Timer2->on_tick = [&] { ++ticks; };
  // 123 ms is Timer2's interval, so at least one tick must have happened while the board is open.
  fixture.loop.run_for(123);
  const int ticks_while_open = ticks;
  ASSERT_GT(ticks_while_open, 0);
  // Called directly rather than through the loop; the 10 seconds after it would show any timer
  // still running.
  board.ReturnMain_Click();
  fixture.loop.run_for(10000);
  EXPECT_EQ(ticks, ticks_while_open);
  // No timer of any form remains scheduled once the board is closed.
  EXPECT_FALSE(fixture.loop.next_due_ms().has_value());
}

}  // namespace
}  // namespace callora
