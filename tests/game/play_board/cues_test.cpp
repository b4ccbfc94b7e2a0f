// The blink cues, the celebration and the card font size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/play_fixture.h"

namespace callora {
namespace {

using play_testing::PlayFixture;

// The back colours a control shows over `ticks` ticks of the blink timer.
std::vector<Color> colours_over_ticks(PlayFixture& fixture, const platform::forms::Control& control,
                                      int ticks) {
  // Runs Timer2_Timer through the loop once per tick, without needing the timer to be enabled, and
  // records the back colour after each run. Entry i is therefore the colour after tick i+1.
  std::vector<Color> colours;
  for (int tick = 0; tick < ticks; ++tick) {
    fixture.loop.dispatch([&fixture] { fixture.play->Timer2_Timer(); });
    colours.push_back(control.back_color());
  }
  return colours;
}

// The cards panel alternates colours starting from white. Each tick also disables the computer
// draw, even though the test enabled it by hand first.
TEST(BlinkCues, TheCardsPanelBlinksWhiteFirstAndKeepsTheDrawDisabled) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  fixture.state.NumberCardsBlink = 1;  // as the board opens
  board.CompGenNo->set_enabled(true);
  EXPECT_EQ(colours_over_ticks(fixture, *board.NumberCards, 3),
            (std::vector<Color>{0xFFFFFF, 0xFF80FF, 0xFFFFFF}));
  EXPECT_FALSE(board.CompGenNo->enabled());
  // The click ends the blink, and the panel then holds one colour on every later tick.
  fixture.click(*board.NumberCards);
  const std::vector<Color> after = colours_over_ticks(fixture, *board.NumberCards, 2);
  EXPECT_EQ(after, (std::vector<Color>{0xFF80FF, 0xFF80FF}));
}

// The players panel starts blinking only once the number of cards has been chosen.
TEST(BlinkCues, ThePlayersPanelStartsWhiteAfterTheCardsAreChosen) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, 0);
  // The tick that fell due during the step's pause showed the first colour.
  EXPECT_EQ(board.NumberPlayers[1]->back_color(), 0xFFFFFFu);
  // The ticks carry on from the white shown during the pause, so the first tick here gives the
  // other colour.
  EXPECT_EQ(colours_over_ticks(fixture, *board.NumberPlayers[1], 3),
            (std::vector<Color>{0xFF8080, 0xFFFFFF, 0xFF8080}));
  // As with the cards panel, the click freezes the panel on a single colour.
  fixture.click(*board.NumberPlayers[1]);
  EXPECT_EQ(colours_over_ticks(fixture, *board.NumberPlayers[1], 2),
            (std::vector<Color>{0xFF8080, 0xFF8080}));
}

// The cycle has a period of four, so the fifth tick shows the first colour again.
TEST(BlinkCues, TheStatusLineCyclesFourColours) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  fixture.state.StatusColorStep = 1;  // as the choice of players leaves it
  EXPECT_EQ(colours_over_ticks(fixture, *board.Text2, 5),
            (std::vector<Color>{0xFF80FF, 0xFF8080, 0x8080FF, 0x80FF80, 0xFF80FF}));
}

// After the deal the draw panel blinks. A draw freezes it, and calling the drawn number restarts
// the blink, so two later ticks must show different colours.
TEST(BlinkCues, TheComputerDrawBlinksUntilADrawAndAgainAfterTheCall) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  EXPECT_EQ(colours_over_ticks(fixture, *board.CompGenNo, 2),
            (std::vector<Color>{0xFF80FF, 0xC0FFFF}));
  fixture.click(*board.CompGenNo);
  // The draw stops the blink timer: the panel stays idle however long the call takes.
  for (int tick = 0; tick < 3; ++tick) {
    // Runs 123 ms of real loop time three times over. Any blink tick that came due here would
    // change the colour.
    fixture.loop.run_for(123);
    EXPECT_EQ(board.CompGenNo->back_color(), 0xC0FFFFu);
  }
  fixture.click(*board.BingoNumbers[fixture.state.ComputerNumber]);
  const std::vector<Color> after = colours_over_ticks(fixture, *board.CompGenNo, 2);
  EXPECT_NE(after[0], after[1]);
}

// Either of the two wild colours may come first. The test needs only that they alternate and that
// the computer draw stays disabled until the wild draw.
TEST(BlinkCues, TheWildPanelBlinksUntilTheWildDraw) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("Reno", 0, 0);
  const std::vector<Color> colours = colours_over_ticks(fixture, *board.WildNumber, 2);
  EXPECT_NE(colours[0], colours[1]);
  for (const Color colour : colours) EXPECT_TRUE(colour == 0xC0FFC0 || colour == 0xC0FFFF);
  EXPECT_FALSE(board.CompGenNo->enabled());
}

