// The set-up of a board for every game: title, rules, numbers out of play, centre colours, the
// list of card counts and the preview's first step.
#include <gtest/gtest.h>

#include <string>

#include "game/state/game_table.h"
#include "game/state/squares.h"
#include "tests/support/board_fixture.h"
#include "tests/support/game_test_name.h"

namespace callora {
namespace {

class EveryGame : public ::testing::TestWithParam<GameId> {};

// The set-up reads everything from the game's row: the title and the rules are the row's, each
// in its own place; which numbers are out of play, how the centre is coloured and how many cards
// may be chosen follow from it. The rows' contents are written down once, in the table.
TEST_P(EveryGame, BoardOpensSetUpAsTheGameTableSays) {
  const GameRow& game = game_row(GetParam());
  testing::BoardFixture fixture;
  // Numbers of an earlier game must not leak into this one.
  fixture.state.UsedNumbers.fill(7);
  BoardForm& board = fixture.open(std::string(game.key));

  EXPECT_EQ(board.caption(), "Jubilo Bingo" +
                                 std::string(static_cast<std::size_t>(game.blanks), ' ') +
                                 std::string(game.title));
  EXPECT_EQ(board.Text1->text(), game.rules);

  for (int number = 1; number <= 75; ++number) {
    const bool gone = game.is_out_of_play(number);
    EXPECT_EQ(board.BingoNumbers[number]->visible(), !gone) << number;
    EXPECT_EQ(fixture.state.UsedNumbers[number], gone ? number : 0) << number;
    // Numbers go out of play a whole card column at a time.
    EXPECT_EQ(gone, game.is_out_of_play(15 * column_of_number(number) + 1)) << number;
  }
  // Only number panels are hidden by the set-up.
  EXPECT_TRUE(board.Frame2->visible());
  EXPECT_TRUE(board.BingoWord[0]->visible());
  EXPECT_TRUE(board.Bingo_N->visible());

  const bool centre_covered = game.centre == CentreColouring::covered;
  const Color centre_back = centre_covered ? 0xFF0000 : 0xC0FFFF;
  const Color centre_fore = centre_covered ? 0xFFFFFF : 0x000000;
  for (int slot = 1; slot <= 10; ++slot) {
    const auto* centre = board.BingoCard[slot][13];
    EXPECT_EQ(centre->back_color(), centre_back) << "slot " << slot;
    EXPECT_EQ(centre->fore_color(), centre_fore) << "slot " << slot;
    EXPECT_EQ(centre->caption(), "F");
  }

  // The counts go in hundreds up to the row's largest, which is one of the three the game knows.
  const auto& counts = board.NumberofCards->items();
  ASSERT_FALSE(counts.empty());
  EXPECT_TRUE(game.largest_count == 1000 || game.largest_count == 3000 ||
              game.largest_count == 25000)
      << game.largest_count;
  EXPECT_EQ(counts.front(), "100");
  EXPECT_EQ(counts[1], "200");
  EXPECT_EQ(counts.back(), std::to_string(game.largest_count));
  EXPECT_EQ(counts.size(), static_cast<std::size_t>(game.largest_count / 100));

  EXPECT_EQ(fixture.state.PatternStep, game.first_pattern_step);
  EXPECT_EQ(fixture.state.PreviewStamp, 1);

  // And it closes again from its File menu.
  fixture.loop.post_menu_choice(*board.End_Form);
  fixture.loop.run_until_idle();
  EXPECT_EQ(fixture.boards.board(), nullptr);
  EXPECT_TRUE(fixture.loop.forms().empty());
}

INSTANTIATE_TEST_SUITE_P(GameTable, EveryGame, ::testing::ValuesIn(testing::EveryGame()),
                         [](const ::testing::TestParamInfo<GameId>& info) {
                           return callora::testing::GameTestName(info.param);
                         });

TEST(GameTable, KeysCompareExactly) {
  EXPECT_EQ(find_game("oldfashionedb&o"), nullptr);  // keys compare case-sensitively
  EXPECT_EQ(find_game("SmallPictureFrameBingo"), nullptr);
  EXPECT_EQ(find_game("LargePictureFrameBingo"), &game_row(GameId::large_picture_frame));
  EXPECT_EQ(find_game(""), nullptr);
  EXPECT_EQ(&game_row("Kite"), &kNoGame);
}

}  // namespace
}  // namespace callora
