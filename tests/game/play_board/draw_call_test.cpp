// The computer draw and the call of the drawn number, with each game's marking.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/play_fixture.h"

namespace callora {
namespace {

using play_testing::PlayFixture;
using play_testing::value_giving;

// Counts the entries that match the name exactly, as used on the list of sounds asked for.
int count_of(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// One drawn number with the panel caption, the letter and the caption's fore colour it must
// produce.
struct DrawnCase {
  int number;
  std::string caption;
  std::string letter;
  Color color;

  friend void PrintTo(const DrawnCase& c, std::ostream* out) { *out << c.caption; }
};

class DrawnNumber : public ::testing::TestWithParam<DrawnCase> {};

// Two values are pushed. The test expects seed 1,250,101 when the first value is 0.25, and it
// expects the second value to pick the number through floor(75 r) + 1.
TEST_P(DrawnNumber, ShowsItsColumnLetterInTheColumnColour) {
  const DrawnCase& drawn = GetParam();
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  fixture.random.push({0.25, value_giving(drawn.number, 75, 1)});
  fixture.click(*board.CompGenNo);
  EXPECT_EQ(fixture.random.reseeds().back(), 1'250'101);
  EXPECT_EQ(fixture.state.ComputerNumber, drawn.number);
  EXPECT_EQ(board.ShowGeneratedNumber->caption(), drawn.caption);
  EXPECT_EQ(board.ShowGeneratedNumber->fore_color(), drawn.color);
  EXPECT_EQ(fixture.state.CalledLetter, drawn.letter);
  // Only the drawn number's panel is left clickable, which forces the player to call exactly that
  // number.
  for (int number = 1; number <= 75; ++number) {
    EXPECT_EQ(board.BingoNumbers[number]->enabled(), number == drawn.number);
  }
}

// The cases take both edges of B (1 and 15), the start of I (16), and the boundary between N and G
// (45 and 46), up to 75.
INSTANTIATE_TEST_SUITE_P(
    Columns, DrawnNumber,
    testing::Values(DrawnCase{1, "B 1", "B", 0x000080FF}, DrawnCase{15, "B 15", "B", 0x000080FF},
                    DrawnCase{16, "I 16", "I", 0x00FF00FF}, DrawnCase{45, "N 45", "N", 0x0080FF80},
                    DrawnCase{46, "G 46", "G", 0x008080FF}, DrawnCase{75, "O 75", "O", 0x0000FFFF}),
    [](const testing::TestParamInfo<DrawnCase>& info) {
      // Builds names such as "B15" and "O75".
      return info.param.letter + std::to_string(info.param.number);
    });

// KiteWithTail never draws 31..45. After each call the drawn caption returns to "?". The loop
// stops at the first win, because a win ends the drawing.
TEST(ComputerDraw, NeverDrawsANumberOutOfPlay) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("KiteWithTail", 0, 0);
  for (int call = 1; call <= 40; ++call) {
    const int number = fixture.draw_and_call();
    ASSERT_TRUE(number < 31 || number > 45) << number;
    ASSERT_EQ(board.ShowGeneratedNumber->caption(), "?");
    // Since 31..45 never come up, any number from 31 to 60 here lies in 46..60, and the index
    // gives G.
    ASSERT_EQ(fixture.state.CalledLetter, std::string(1, "BIGO"[number <= 15   ? 0
                                                                : number <= 30 ? 1
                                                                : number <= 60 ? 2
                                                                               : 3]));
    if (fixture.state.WinnerCount > 0) break;
  }
}

// UsedNumbers[n] equal to n marks n as used, and 0 marks it as free. With 42 as the only free
// number, the draw has to land on 42.
TEST(ComputerDraw, FindsTheOnlyFreeNumber) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  for (int number = 1; number <= 75; ++number) {
    fixture.state.UsedNumbers[number] = static_cast<std::int16_t>(number == 42 ? 0 : number);
  }
  fixture.click(*board.CompGenNo);
  EXPECT_EQ(fixture.state.ComputerNumber, 42);
  EXPECT_EQ(board.ShowGeneratedNumber->caption(), "N 42");
  EXPECT_TRUE(board.BingoNumbers[42]->enabled());
}

TEST(ComputerDraw, MakesTheStatusLineWhiteWhateverColourItHad) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  // Whichever colour the status line shows, the draw sets it back to white.
  board.Text2->set_back_color(0xFF8080);  // a colour of the status line's cycle
  fixture.click(*board.CompGenNo);
  EXPECT_EQ(board.Text2->back_color(), 0xFFFFFFu);
}

