#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/preview/preview.h"
#include "game/state/game_table.h"
#include "tests/game/preview/preview_board.h"
#include "tests/support/game_test_name.h"

namespace callora {
namespace {

using callora::testing::PreviewBoard;

// The games grouped by the pictures their previews show from a newly opened board: the games of
// one group share a preview and show the same pictures tick by tick; the groups all differ.
// Reno shares Double Bingo's preview but opens further on in it, so it stands alone here.
const std::vector<std::vector<GameId>> kGamesBySamePictures = {
    {GameId::single_bingo},
    {GameId::single_hardway},
    {GameId::letter_h},
    {GameId::letter_l},
    {GameId::letter_t},
    {GameId::arrow},
    {GameId::kite_with_tail},
    {GameId::double_postage_stamp},
    {GameId::double_horizontal},
    {GameId::nine_pack},
    {GameId::six_pack},
    {GameId::large_cross},
    {GameId::layer_cake},
    {GameId::lucky7},
    {GameId::letter_x},
    {GameId::large_picture_frame},
    {GameId::large_diamond},
    {GameId::small_picture_frame},
    {GameId::field_goal},
    {GameId::blackout_bingo, GameId::odd_even_blackout_bingo},
    {GameId::old_fashioned_bo},
    {GameId::double_bingo},
    {GameId::reno},
    {GameId::las_vegas},
    {GameId::crazy_reno, GameId::backward_forward, GameId::triple},
};

// Enough ticks to tell every group from every other (Single Bingo and Single Hardway, for one,
// agree on their first three).
constexpr int kTicksCompared = 13;

// The squares lit after each of ticks `first`..`last` of a newly opened board of `game`.
std::vector<SquareMask> PicturesOfTicks(GameId game, int first, int last) {
  PreviewBoard board(std::string(game_row(game).key));
  std::vector<SquareMask> pictures;
  for (int tick = first; tick <= last; ++tick) pictures.push_back(board.LitAfterTick(tick));
  return pictures;
}

TEST(PreviewTableTest, EveryGameOfTheGameTableHasAPreviewThatLightsSquares) {
  std::vector<GameId> grouped;
  for (const auto& group : kGamesBySamePictures)
    grouped.insert(grouped.end(), group.begin(), group.end());
  for (const GameRow& game : kGameTable) {
    EXPECT_EQ(std::count(grouped.begin(), grouped.end(), game.id), 1) << game.key;
    EXPECT_TRUE(Preview::preview_for(game.preview) != nullptr) << game.key;
    SquareMask lit_on_some_tick = 0;
    for (const SquareMask picture : PicturesOfTicks(game.id, 1, kTicksCompared)) {
      lit_on_some_tick |= picture;
    }
    EXPECT_NE(lit_on_some_tick, 0u) << game.key;
  }
}

TEST(PreviewTableTest, GamesSharingAPreviewShowTheSamePictures) {
  for (const auto& group : kGamesBySamePictures) {
    const std::vector<SquareMask> first = PicturesOfTicks(group.front(), 1, kTicksCompared);
    for (const GameId game : group) {
      EXPECT_EQ(PicturesOfTicks(game, 1, kTicksCompared), first)
          << game_row(game).key << " and " << game_row(group.front()).key;
    }
  }
}

TEST(PreviewTableTest, GamesOfDifferentPreviewsShowDifferentPictures) {
  for (std::size_t one = 0; one < kGamesBySamePictures.size(); ++one) {
    const GameId game = kGamesBySamePictures[one].front();
    const std::vector<SquareMask> pictures = PicturesOfTicks(game, 1, kTicksCompared);
    for (std::size_t other = one + 1; other < kGamesBySamePictures.size(); ++other) {
      const GameId other_game = kGamesBySamePictures[other].front();
      EXPECT_NE(PicturesOfTicks(other_game, 1, kTicksCompared), pictures)
          << game_row(game).key << " and " << game_row(other_game).key;
    }
  }
}

// Reno runs Double Bingo's preview from its first pair of lines on: its whole cycle of 66 ticks
// is what Double Bingo shows on its ticks 14 to 79.
TEST(PreviewTableTest, RenoShowsDoubleBingosPairsOfLines) {
  EXPECT_EQ(PicturesOfTicks(GameId::reno, 1, 66), PicturesOfTicks(GameId::double_bingo, 14, 79));
}

TEST(PreviewTableTest, KeysAreExactStrings) {
  for (const char* key :
       {"", "singlebingo", "SingleBingo ", "LargePictureFrame", "OldFashionedBO", "Blackout"}) {
    EXPECT_TRUE(Preview::preview_for(game_row(key).preview) == nullptr) << '"' << key << '"';
  }
}
TEST(PreviewTimerTest, UnknownGameKeyPaintsNothingAndKeepsTheCounters) {
  PreviewBoard board("NoSuchGame");
  board.board().PatternStep = 4;
  board.board().PreviewStamp = 3;
  for (int tick = 0; tick < 3; ++tick) board.Tick();
  EXPECT_TRUE(board.surface().writes().empty());
  EXPECT_EQ(board.board().PatternStep, 4);
  EXPECT_EQ(board.board().PreviewStamp, 3);
}

// Every tick of every game first paints all 25 squares pale blue, in square order, then lights
// the shape, and leaves no square in any third colour.
class EveryPreviewTest : public ::testing::TestWithParam<GameId> {};

TEST_P(EveryPreviewTest, EachTickPaintsAllSquaresOffThenTheShapeOn) {
  PreviewBoard board(std::string(game_row(GetParam()).key));
  for (int tick = 1; tick <= 5; ++tick) {
    board.surface().clear_writes();
    board.Tick();
    const auto& writes = board.surface().writes();
    ASSERT_GE(writes.size(), 25u);
    for (int square = 1; square <= 25; ++square) {
      EXPECT_EQ(writes[static_cast<std::size_t>(square - 1)].square, square);
      EXPECT_EQ(writes[static_cast<std::size_t>(square - 1)].back, kPreviewOffColor);
    }
    for (std::size_t i = 25; i < writes.size(); ++i) EXPECT_EQ(writes[i].back, kPreviewOnColor);
    EXPECT_EQ(board.surface().lit() | board.surface().squares_in(kPreviewOffColor), kAllSquares);
  }
}

INSTANTIATE_TEST_SUITE_P(AllGames, EveryPreviewTest,
                         ::testing::ValuesIn(callora::testing::EveryGame()),
                         [](const ::testing::TestParamInfo<GameId>& info) {
                           return callora::testing::GameTestName(info.param);
                         });

}  // namespace
}  // namespace callora
