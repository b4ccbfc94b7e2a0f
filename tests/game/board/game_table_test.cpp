// The set-up of a board for every game: title, rules, numbers out of play, centre colours, the
// list of card counts and the preview's first step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/game_table.h"
#include "tests/support/board_fixture.h"
#include "tests/support/game_test_name.h"

namespace callora {
namespace {

struct GameCase {
  GameId game;
  const char* title;
  int blanks;
  const char* rules;
  bool centre_covered;
  std::vector<int> out_of_play;  // first and last of each run
  const char* last_count;
};

// clang-format off
const std::vector<GameCase> kCases = {
  {GameId::arrow, "ARROW BINGO", 74, "Make an Arrow on a Card to Win.", true, {}, "25000"},
  {GameId::backward_forward, "BACKWARD/FORWARD BINGO", 68, "#'s Containing 1 Wild Number, Front or Back, are Free. Make 3 Lines to Win.", true, {}, "1000"},
  {GameId::blackout_bingo, "BLACKOUT BINGO", 72, "Blackout all Squares on Card to Win", true, {}, "25000"},
  {GameId::crazy_reno, "CRAZY RENO BINGO", 71, "Numbers Ending in 2 Wild Numbers are Free. Make 3 Lines of Bingo to Win.", true, {}, "1000"},
  {GameId::double_bingo, "DOUBLE BINGO", 73, "Make 2 Bingo Lines, Any Direction, or 1 Bingo Line and 4 Corners to Win.", true, {}, "3000"},
  {GameId::double_horizontal, "DOUBLE HORIZONTAL BINGO", 67, "Make 2 Horizontal Bingo Lines to Win.", true, {}, "25000"},
  {GameId::double_postage_stamp, "DOUBLE POSTAGE STAMP BINGO", 66, "Make 2 Postage Stamps (a Block of 4 in a Corner) to Win.", false, {31, 45}, "25000"},
  {GameId::field_goal, "FIELD GOAL BINGO", 72, "Make a Field Goal on the Card to Win.", true, {}, "25000"},
  {GameId::kite_with_tail, "KITE WITH A TAIL BINGO", 69, "Make a Postage Stamp With a Diagonal Bingo Attached to Win.", true, {31, 45}, "25000"},
  {GameId::large_cross, "LARGE CROSS BINGO", 70, "Make a Large Cross on the Card to Win.", true, {}, "25000"},
  {GameId::large_diamond, "LARGE DIAMOND BINGO", 71, "Make a Large Diamond on the Card to Win.", false, {}, "25000"},
  {GameId::large_picture_frame, "LARGE PICTURE FRAME BINGO", 68, "Make Outside Perimeter of Card to Win.", false, {}, "25000"},
  {GameId::las_vegas, "LAS VEGAS BINGO", 71, "Make One Line Any Direction and One Postage Stamp in any Corner to Win.", true, {}, "3000"},
  {GameId::layer_cake, "LAYER CAKE BINGO", 71, "Make the 1st, 3rd and 5th Horizontal Rows to Win.", true, {}, "25000"},
  {GameId::letter_h, "LETTER H BINGO", 74, "Make a Letter H on a Card to Win.", true, {}, "25000"},
  {GameId::letter_l, "LETTER L BINGO", 73, "Make the Letter L, Any Direction, to Win.", false, {}, "25000"},
  {GameId::letter_t, "LETTER T BINGO", 73, "Make the Letter T, Any direction, to Win.", true, {}, "25000"},
  {GameId::letter_x, "LETTER X BINGO", 73, "Make Both Diagonals to Form an X to win.", true, {31, 45}, "25000"},
  {GameId::lucky7, "LUCKY 7 BINGO", 72, "Make a 7 on the Card to Win.", true, {}, "25000"},
  {GameId::nine_pack, "NINEPACK BINGO", 72, "Make a 3 X 3 Block to Win.  Free Space Counts.", true, {}, "25000"},
  {GameId::odd_even_blackout_bingo, "ODD/EVEN BLACKOUT BINGO", 68, "Blackout all Squares on Card to Win.  Odd or Even Numbers Free By 1st Number.", true, {}, "25000"},
  {GameId::old_fashioned_bo, "OLD FASHIONED B & O BINGO", 67, "Fill the B Column and the O Column to win.", false, {16, 60}, "25000"},
  {GameId::reno, "RENO BINGO", 74, "Numbers Ending in 1 Wild Number are Free. Make 2 Lines of Bingo to Win.", true, {}, "3000"},
  {GameId::single_bingo, "SINGLE BINGO", 73, "Make One Line of Bingo Any Direction to Win.  Corners Not Good.", true, {}, "3000"},
  {GameId::single_hardway, "SINGLE HARDWAY BINGO", 69, "Make 1 Line of Bingo Any Direction, w/o Free Space, to Win.  Corners Not Good.", false, {}, "3000"},
  {GameId::six_pack, "SIXPACK BINGO", 73, "Make a 2 X 3 or 3 X 2 Block to Win.  Free Space Counts.", true, {}, "25000"},
  {GameId::small_picture_frame, "SMALL PICTURE FRAME BINGO", 68, "Fill the 8 spaces Around the Free Space to Win.", true, {1, 15, 61, 75}, "25000"},
  {GameId::triple, "TRIPLE BINGO", 73, "Make 3 Lines of Bingo, any direction, to Win.  4 Corners Not Good as Bingo.", true, {}, "1000"},
};
// clang-format on

bool out_of_play(const GameCase& game, int number) {
  for (std::size_t run = 0; run + 1 < game.out_of_play.size(); run += 2) {
    if (number >= game.out_of_play[run] && number <= game.out_of_play[run + 1]) return true;
  }
  return false;
}

class EveryGame : public ::testing::TestWithParam<GameId> {};

TEST_P(EveryGame, BoardOpensSetUpAsTheGameTableSays) {
  const std::string key(game_row(GetParam()).key);
  const GameCase* expected = testing::CaseOf(GetParam(), kCases);
  ASSERT_NE(expected, nullptr) << "no set-up written down for " << key;
  const GameCase& game = *expected;
  testing::BoardFixture fixture;
  // Numbers of an earlier game must not leak into this one.
  fixture.state.UsedNumbers.fill(7);
  BoardForm& board = fixture.open(key);

  EXPECT_EQ(board.caption(),
            "Jubilo Bingo" + std::string(static_cast<std::size_t>(game.blanks), ' ') + game.title);
  EXPECT_EQ(board.Text1->text(), game.rules);

  for (int number = 1; number <= 75; ++number) {
    const bool gone = out_of_play(game, number);
    EXPECT_EQ(board.BingoNumbers[number]->visible(), !gone) << number;
    EXPECT_EQ(fixture.state.UsedNumbers[number], gone ? number : 0) << number;
  }
  // Only number panels are hidden by the set-up.
  EXPECT_TRUE(board.Frame2->visible());
  EXPECT_TRUE(board.BingoWord[0]->visible());
  EXPECT_TRUE(board.Bingo_N->visible());
  EXPECT_EQ(fixture.program.ObjectsVariant, game.out_of_play.empty() ? "" : " ");

  const Color centre_back = game.centre_covered ? 0xFF0000 : 0xC0FFFF;
  const Color centre_fore = game.centre_covered ? 0xFFFFFF : 0x000000;
  for (int slot = 1; slot <= 10; ++slot) {
    const auto* centre = board.BingoCard[slot][13];
    EXPECT_EQ(centre->back_color(), centre_back) << "slot " << slot;
    EXPECT_EQ(centre->fore_color(), centre_fore) << "slot " << slot;
    EXPECT_EQ(centre->caption(), "F");
  }

  const auto& counts = board.NumberofCards->items();
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.front(), "100");
  EXPECT_EQ(counts.back(), game.last_count);
  EXPECT_EQ(counts.size(), std::stoul(game.last_count) / 100);
  EXPECT_EQ(counts[1], "200");

  EXPECT_EQ(fixture.state.PatternStep, game.game == GameId::reno ? 13 : 0);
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

TEST(GameTable, KeysCompareExactlyAndSelectorsFindTheirGames) {
  EXPECT_EQ(find_game("oldfashionedb&o"), nullptr);  // keys compare case-sensitively
  EXPECT_EQ(find_game("SmallPictureFrameBingo"), nullptr);
  EXPECT_NE(find_game("LargePictureFrameBingo"), nullptr);
  EXPECT_EQ(find_out_of_play_selector("Kite"), &game_row(GameId::kite_with_tail));
  EXPECT_EQ(find_out_of_play_selector("OldFashioned"), &game_row(GameId::old_fashioned_bo));
  EXPECT_EQ(find_out_of_play_selector("KiteWithTail"), nullptr);
  EXPECT_EQ(find_out_of_play_selector(""), nullptr);  // the games without numbers out of play
  EXPECT_EQ(find_out_of_play_selector(" "), nullptr);
}

}  // namespace
}  // namespace callora