// With all 75 numbers used, the draw changes nothing. ComputerNumber stays 0, the caption stays
// "?", the draw and Timer2 stay enabled, no sound plays and the program does not quit.
TEST(ComputerDraw, WithNoFreeNumberDoesNothingAndTheProgramGoesOn) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  for (int number = 1; number <= 75; ++number) {
    fixture.state.UsedNumbers[number] = static_cast<std::int16_t>(number);
  }
  const auto sounds = fixture.sound.requests().size();
  fixture.click(*board.CompGenNo);
  EXPECT_EQ(fixture.state.ComputerNumber, 0);
  EXPECT_EQ(board.ShowGeneratedNumber->caption(), "?");
  EXPECT_TRUE(board.CompGenNo->enabled());
  EXPECT_TRUE(board.Timer2->enabled());
  EXPECT_EQ(fixture.sound.requests().size(), sounds);
  EXPECT_FALSE(fixture.loop.quit_requested());
}

TEST(Calling, ANumberOnNoCardIsStillCountedAndRepainted) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  // Column B of every card holds 2 to 6, so 1 lies on no card.
  for (int card = 1; card <= 100; ++card) {
    for (int square = 1; square <= 5; ++square) {
      fixture.program.Cards.set_number(square, card, static_cast<std::int16_t>(square + 1));
    }
  }
  const int absent = 1;
  fixture.random.push({0.0, value_giving(absent, 75, 1)});
  EXPECT_EQ(fixture.draw_and_call(), absent);
  EXPECT_EQ(fixture.state.NumbersCalledCount, 1);
  for (int card = 1; card <= 100; ++card) {
    // Only the centre's bit is set on every card: the called number covered nothing, yet the call
    // was still counted and beeped.
    ASSERT_EQ(fixture.program.Cards.covered_mask(card), square_bit(13));
  }
  EXPECT_EQ(board.NumbersCalled->caption(), "#'s Called: 1");
  EXPECT_EQ(fixture.sounds_asked().back(), "beep");
}

// This is a strict rectangle overlap test, so areas that only touch at an edge do not meet.
bool meet(const platform::forms::Bounds& a, const platform::forms::Bounds& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The repaint after a call sets every shown square back to uncovered before covering it again:
// a square that ends as it was shown repaints nothing.
TEST(Calling, ANumberOnNoShownCardRepaintsNoShownSquare) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  // Column B of every card holds 2 to 6, so 2 covers a square of every card and 1 lies on none.
  for (int card = 1; card <= 100; ++card) {
    for (int square = 1; square <= 5; ++square) {
      fixture.program.Cards.set_number(square, card, static_cast<std::int16_t>(square + 1));
    }
  }
  // Calling 2 first covers square 1 of every card, so each shown card already has a covered square
  // before the absent number is called.
  fixture.random.push({0.0, value_giving(2, 75, 1)});
  ASSERT_EQ(fixture.draw_and_call(), 2);
  ASSERT_EQ(board.BingoCard[1][1]->back_color(), 0x00FF0000u);  // shown covered
  const int absent = 1;
  fixture.random.push({0.0, value_giving(absent, 75, 1)});
  fixture.click(*board.CompGenNo);
  ASSERT_EQ(fixture.state.ComputerNumber, absent);
  // Clears the changed areas gathered so far, leaving only the repaints of the second call.
  static_cast<void>(board.take_changed_areas());  // the window shows the board as it stands
  fixture.click(*board.BingoNumbers[absent]);
  ASSERT_EQ(fixture.state.NumbersCalledCount, 2);

  const platform::forms::ChangedAreas changed = board.take_changed_areas();
  // A whole-window change would overlap every square and make the per-square check meaningless.
  ASSERT_FALSE(changed.whole());
  std::vector<std::string> repainted;
  for (int slot = 1; slot <= 10; ++slot) {
    for (int square = 1; square <= 25; ++square) {
      const platform::forms::Bounds place = board.BingoCard[slot][square]->bounds_on_form();
      if (std::any_of(changed.areas().begin(), changed.areas().end(),
                      [&](const platform::forms::Bounds& area) { return meet(area, place); })) {
        repainted.push_back(std::to_string(slot) + "/" + std::to_string(square));
      }
    }
  }
  // No shown square's bounds meet any changed area.
  EXPECT_EQ(repainted, std::vector<std::string>{});
  EXPECT_FALSE(changed.areas().empty());  // the counters did change
}

