// Stray clicks, which the board passes over: list clicks without a chosen entry choose nothing,
// and a click that waited in the queue behind the same click while a step paused acts once.
#include <gtest/gtest.h>

#include "tests/support/play_fixture.h"

namespace callora {
namespace {

using play_testing::PlayFixture;

TEST(ListClicks, WithoutAChosenEntryChooseNothing) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  fixture.click(*board.NumberCards);
  const auto sounds = fixture.sound.requests().size();
  board.NumberofCards->set_list_index(-1);
  fixture.loop.dispatch(board.NumberofCards->on_click);
  EXPECT_EQ(fixture.program.Cards.in_play(), 0);
  EXPECT_TRUE(board.NumberofCards->visible());
  EXPECT_EQ(fixture.sound.requests().size(), sounds);

  fixture.choose(*board.NumberofCards, 0);
  fixture.click(*board.NumberPlayers[1]);
  const int players_before = fixture.state.PlayersInPlay;
  board.NumberofPlayers->set_list_index(-1);
  fixture.loop.dispatch(board.NumberofPlayers->on_click);
  EXPECT_EQ(fixture.state.PlayersInPlay, players_before);
  EXPECT_FALSE(board.Timer3->enabled());
  EXPECT_EQ(fixture.program.Cards.in_play(), 100);
}

TEST(QueuedClicks, ASecondClickOnTheDrawnNumberCallsItOnce) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  fixture.click(*board.CompGenNo);
  auto& panel = *board.BingoNumbers[fixture.state.ComputerNumber];
  fixture.loop.post_click(panel);
  fixture.loop.post_click(panel);
  fixture.loop.run_until_idle();
  EXPECT_EQ(fixture.state.NumbersCalledCount, 1);
}

TEST(QueuedClicks, ASecondClickOnTheDrawPanelDrawsOnce) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  fixture.loop.post_click(*board.CompGenNo);
  fixture.loop.post_click(*board.CompGenNo);
  fixture.loop.run_until_idle();
  int enabled = 0;
  for (int number = 1; number <= 75; ++number) {
    enabled += board.BingoNumbers[number]->enabled() ? 1 : 0;
  }
  EXPECT_EQ(enabled, 1);
}

}  // namespace
}  // namespace callora
