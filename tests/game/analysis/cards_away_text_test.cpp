/*
 * Exercises the cards-away status text step by itself, with no analysis run before it. Each case
 * zeroes all 24 levels, sets a few counts by hand, calls WriteTextCardsAway and compares the four
 * status lines Text2..Text5 with the expected ones. The cases map where each game's scan begins
 * and the highest level it looks at. A level with cards within that range fills the four lines,
 * while one above it leaves the starting old lines untouched.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis_bench.h"
#include "card_set_case.h"

namespace callora::testing {
namespace {

// The cards-away lines on their own: the counts are set by hand, every other level keeps the
// marker 900 + level.
struct ScanCase {
  std::string name;
  std::string game_key;
  // Level to count; levels not listed stay 0.
  std::map<int, int> cards_away;
  // Expected Text2..Text5 after the call.
  std::vector<std::string> lines;
};

void PrintTo(const ScanCase& c, std::ostream* out) {
  *out << c.name;
}

class WriteTextCardsAway : public ::testing::TestWithParam<ScanCase> {};

// For LetterH with {1:5, 3:2, 9:1} the lowest level with cards is 1, so the lines show levels 1 to
// 4 as 5, 0, 2, 0, and level 9 appears nowhere.
TEST_P(WriteTextCardsAway, ShowsTheLowestLevelWithCardsAndTheThreeAfterIt) {
  const ScanCase& c = GetParam();
  // The key is passed as a string, so a case can use a key exactly as written, such as the
  // lower-case "lasvegas".
  AnalysisBench bench(c.game_key, 100);
  // Zeroing first makes the listed counts the only levels with cards, so the lowest one found is
  // the lowest one listed.
  for (int level = 1; level <= 24; ++level) bench.board.CardsAway[level] = 0;
  for (const auto& [level, count] : c.cards_away) {
    bench.board.CardsAway[level] = static_cast<std::int16_t>(count);
  }
  bench.analyses.WriteTextCardsAway();
  EXPECT_EQ(bench.status_lines(), c.lines);
}

const std::vector<std::string> kOldLines = {Old(2), Old(3), Old(4), Old(5)};

// The fourth line can show a level above the game's top one: in DoubleBingoAtItsTopLevel level 3
// is found, and level 6, three above it, still appears with 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteTextCardsAway,
    ::testing::Values(
        ScanCase{"LevelOneInAnyGame",
                 "LetterH",
                 {{1, 5}, {3, 2}, {9, 1}},
                 {Away(5, 1), Away(0, 2), Away(2, 3), Away(0, 4)}},
        ScanCase{"LevelOneInAListedGame",
                 "KiteWithTail",
                 {{1, 1}, {2, 7}},
                 {Away(1, 1), Away(7, 2), Away(0, 3), Away(0, 4)}},
        ScanCase{"NoLevelWithCardsKeepsTheLines", "Triple", {}, kOldLines},
        ScanCase{"DoubleBingoLooksNoHigherThanThree", "DoubleBingo", {{4, 3}, {6, 90}}, kOldLines},
        ScanCase{"DoubleBingoAtItsTopLevel",
                 "DoubleBingo",
                 {{3, 1}, {6, 90}},
                 {Away(1, 3), Away(0, 4), Away(0, 5), Away(90, 6)}},
        ScanCase{"RenoScansFromTwentyOne",
                 "Reno",
                 {{7, 4}},
                 {Away(4, 7), Away(0, 8), Away(0, 9), Away(0, 10)}},
        ScanCase{"LargeDiamondLooksNoHigherThanFive", "LargeDiamond", {{6, 2}}, kOldLines},
        ScanCase{"SmallPictureFrameScansFromTwentyOne",
                 "SmallPictureFrame",
                 {{6, 2}},
                 {Away(2, 6), Away(0, 7), Away(0, 8), Away(0, 9)}},
        ScanCase{"LargePictureFrameAtItsTopLevel",
                 "LargePictureFrameBingo",
                 {{13, 4}, {16, 1}},
                 {Away(4, 13), Away(0, 14), Away(0, 15), Away(1, 16)}},
        ScanCase{
            "LargePictureFrameAboveItsTopLevel", "LargePictureFrameBingo", {{14, 4}}, kOldLines},
        ScanCase{"CrazyRenoAtItsTopLevel",
                 "CrazyReno",
                 {{9, 2}},
                 {Away(2, 9), Away(0, 10), Away(0, 11), Away(0, 12)}},
        ScanCase{"CrazyRenoAboveItsTopLevel", "CrazyReno", {{10, 2}}, kOldLines},
        ScanCase{"BackwardForwardScansFromTwentyOne",
                 "BackwardForward",
                 {{10, 2}},
                 {Away(2, 10), Away(0, 11), Away(0, 12), Away(0, 13)}},
        ScanCase{"HighestLevelItLooksAt",
                 "BlackoutBingo",
                 {{21, 3}, {24, 8}},
                 {Away(3, 21), Away(0, 22), Away(0, 23), Away(8, 24)}},
        ScanCase{"LevelsAboveTwentyOneAreNotLookedAt", "BlackoutBingo", {{22, 3}}, kOldLines},
        ScanCase{"KeyComparedExactly",
                 "lasvegas",
                 {{5, 3}},
                 {Away(3, 5), Away(0, 6), Away(0, 7), Away(0, 8)}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

}  // namespace
}  // namespace callora::testing