struct EndCall {
  int number;
  std::string letter;

  friend void PrintTo(const EndCall& c, std::ostream* out) { *out << "number " << c.number; }
};

// The first and the last panel take the whole call: the panel goes, the number is marked,
// counted and shown, and the repaint hands the draw back, so the game goes on.
class CallAtTheEnd : public ::testing::TestWithParam<EndCall> {};

// Covers both ends of the panel range. After the call, the next draw and call must also work.
TEST_P(CallAtTheEnd, MarksCountsRepaintsAndHandsTheDrawBack) {
  const int number = GetParam().number;
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  // Squares run column-major in blocks of five, so number 1 (column 0) goes to square 1 and number
  // 75 (column 4) goes to square 21.
  const int square = column_of_number(number) * 5 + 1;  // the first square of its column
  fixture.program.Cards.set_number(square, 1, static_cast<std::int16_t>(number));
  fixture.random.push({0.0, value_giving(number, 75, 1)});
  ASSERT_EQ(fixture.draw_and_call(), number);
  EXPECT_FALSE(board.BingoNumbers[number]->visible());
  EXPECT_EQ(fixture.state.CalledNumber, number);
  EXPECT_EQ(fixture.state.UsedNumbers[number], number);
  EXPECT_EQ(fixture.state.NumbersCalledCount, 1);
  EXPECT_EQ(fixture.program.Cards.covered(square, 1), 1);
  EXPECT_EQ(board.NumbersCalled->caption(), "#'s Called: 1");
  // The expected text has three spaces after the colon and one space between the letter and the
  // number.
  EXPECT_EQ(board.Text7->text(),
            "Last # Called:   " + GetParam().letter + " " + std::to_string(number));
  EXPECT_EQ(fixture.sounds_asked().back(), "beep");
  EXPECT_TRUE(board.CompGenNo->enabled());
  EXPECT_TRUE(board.Timer2->enabled());
  // After the call the pointer is back to the arrow.
  EXPECT_EQ(board.mouse_pointer(), platform::forms::MousePointer::arrow);

  // The second draw must skip the number already used.
  const int next = fixture.draw_and_call();
  EXPECT_NE(next, number);
  EXPECT_FALSE(board.BingoNumbers[next]->visible());
  EXPECT_EQ(fixture.state.NumbersCalledCount, 2);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, CallAtTheEnd,
                         testing::Values(EndCall{1, "B"}, EndCall{75, "O"}),
                         [](const testing::TestParamInfo<EndCall>& info) {
                           return "Number" + std::to_string(info.param.number);
                         });