TEST(BlinkCues, TheWildDrawStopsTheWildCueAndStartsTheDrawCue) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("Reno", 0, 0);
  // The cue starts with its first colour.
  EXPECT_EQ(colours_over_ticks(fixture, *board.WildNumber, 3),
            (std::vector<Color>{0xC0FFC0, 0xC0FFFF, 0xC0FFC0}));
  // After the wild draw the wild panel keeps the colour it had. The blink moves over to the
  // computer draw, which alternates between its own two colours.
  fixture.click(*board.WildNumber);
  const Color wild_colour = board.WildNumber->back_color();
  const std::vector<Color> draw_colours = colours_over_ticks(fixture, *board.CompGenNo, 4);
  EXPECT_EQ(board.WildNumber->back_color(), wild_colour);
  for (std::size_t tick = 0; tick < draw_colours.size(); ++tick) {
    EXPECT_TRUE(draw_colours[tick] == 0xFF80FF || draw_colours[tick] == 0xC0FFFF) << tick;
    if (tick > 0) {
      EXPECT_NE(draw_colours[tick], draw_colours[tick - 1]) << tick;
    }
  }
  EXPECT_TRUE(board.CompGenNo->enabled());
}

// With WinnerCount at 0, one 50 ms run stops Timer5 and hands the draw back. Nothing is printed
// and ReturnMain stays hidden.
TEST(Celebration, StopsWhenThereAreNoWinners) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  board.CompGenNo->set_enabled(false);
  board.Timer5->set_enabled(true);
  fixture.loop.run_for(50);
  EXPECT_FALSE(board.Timer5->enabled());
  EXPECT_TRUE(board.CompGenNo->enabled());
  EXPECT_TRUE(board.printed().empty());
  EXPECT_FALSE(board.ReturnMain->visible());
}

// With one winner, one Timer5 tick prints once. The four pushed values fix x at 1, y at 12000, the
// size at 72 and the colour at 0x404040. The timer keeps running at a 50 ms interval.
TEST(Celebration, PrintsInTheDrawnPlaceSizeAndColour) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  fixture.state.WinnerCount = 1;
  // x, y, size and colour number from four values in this order.
  fixture.random.push({0.0, 0.99999, 0.99999, 0.0});
  fixture.play->Timer5_Timer();
  ASSERT_EQ(board.printed().size(), 1u);
  EXPECT_EQ(board.printed()[0].x, 1);
  EXPECT_EQ(board.printed()[0].y, 12000);
  EXPECT_EQ(board.printed()[0].font.size, 72);
  EXPECT_EQ(board.printed()[0].color, 0x404040u);
  EXPECT_TRUE(board.Timer5->enabled());
  EXPECT_EQ(board.Timer5->interval_ms(), 50);
}

// Each of the eight size items must set CardFontSize and restyle all 250 shown squares, 10 slots
// of 25 squares each, in Arial.
TEST(CardFontSize, EveryMenuItemSetsAllSquares) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  const std::vector<std::pair<BoardForm::MenuItem*, int>> items = {
      {board.EightPoint, 8},     {board.NinePoint, 9},    {board.TenPoint, 10},
      {board.ElevenPoint, 11},   {board.TwelvePoint, 12}, {board.ThirteenPoint, 13},
      {board.FourteenPoint, 14}, {board.FifteenPoint, 15}};
  for (const auto& [item, points] : items) {
    fixture.loop.post_menu_choice(*item);
    fixture.loop.run_until_idle();
    EXPECT_EQ(fixture.state.CardFontSize, points);
    for (int slot = 1; slot <= 10; ++slot) {
      for (int square = 1; square <= 25; ++square) {
        const auto& font = board.BingoCard[slot][square]->font();
        ASSERT_EQ(font.size, points);
        ASSERT_EQ(font.name, "Arial");
      }
    }
  }
  // The size holds through the dealing and the repaints.
  fixture.loop.post_menu_choice(*board.FifteenPoint);
  fixture.loop.run_until_idle();
  // Goes through choosing, dealing, drawing and calling, so that every repaint happens after the
  // size was chosen.
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, 0);
  fixture.click(*board.NumberPlayers[1]);
  fixture.choose(*board.NumberofPlayers, 0);
  fixture.generate();
  fixture.draw_and_call();
  // Slot 10, square 25, is the last shown square, and it must still be size 15 after those
  // repaints.
  EXPECT_EQ(board.BingoCard[10][25]->font().size, 15);
}

}  // namespace
}  // namespace callora
