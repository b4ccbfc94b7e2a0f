/*
 * Checks Preview::PreviewForGame, which maps a game key to the procedure that draws that game's
 * shape on a 25-square preview board, and checks how that board ticks through the PreviewBoard
 * helper. The table test pins every key to its procedure, and the exact-string test shows that
 * near misses return nullptr. An unknown key leaves the board and its counters untouched. A
 * parameterised test runs five ticks of each game and checks the paint order: all squares off
 * first, then only the on colour.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "game/preview/preview.h"
#include "tests/preview/preview_board.h"

namespace callora {
namespace {

using callora::testing::PreviewBoard;

TEST(PreviewTableTest, EveryGameKeyHasItsProcedure) {
  const std::vector<std::pair<std::string, Preview::Procedure>> table = {
      {"SingleBingo", &Preview::SingleBingoCombination},
      {"SingleHardway", &Preview::SingleHardwayCombination},
      {"LetterH", &Preview::LetterHCombination},
      {"LetterL", &Preview::LetterLCombination},
      {"LetterT", &Preview::LetterTCombination},
      {"Arrow", &Preview::ArrowCombination},
      {"KiteWithTail", &Preview::KiteWithTailCombination},
      {"DoublePostageStamp", &Preview::DoublePostageStampCombination},
      {"DoubleHorizontal", &Preview::DoubleHorizontalCombination},
      {"NinePack", &Preview::NinePackCombination},
      {"SixPack", &Preview::SixPackCombination},
      {"LargeCross", &Preview::LargeCrossCombination},
      {"LayerCake", &Preview::LayerCakeCombination},
      {"Lucky7", &Preview::Lucky7Combination},
      {"LetterX", &Preview::LetterXCombination},
      {"LargePictureFrameBingo", &Preview::LargePictureFrameCombination},
      {"LargeDiamond", &Preview::LargeDiamondCombination},
      {"SmallPictureFrame", &Preview::SmallPictureFrameCombination},
      {"FieldGoal", &Preview::FieldGoalCombination},
      {"BlackoutBingo", &Preview::BlackoutBingoCombination},
      {"OddEvenBlackoutBingo", &Preview::BlackoutBingoCombination},
      {"OldFashionedB&O", &Preview::OldFashionedBOCombination},
      {"DoubleBingo", &Preview::DoubleBingoCombination},
      {"Reno", &Preview::DoubleBingoCombination},
      {"LasVegas", &Preview::LasVegasCombination},
      {"CrazyReno", &Preview::CrazyRenoCombination},
      {"BackwardForward", &Preview::CrazyRenoCombination},
      {"Triple", &Preview::CrazyRenoCombination},
  };
  // The count guards against a key dropping out of this list; 28 keys map onto 24 distinct
  // procedures, since the blackout, double bingo and crazy Reno ones are shared.
  ASSERT_EQ(table.size(), 28u);
  for (const auto& [key, procedure] : table) {
    EXPECT_TRUE(Preview::PreviewForGame(key) == procedure) << key;
  }
}

TEST(PreviewTableTest, KeysAreExactStrings) {
  // Each is close to a real key: lowercase, padded, the procedure's name LargePictureFrame instead
  // of the key LargePictureFrameBingo, the key without its ampersand, and a prefix of
  // BlackoutBingo.
  for (const char* key :
       {"", "singlebingo", "SingleBingo ", "LargePictureFrame", "OldFashionedBO", "Blackout"}) {
    EXPECT_TRUE(Preview::PreviewForGame(key) == nullptr) << '"' << key << '"';
  }
}

TEST(PreviewTimerTest, UnknownGameKeyPaintsNothingAndKeepsTheCounters) {
  PreviewBoard board("NoSuchGame");
  // Nonzero counters show that ticking an unknown game neither advances nor resets them.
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
  // Several ticks cover later steps, not only the first; writes are cleared each tick so only that
  // tick's paints are inspected.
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
    // Every square ends either lit or in the off colour, so the union of the two sets must be all
    // 25.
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
      // gtest names may hold only letters, digits and underscores, so other characters are
      // dropped: OldFashionedB&O becomes OldFashionedBO, which stays unique among these keys.
      std::string name;
      for (const char c : info.param) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

}  // namespace
}  // namespace callora