// Only the 75 panels call: a number beside the range calls nothing and leaves the drawn
// number's panel waiting for its click.
TEST(Calling, NumbersBesideThePanelsCallNothing) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleBingo", 0, 0);
  fixture.click(*board.CompGenNo);
  const int drawn = fixture.state.ComputerNumber;
  const auto sounds = fixture.sound.requests().size();
  // Calls the click handler directly, because no panels exist for 0 and 76.
  for (const int number : {0, 76}) fixture.play->BingoNumbers_Click(number);
  EXPECT_EQ(fixture.state.CalledNumber, 0);
  EXPECT_EQ(fixture.state.NumbersCalledCount, 0);
  EXPECT_EQ(fixture.program.Cards.covered_mask(1), 0u);
  EXPECT_EQ(fixture.sound.requests().size(), sounds);
  // The draw stays disabled while the drawn number waits for its call.
  EXPECT_FALSE(board.CompGenNo->enabled());
  EXPECT_EQ(board.mouse_pointer(), platform::forms::MousePointer::arrow);
  EXPECT_TRUE(board.BingoNumbers[drawn]->visible());
  EXPECT_TRUE(board.BingoNumbers[drawn]->enabled());
  // The drawn panel still calls normally after the stray clicks.
  fixture.click(*board.BingoNumbers[drawn]);
  EXPECT_EQ(fixture.state.NumbersCalledCount, 1);
}

// LetterX, LargeCross and LayerCake beep twice on a call that does not win, and SingleBingo, the
// control, beeps once.
TEST(Calling, ThreeGamesRepaintTwicePerCall) {
  for (const std::string game : {"LetterX", "LargeCross", "LayerCake", "SingleBingo"}) {
    PlayFixture fixture;
    fixture.deal(game, 0, 0);
    fixture.click(*fixture.board().CompGenNo);
    // Only the sounds after this point belong to the call.
    const auto before = fixture.sounds_asked().size();
    fixture.click(*fixture.board().BingoNumbers[fixture.state.ComputerNumber]);
    const auto asked = fixture.sounds_asked();
    const std::vector<std::string> after(asked.begin() + static_cast<std::ptrdiff_t>(before),
                                         asked.end());
    EXPECT_EQ(count_of(after, "beep"), game == "SingleBingo" ? 1 : 2) << game;
    EXPECT_EQ(fixture.state.NumbersCalledCount, 1) << game;
  }
}

// All of card 1's shape is covered except its first square, so calling that square's number
// completes the win. The three games then play bingosound twice and SingleBingo plays it once,
// with no beep in either case.
TEST(Calling, ThreeGamesAnnounceAWinTwice) {
  struct WinningCall {
    std::string game;
    std::vector<int> shape;  // the winning shape of card 1, all covered but its first square
  };
  const std::vector<WinningCall> calls = {
      {"LetterX", {1, 5, 7, 9, 13, 17, 19, 21, 25}},
      {"LargeCross", {3, 8, 11, 12, 13, 14, 15, 18, 23}},
      {"LayerCake", {1, 3, 5, 6, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 25}},
      {"SingleBingo", {1, 6, 11, 16, 21}},
  };
  for (const WinningCall& call : calls) {
    PlayFixture fixture;
    fixture.deal(call.game, 0, 0);
    SquareMask covered = 0;
    for (const int square : call.shape) covered |= square_bit(square);
    // The first square listed in the shape is the one left uncovered.
    const int last_square = call.shape.front();
    fixture.program.Cards.set_covered_mask(1, covered & ~square_bit(last_square));
    const int number = fixture.program.Cards.number(last_square, 1);
    fixture.random.push({0.0, value_giving(number, 75, 1)});
    const auto before = fixture.sounds_asked().size();
    ASSERT_EQ(fixture.draw_and_call(), number) << call.game;
    const auto asked = fixture.sounds_asked();
    const std::vector<std::string> after(asked.begin() + static_cast<std::ptrdiff_t>(before),
                                         asked.end());
    EXPECT_GE(fixture.state.WinnerCount, 1) << call.game;
    // Card 1 is the one that wins, so it ranks into slot 1.
    EXPECT_EQ(fixture.state.TopCards[1], 1) << call.game;
    EXPECT_EQ(count_of(after, "bingosound"), call.game == "SingleBingo" ? 1 : 2) << call.game;
    EXPECT_EQ(count_of(after, "beep"), 0) << call.game;
    EXPECT_TRUE(fixture.board().BingoWord[0]->visible()) << call.game;
    EXPECT_TRUE(fixture.board().Timer5->enabled()) << call.game;
  }
}

