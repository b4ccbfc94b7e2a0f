// The wild draw of the four wild games.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/play_fixture.h"

namespace callora {
namespace {

using play_testing::PlayFixture;
using play_testing::value_giving;

// One parameter row: the game to deal, the generator values queued for the draw, and the caption,
// wild set, called count and sound order the draw must leave.
struct WildCase {
  std::string name;
  std::string game;
  std::vector<double> draws;  // the values the draw takes from the generator
  std::string caption;
  std::set<int> wild;
  // For the odd/even game this equals the size of the wild set, since 1 to 75 holds 37 even and 38
  // odd numbers; the other games expect 0, so their wild numbers are not counted as called.
  int numbers_called;
  // Chooses the order expected in `during`: true puts the repaint cue before
  // "ClickComputerNumberSound", false puts it after.
  bool repaints_before_the_sound;

  // Found by argument-dependent lookup, so gtest names a failing case by `name` instead of dumping
  // the struct's bytes.
  friend void PrintTo(const WildCase& c, std::ostream* out) { *out << c.name; }
};

// Collects every number from 1 to 75 that `keep` accepts; the captureless lambdas in the cases
// convert to this function pointer, e.g. `n % 2 == 0` gives the 37 numbers 2, 4, ..., 74.
std::set<int> numbers_where(bool (*keep)(int)) {
  std::set<int> numbers;
  for (int number = 1; number <= 75; ++number) {
    if (keep(number)) numbers.insert(number);
  }
  return numbers;
}

class WildDraw : public ::testing::TestWithParam<WildCase> {};

// The queued values are pushed before the click, so the draw consumes them in order; the sound and
// pause counts are taken first so that only what the click adds is checked.
TEST_P(WildDraw, TakesTheWildNumbersOutOfPlayAndCoversThem) {
  const WildCase& wild = GetParam();
  PlayFixture fixture;
  BoardForm& board = fixture.deal(wild.game, 0, 1);
  const auto sounds_before = fixture.sound.requests().size();
  const auto pauses_before = fixture.loop.pauses().size();
  fixture.random.push(wild.draws);
  fixture.click(*board.WildNumber);

  // Each wild draw reseeds the generator from the clock exactly once.
  EXPECT_EQ(fixture.random.clock_reseeds(), 1);
  EXPECT_EQ(board.WildNumber->caption(), wild.caption);
  EXPECT_EQ(board.WildNumber->font().size, 9);
  // A wild number's panel is hidden and `UsedNumbers` holds the number itself at its own index;
  // every other number stays visible with 0 there.
  for (int number = 1; number <= 75; ++number) {
    const bool is_wild = wild.wild.count(number) == 1;
    EXPECT_EQ(board.BingoNumbers[number]->visible(), !is_wild) << number;
    EXPECT_EQ(fixture.state.UsedNumbers[number], is_wild ? number : 0) << number;
  }
  const CardTables& cards = fixture.program.Cards;
  // The centre square 13 is always covered, and any other square is covered only when its number
  // is wild; ASSERT stops at the first bad square instead of flooding the log across every card.
  for (int card = 1; card <= fixture.program.Cards.in_play(); ++card) {
    for (int square = 1; square <= 25; ++square) {
      const bool expected = square == 13 || wild.wild.count(cards.number(square, card)) == 1;
      ASSERT_EQ(cards.covered(square, card), expected ? 1 : 0)
          << "card " << card << " square " << square;
    }
  }
  EXPECT_EQ(fixture.state.NumbersCalledCount, wild.numbers_called);

  // The hand-over to the computer draw.
  EXPECT_FALSE(board.WildNumber->enabled());
  EXPECT_TRUE(board.CompGenNo->enabled());
  // The wild panel's blink counter reads 5, while the draw panel's counter is below 5 because its
  // cue has started.
  EXPECT_EQ(fixture.state.WildNumberBlink, 5);
  EXPECT_LT(fixture.state.CompGenNoBlink, 5);  // the cue runs (a tick may have shown it)
  EXPECT_TRUE(board.Timer2->enabled());
  EXPECT_FALSE(board.Timer3->enabled());
  EXPECT_EQ(board.mouse_pointer(), platform::forms::MousePointer::arrow);
  EXPECT_EQ(board.Text7->text(), "Last # Called:    0");
  // The click adds exactly one pause, lasting 2000 ms.
  EXPECT_EQ(fixture.loop.pauses().size(), pauses_before + 1);
  EXPECT_EQ(fixture.loop.pauses().back().length_ms, 2000);
  const auto asked = fixture.sounds_asked();
  const std::vector<std::string> during(asked.begin() + static_cast<std::ptrdiff_t>(sounds_before),
                                        asked.end());
  // A wild draw can complete a card, so the repaint cue is "bingosound" when any winner exists and
  // "beep" otherwise.
  const std::string repaint_cue = fixture.state.WinnerCount > 0 ? "bingosound" : "beep";
  EXPECT_EQ(during, wild.repaints_before_the_sound
                        ? (std::vector<std::string>{repaint_cue, "ClickComputerNumberSound"})
                        : (std::vector<std::string>{"ClickComputerNumberSound", repaint_cue}));

  // The first call counts on from the wild draw.
  fixture.draw_and_call();
  // The next call counts on from the wild total, e.g. 37 becomes 38 for the even case, and it
  // never picks a number already taken as wild.
  EXPECT_EQ(fixture.state.NumbersCalledCount, wild.numbers_called + 1);
  EXPECT_EQ(wild.wild.count(fixture.state.CalledNumber), 0u);
}

// The wild sets follow the captions: for "BackwardForward" a digit in either place, e.g. 5 gives
// 5, 15, ..., 75 plus 50 to 59, which is 17 numbers; for "Reno" only the last digit, so "0 is
// Wild" gives 10, 20, ..., 70; for "CrazyReno" the union of both digits. Each instance is named
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Games, WildDraw,
    testing::Values(WildCase{"Even",
                             "OddEvenBlackoutBingo",
                             {value_giving(2, 2, 1)},
                             "EVEN Wild",
                             numbers_where([](int n) { return n % 2 == 0; }),
                             37,
                             true},
                    WildCase{"Odd",
                             "OddEvenBlackoutBingo",
                             {value_giving(1, 2, 1)},
                             "ODD Wild",
                             numbers_where([](int n) { return n % 2 == 1; }),
                             38,
                             true},
                    WildCase{"FrontOrBack5",
                             "BackwardForward",
                             {value_giving(5, 6, 1)},
                             "5 is Wild",
                             {5, 15, 25, 35, 45, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 65, 75},
                             0,
                             false},
                    WildCase{"FrontOrBack3",
                             "BackwardForward",
                             {value_giving(3, 6, 1)},
                             "3 is Wild",
                             {3, 13, 23, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 43, 53, 63, 73},
                             0,
                             false},
                    WildCase{"FrontOrBack6",
                             "BackwardForward",
                             {value_giving(6, 6, 1)},
                             "6 is Wild",
                             {6, 16, 26, 36, 46, 56, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69},
                             0,
                             false},
                    WildCase{"Reno0",
                             "Reno",
                             {value_giving(10, 10, 1)},
                             "0 is Wild",
                             {10, 20, 30, 40, 50, 60, 70},
                             0,
                             false},
                    WildCase{"Reno7",
                             "Reno",
                             {value_giving(7, 10, 1)},
                             "7 is Wild",
                             {7, 17, 27, 37, 47, 57, 67},
                             0,
                             false},
                    // The first digit 5; the second draw repeats it and is drawn again: 0.
                    WildCase{
                        "CrazyReno50",
                        "CrazyReno",
                        {value_giving(5, 10, 1), value_giving(5, 10, 1), value_giving(10, 10, 1)},
                        "0, 5 are Wild",
                        {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75},
                        0,
                        false}),
    [](const testing::TestParamInfo<WildCase>& info) { return info.param.name; });

// The second click waits behind the pause; after it, the generator has been reseeded only once and
// 9, the second queued value, is still in play, so the second click drew nothing.
TEST(WildDraw, ASecondClickQueuedDuringThePauseDrawsNothing) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("Reno", 0, 0);
  fixture.random.push({value_giving(4, 10, 1), value_giving(9, 10, 1)});
  fixture.loop.post_click(*board.WildNumber);
  fixture.loop.post_click(*board.WildNumber);
  fixture.loop.run_until_idle();
  EXPECT_EQ(fixture.random.clock_reseeds(), 1);
  EXPECT_EQ(board.WildNumber->caption(), "4 is Wild");
  EXPECT_TRUE(board.BingoNumbers[9]->visible());
}

// The handler is called directly, not through the loop, and for a game with no wild draw it leaves
// the generator, the caption and `UsedNumbers` untouched.
TEST(WildDraw, OtherGamesHaveNoWildDraw) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  fixture.play->WildNumber_Click();
  EXPECT_EQ(fixture.random.clock_reseeds(), 0);
  EXPECT_EQ(board.WildNumber->caption(), "Wild Number");
  EXPECT_EQ(fixture.state.UsedNumbers[10], 0);
}

}  // namespace
}  // namespace callora
