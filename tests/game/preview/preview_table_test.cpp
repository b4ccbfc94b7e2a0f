#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/state/game_table.h"
#include "game/preview/preview.h"
#include "tests/support/game_test_name.h"
#include "tests/game/preview/preview_board.h"

namespace callora {
namespace {

using callora::testing::PreviewBoard;

// The games grouped by the pictures their previews show from a newly opened board: the games of
// one group share a preview and show the same pictures tick by tick; the groups all differ.
// Reno shares Double Bingo's preview but opens further on in it, so it stands alone here.
const std::vector<std::vector<std::string>> kGamesBySamePictures = {
    {"SingleBingo"},
    {"SingleHardway"},
    {"LetterH"},
    {"LetterL"},
    {"LetterT"},
    {"Arrow"},
    {"KiteWithTail"},
    {"DoublePostageStamp"},
    {"DoubleHorizontal"},
    {"NinePack"},
    {"SixPack"},
    {"LargeCross"},
    {"LayerCake"},
    {"Lucky7"},
    {"LetterX"},
    {"LargePictureFrameBingo"},
    {"LargeDiamond"},
    {"SmallPictureFrame"},
    {"FieldGoal"},
    {"BlackoutBingo", "OddEvenBlackoutBingo"},
    {"OldFashionedB&O"},
    {"DoubleBingo"},
    {"Reno"},
    {"LasVegas"},
    {"CrazyReno", "BackwardForward", "Triple"},
};

// Enough ticks to tell every group from every other (Single Bingo and Single Hardway, for one,
// agree on their first three).
constexpr int kTicksCompared = 13;

// The squares lit after each of ticks `first`..`last` of a newly opened board of `game_key`.
std::vector<SquareMask> PicturesOfTicks(const std::string& game_key, int first, int last) {
  PreviewBoard board(game_key);
  std::vector<SquareMask> pictures;
  for (int tick = first; tick <= last; ++tick) pictures.push_back(board.LitAfterTick(tick));
  return pictures;
}

TEST(PreviewTableTest, EveryGameOfTheGameTableHasAPreviewThatLightsSquares) {
  std::vector<std::string> grouped;
  for (const auto& group : kGamesBySamePictures)
    grouped.insert(grouped.end(), group.begin(), group.end());
  ASSERT_EQ(grouped.size(), kGameTable.size());
  for (const GameRow& game : kGameTable) {
    const std::string key(game.key);
    EXPECT_EQ(std::count(grouped.begin(), grouped.end(), key), 1) << key;
    EXPECT_TRUE(Preview::PreviewForGame(key) != nullptr) << key;
    SquareMask lit_on_some_tick = 0;
    for (const SquareMask picture : PicturesOfTicks(key, 1, kTicksCompared)) {
      lit_on_some_tick |= picture;
    }
    EXPECT_NE(lit_on_some_tick, 0u) << key;
  }
}

TEST(PreviewTableTest, GamesSharingAPreviewShowTheSamePictures) {
  for (const auto& group : kGamesBySamePictures) {
    const std::vector<SquareMask> first = PicturesOfTicks(group.front(), 1, kTicksCompared);
    for (const std::string& key : group) {
      EXPECT_EQ(PicturesOfTicks(key, 1, kTicksCompared), first) << key << " and " << group.front();
    }
  }
}

TEST(PreviewTableTest, GamesOfDifferentPreviewsShowDifferentPictures) {
  for (std::size_t one = 0; one < kGamesBySamePictures.size(); ++one) {
    const std::string& key = kGamesBySamePictures[one].front();
    const std::vector<SquareMask> pictures = PicturesOfTicks(key, 1, kTicksCompared);
    for (std::size_t other = one + 1; other < kGamesBySamePictures.size(); ++other) {
      const std::string& other_key = kGamesBySamePictures[other].front();
      EXPECT_NE(PicturesOfTicks(other_key, 1, kTicksCompared), pictures)
          << key << " and " << other_key;
    }
  }
}

// Reno runs Double Bingo's preview from its first pair of lines on: its whole cycle of 66 ticks
// is what Double Bingo shows on its ticks 14 to 79.
TEST(PreviewTableTest, RenoShowsDoubleBingosPairsOfLines) {
  EXPECT_EQ(PicturesOfTicks("Reno", 1, 66), PicturesOfTicks("DoubleBingo", 14, 79));
}

TEST(PreviewTableTest, KeysAreExactStrings) {
  for (const char* key :
       {"", "singlebingo", "SingleBingo ", "LargePictureFrame", "OldFashionedBO", "Blackout"}) {
    EXPECT_TRUE(Preview::PreviewForGame(key) == nullptr) << '"' << key << '"';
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
class EveryPreviewTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryPreviewTest, EachTickPaintsAllSquaresOffThenTheShapeOn) {
  PreviewBoard board(GetParam());
  for (int tick = 1; tick <= 5; ++tick) {
    board.surface().clear_writes();
    board.Tick();
    const auto& writes = board.surface().writes();
    ASSERT_GE(writes.size(), 25u);
    for (int square = 1; square <= 25; ++square) {
      EXPECT_EQ(writes[static_cast<std::size_t>(square - 1)].square, square);
      EXPECT_EQ(writes[static_cast<std::size_t>(square - 1)].back, PreviewOffColor);
    }
    for (std::size_t i = 25; i < writes.size(); ++i) EXPECT_EQ(writes[i].back, PreviewOnColor);
    EXPECT_EQ(board.surface().lit() | board.surface().squares_in(PreviewOffColor), kAllSquares);
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllGames, EveryPreviewTest,
    ::testing::Values("SingleBingo", "SingleHardway", "BlackoutBingo", "OddEvenBlackoutBingo",
                      "DoubleBingo", "Reno", "Triple", "CrazyReno", "BackwardForward", "LasVegas",
                      "LetterH", "LetterL", "LetterT", "LetterX", "LargeCross", "LargeDiamond",
                      "LargePictureFrameBingo", "SmallPictureFrame", "LayerCake", "Lucky7", "Arrow",
                      "FieldGoal", "KiteWithTail", "DoubleHorizontal", "DoublePostageStamp",
                      "SixPack", "NinePack", "OldFashionedB&O"),
    [](const ::testing::TestParamInfo<std::string>& info) {
      return callora::testing::GameTestName(info.param);
    });

}  // namespace
}  // namespace callora