// The centre of card 7 is set covered by hand. After any call, every card's centre is uncovered
// again.
TEST(Calling, DoublePostageStampClearsEveryCentreAfterTheCall) {
  PlayFixture fixture;
  fixture.deal("DoublePostageStamp", 0, 0);
  fixture.program.Cards.set_covered(13, 7, true);
  fixture.draw_and_call();
  for (int card = 1; card <= 100; ++card) {
    ASSERT_EQ(fixture.program.Cards.covered(13, card), 0) << card;
  }
}

TEST(Calling, SingleHardwayCoversACentreOnlyWhenItsNumberIsCalled) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SingleHardway", 0, 0);
  const int centre_of_card_1 = fixture.program.Cards.number(13, 1);
  // The first call avoids card 1's centre number. It draws 31, or 32 when the centre holds 31.
  fixture.random.push({0.0, value_giving(centre_of_card_1 == 31 ? 32 : 31, 75, 1)});
  fixture.draw_and_call();
  // Each shown centre is coloured by its own card's mark.
  for (int slot = 1; slot <= 10; ++slot) {
    const int card = fixture.state.TopCards[slot];
    const bool covered = fixture.program.Cards.covered(13, card) == 1;
    EXPECT_EQ(covered, fixture.program.Cards.number(13, card) == fixture.state.CalledNumber);
    // A shown centre takes the covered colour only when its own number was called.
    EXPECT_EQ(board.BingoCard[slot][13]->back_color(), covered ? 0xFF0000u : 0xC0FFFFu);
  }
  EXPECT_EQ(fixture.program.Cards.covered(13, 1), 0);
  // Calling card 1's centre number covers it.
  fixture.random.push({0.0, value_giving(centre_of_card_1, 75, 1)});
  fixture.draw_and_call();
  EXPECT_EQ(fixture.program.Cards.covered(13, 1), 1);
}

// Five calls are made. The shown centres are checked only when no one has won, because a win
// repaints the board differently. The table centres are checked either way.
TEST(Calling, OldFashionedNeverCoversTheCentre) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("OldFashionedB&O", 0, 0);
  for (int call = 0; call < 5; ++call) fixture.draw_and_call();
  if (fixture.state.WinnerCount == 0) {
    for (int slot = 1; slot <= 10; ++slot) {
      EXPECT_EQ(board.BingoCard[slot][13]->caption(), "F");
      EXPECT_EQ(board.BingoCard[slot][13]->back_color(), 0xC0FFFFu);
    }
  }
  for (int card = 1; card <= 100; ++card) ASSERT_EQ(fixture.program.Cards.covered(13, card), 0);
}

// After each call the slots show the cards ranked into TopCards, which must differ from the deal's
// order 1..10 in at least one slot.
TEST(Calling, SmallPictureFrameShowsOneCardPerSlot) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SmallPictureFrame", 0, 0);
  for (int call = 0; call < 3; ++call) {
    fixture.draw_and_call();
    // The ranking moves other cards into the slots than those the deal showed there.
    int moved = 0;
    for (int slot = 1; slot <= 10; ++slot) {
      moved += fixture.state.TopCards[slot] != slot ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
    for (int slot = 1; slot <= 10; ++slot) {
      const int card = fixture.state.TopCards[slot];
      for (int square = 1; square <= 25; ++square) {
        const auto* panel = board.BingoCard[slot][square];
        const std::string expected =
            square == 13 ? "F" : std::to_string(fixture.program.Cards.number(square, card));
        ASSERT_EQ(panel->caption(), expected) << "slot " << slot << " square " << square;
      }
      // The ring around the inner block in the uncovered colours, the centre covered.
      EXPECT_EQ(board.BingoCard[slot][1]->back_color(), 0xC0FFFFu);
      EXPECT_EQ(board.BingoCard[slot][25]->fore_color(), 0x000000u);
      EXPECT_EQ(board.BingoCard[slot][13]->back_color(), 0xFF0000u);
      EXPECT_EQ(fixture.program.Cards.covered(13, card), 0);
    }
    // Stops at the first win, because the win's own repaint changes the colours checked above.
    if (fixture.state.WinnerCount > 0) break;
  }
  EXPECT_FALSE(board.TotalNumbersCalledEnd->visible());
}

// Played to a win through its panels, the small picture frame announces it with its own
// repaint: no totals, and the winners' frames in the plain covered colours. Squares 6 and 10
// of every card are marked by hand (no call of this game marks them), so a winner's column I is
// complete: the general repaint would show them covered and paint that line white on black.
TEST(Calling, SmallPictureFrameWinsWithItsOwnRepaint) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("SmallPictureFrame", 0, 0);
  CardTables& cards = fixture.program.Cards;
  // Marks squares 6 and 10 by hand on every card in play.
  for (int card = 1; card <= cards.in_play(); ++card) {
    cards.set_covered_mask(card, square_bit(6) | square_bit(10));
  }
  // Only the 45 numbers of columns I, N and G are in play; once all are called, every card wins.
  for (int call = 0; call < 45 && fixture.state.WinnerCount == 0; ++call) fixture.draw_and_call();
  ASSERT_GT(fixture.state.WinnerCount, 0);
  EXPECT_EQ(fixture.sounds_asked().back(), "bingosound");
  EXPECT_FALSE(board.Frame2->visible());
  EXPECT_FALSE(board.TotalNumbersCalledEnd->visible());
  EXPECT_FALSE(board.LastNumberCalled->visible());
  EXPECT_TRUE(board.Timer5->enabled());
  // Up to ten winners are shown, one per slot, each with its BINGO word.
  const int shown = std::min<int>(fixture.state.WinnerCount, 10);
  for (int slot = 1; slot <= 10; ++slot) {
    EXPECT_EQ(board.BingoWord[static_cast<std::size_t>(slot - 1)]->visible(), slot <= shown);
  }
  for (int slot = 1; slot <= shown; ++slot) {
    const int card = fixture.state.TopCards[slot];
    // The inner 3×3 block, centre included, shows back 0xFF0000 on fore 0xFFFFFF.
    for (const int square : {7, 8, 9, 12, 13, 14, 17, 18, 19}) {
      const auto* panel = board.BingoCard[slot][square];
      EXPECT_EQ(panel->caption(), square == 13 ? "F" : std::to_string(cards.number(square, card)))
          << "slot " << slot << " square " << square;
      EXPECT_EQ(panel->back_color(), 0xFF0000u) << "slot " << slot << " square " << square;
      EXPECT_EQ(panel->fore_color(), 0xFFFFFFu) << "slot " << slot << " square " << square;
    }
    // Although their bits are set, squares 6 and 10 stay in the uncovered colours under this
    // game's repaint.
    for (const int square : {6, 10}) {
      EXPECT_EQ(board.BingoCard[slot][square]->back_color(), 0xC0FFFFu)
          << "slot " << slot << " square " << square;
      EXPECT_EQ(board.BingoCard[slot][square]->fore_color(), 0x000000u)
          << "slot " << slot << " square " << square;
    }
    // This game's table centre is never covered, not even on a winning card.
    EXPECT_EQ(cards.covered(13, card), 0) << "card " << card;
  }
}

// After one call, every card's centre is covered, whatever number was drawn.
TEST(Calling, Lucky7LeavesTheCentreToItsAnalysis) {
  PlayFixture fixture;
  fixture.deal("Lucky7", 0, 0);
  fixture.draw_and_call();
  for (int card = 1; card <= 100; ++card) ASSERT_EQ(fixture.program.Cards.covered(13, card), 1);
}

}  // namespace
}  // namespace callora
