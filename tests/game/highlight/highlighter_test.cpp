/*
 * Checks how Highlighter marks winning squares: it reads each slot's card number from
 * BoardState.TopCards, that card's covered squares from ProgramState.Cards, and writes
 * white-on-black square colours to a recording slot surface. The fixture holds 200 cards with slot
 * k showing card 100 + k; each test sets a game key and WinnerCount, covers squares, calls one
 * HighLight method and compares the slots and squares written as bit masks. The cases cover which
 * shapes are painted, how far the winner loops run, the six-pack pairs, the two nine-pack halves
 * and the early stop on a card number out of range.
 */
#include "game/highlight/highlighter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/highlight/recording_slot_surface.h"
#include "tests/support/square_list.h"

namespace callora {
namespace {

using callora::testing::RecordingSlotSurface;
using callora::testing::squares;
using callora::testing::squares_from_to;

// Bit k - 1 stands for slot k, so slots 1 to 10 give ten low bits, 1023.
constexpr unsigned kSlots1To10 = (1u << 10) - 1;
constexpr unsigned slots_up_to(int last) {
  // slots_up_to(3) = 0b111 = 7, meaning slots 1, 2 and 3.
  return (1u << last) - 1;
}

// A board with 200 cards; slot k shows card 100 + k unless a test says otherwise.
class HighlighterTest : public ::testing::Test {
 protected:
  HighlighterTest() {
    program_.Cards.resize(200);
    for (int slot = 1; slot <= 10; ++slot)
      board_.TopCards[slot] = static_cast<std::int16_t>(100 + slot);
  }

  void Cover(int slot, SquareMask covered) {
    // Covers squares of the card the slot shows, not of the slot itself.
    program_.Cards.set_covered_mask(board_.TopCards[slot], covered);
  }
  void CoverEverySlot(SquareMask covered) {
    for (int slot = 1; slot <= 10; ++slot) Cover(slot, covered);
  }

  ProgramState program_;
  BoardState board_;
  RecordingSlotSurface surface_;
  Highlighter highlighter_{program_, board_, surface_};
};

TEST_F(HighlighterTest, PaintsWhiteOnBlackOnly) {
  program_.GameKey = "SingleBingo";
  program_.resolve_game();
  board_.WinnerCount = 1;
  // Only the top row 1–5 is a complete line; squares 7 and 9 are covered but not painted, which
  // gives exactly five writes.
  Cover(1, squares_from_to(1, 5) | squares({7, 9}));
  highlighter_.HighLightBingowin();
  ASSERT_EQ(surface_.writes().size(), 5u);
  for (const auto& write : surface_.writes()) {
    EXPECT_EQ(write.slot, 1);
    EXPECT_EQ(write.fore, 0x00FFFFFFu);
    EXPECT_EQ(write.back, 0x00000000u);
  }
  EXPECT_EQ(surface_.squares_written(1), squares_from_to(1, 5));
}

TEST_F(HighlighterTest, BingowinPaintsEachWinnerSlotFromItsOwnCard) {
  program_.GameKey = "DoubleBingo";
  program_.resolve_game();
  board_.WinnerCount = 3;
  Cover(1, squares_from_to(1, 5));
  // Slot 2 holds both the four corners and column 5 (5, 10, 15, 20, 25); both count, so their
  // union {1, 5, 10, 15, 20, 21, 25} is painted.
  Cover(2, squares({1, 5, 21, 25}) | squares({5, 10, 15, 20, 25}));
  Cover(3, squares({3, 8, 13, 18, 23}));
  Cover(4, squares_from_to(1, 25));  // a complete card beyond the winners stays unpainted
  highlighter_.HighLightBingowin();
  EXPECT_EQ(surface_.slots_written(), slots_up_to(3));
  EXPECT_EQ(surface_.squares_written(1), squares_from_to(1, 5));
  EXPECT_EQ(surface_.squares_written(2), squares({1, 5, 10, 15, 20, 21, 25}));
  EXPECT_EQ(surface_.squares_written(3), squares({3, 8, 13, 18, 23}));
}

TEST_F(HighlighterTest, PostageStampWinnerGetsStampsNotLines) {
  program_.GameKey = "DoublePostageStamp";
  program_.resolve_game();
  board_.WinnerCount = 1;
  Cover(1, squares_from_to(1, 25));
  highlighter_.HighLightBingowin();
  // A fully covered card gets the four 2 by 2 corner blocks, 16 squares, not any row or column.
  EXPECT_EQ(surface_.squares_written(1),
            squares({1, 2, 6, 7, 4, 5, 9, 10, 16, 17, 21, 22, 19, 20, 24, 25}));
}

TEST_F(HighlighterTest, ReadsCoveredSquaresAsTheyStandAtTheCall) {
  program_.GameKey = "KiteWithTail";
  program_.resolve_game();
  board_.WinnerCount = 1;
  Cover(1, squares({1, 2, 6, 7, 19, 25}));
  highlighter_.HighLightBingowin();
  // Without the centre, 13, only the kite head 1, 2, 6, 7 is complete; the tail squares 19 and 25
  // are painted only once 13 is covered as well.
  EXPECT_EQ(surface_.squares_written(1), squares({1, 2, 6, 7}));

  // The repaint marks the kite's centre covered just before the highlighting.
  surface_.clear();
  // The arguments are square, card, covered: square 13 of slot 1's card becomes covered.
  program_.Cards.set_covered(13, board_.TopCards[1], true);
  highlighter_.HighLightBingowin();
  EXPECT_EQ(surface_.squares_written(1), squares({1, 2, 6, 7, 13, 19, 25}));
}

// The winner loops of the line and arrow highlighting: slots 1 to `WinnerCount`, at most 10.
struct WinnerLoopCase {
  std::string name;
  std::function<void(Highlighter&)> highlight;
  // A shape that fully satisfies the operation, covered on every slot so that only the winner
  // count decides which slots are painted.
  SquareMask complete_shape;

  friend void PrintTo(const WinnerLoopCase& c, std::ostream* out) { *out << c.name; }
};

class WinnerLoopTest : public HighlighterTest,
                       public ::testing::WithParamInterface<WinnerLoopCase> {};

TEST_P(WinnerLoopTest, HandlesSlotsOneToWinnerCountAndNeverBeyondTen) {
  program_.GameKey = "SingleBingo";
  program_.resolve_game();
  CoverEverySlot(GetParam().complete_shape);
  // Zero winners paints nothing, and 12 winners is capped at the ten slots.
  const std::vector<std::pair<int, unsigned>> expectations = {
      {0, 0u}, {1, slots_up_to(1)}, {3, slots_up_to(3)}, {10, kSlots1To10}, {12, kSlots1To10}};
  for (const auto& [winners, slots] : expectations) {
    surface_.clear();
    board_.WinnerCount = static_cast<std::int16_t>(winners);
    GetParam().highlight(highlighter_);
    EXPECT_EQ(surface_.slots_written(), slots) << winners << " winners";
    for (const auto& write : surface_.writes()) ASSERT_LE(write.slot, 10);
  }
}

TEST_P(WinnerLoopTest, SecondCallPaintsTheSameSquares) {
  board_.WinnerCount = 2;
  program_.GameKey = "SingleBingo";
  program_.resolve_game();
  CoverEverySlot(GetParam().complete_shape);
  GetParam().highlight(highlighter_);
  const auto first = surface_.writes().size();
  GetParam().highlight(highlighter_);
  // The second call repeats the first one's writes in the same order, so nothing from one call
  // changes the next.
  ASSERT_EQ(surface_.writes().size(), 2 * first);
  for (std::size_t i = 0; i < first; ++i) {
    EXPECT_EQ(surface_.writes()[i].slot, surface_.writes()[first + i].slot);
    EXPECT_EQ(surface_.writes()[i].square, surface_.writes()[first + i].square);
  }
}

INSTANTIATE_TEST_SUITE_P(
    LineAndArrow, WinnerLoopTest,
    ::testing::Values(WinnerLoopCase{"Bingowin", [](Highlighter& h) { h.HighLightBingowin(); },
                                     squares_from_to(6, 10)},
                      WinnerLoopCase{"ArrowWin", [](Highlighter& h) { h.HighLightArrowWin(); },
                                     squares({5, 9, 13, 17, 21, 6, 11, 16, 22, 23, 24})}),
    [](const ::testing::TestParamInfo<WinnerLoopCase>& info) { return info.param.name; });

TEST_F(HighlighterTest, ArrowWinPaintsOnlyCompleteArrowsOfEachSlot) {
  board_.WinnerCount = 2;
  // Slot 1's diagonal plus 2, 3, 4, 6, 11, 16 is a complete arrow, and all of its squares are
  // painted.
  Cover(1, squares({1, 7, 13, 19, 25, 2, 3, 4, 6, 11, 16}));
  Cover(2, squares({1, 7, 13, 19, 25, 10, 15, 20, 22, 23}));  // arrow 3 lacks square 24
  highlighter_.HighLightArrowWin();
  EXPECT_EQ(surface_.squares_written(1), squares({1, 7, 13, 19, 25, 2, 3, 4, 6, 11, 16}));
  EXPECT_EQ(surface_.squares_written(2), 0u);
}

// Each six-pack member examines its own pair of slots, whatever `WinnerCount` is.
struct SixPackMemberCase {
  std::string name;
  std::function<void(Highlighter&)> highlight;
  int first_slot;

  friend void PrintTo(const SixPackMemberCase& c, std::ostream* out) { *out << c.name; }
};

class SixPackMemberTest : public HighlighterTest,
                          public ::testing::WithParamInterface<SixPackMemberCase> {};

TEST_P(SixPackMemberTest, PaintsBothOfItsSlotsAndNoOther) {
  const int first = GetParam().first_slot;
  CoverEverySlot(squares({1, 2, 3, 6, 7, 8}));
  // This second Cover replaces the first for slot first + 1: the lower-right block 14, 15, 19, 20,
  // 24, 25 is complete, while the extra square 2 is not painted.
  Cover(first + 1, squares({14, 15, 19, 20, 24, 25, 2}));
  for (const int winners : {0, 1, 12}) {
    surface_.clear();
    board_.WinnerCount = static_cast<std::int16_t>(winners);
    GetParam().highlight(highlighter_);
    // 3u << (first - 1) sets two neighbouring bits: for first = 5, 0b11 << 4 marks slots 5 and 6.
    EXPECT_EQ(surface_.slots_written(), 3u << (first - 1)) << winners << " winners";
    EXPECT_EQ(surface_.squares_written(first), squares({1, 2, 3, 6, 7, 8}));
    EXPECT_EQ(surface_.squares_written(first + 1), squares({14, 15, 19, 20, 24, 25}));
    ASSERT_FALSE(surface_.writes().empty());
    // The pair's lower slot is written first.
    EXPECT_EQ(surface_.writes().front().slot, first);
  }
}

INSTANTIATE_TEST_SUITE_P(
    FiveMembers, SixPackMemberTest,
    ::testing::Values(
        SixPackMemberCase{"SixPack", [](Highlighter& h) { h.HighLightSixPack(); }, 1},
        SixPackMemberCase{"SixPack1", [](Highlighter& h) { h.HighLightSixPack1(); }, 3},
        SixPackMemberCase{"SixPack2", [](Highlighter& h) { h.HighLightSixPack2(); }, 5},
        SixPackMemberCase{"SixPack3", [](Highlighter& h) { h.HighLightSixPack3(); }, 7},
        SixPackMemberCase{"SixPack4", [](Highlighter& h) { h.HighLightSixPack4(); }, 9}),
    [](const ::testing::TestParamInfo<SixPackMemberCase>& info) { return info.param.name; });

TEST_F(HighlighterTest, SixPackSlotAfterLastWinnerStaysAsPainted) {
  // Seven winners: slot 8 holds the best card that has not won, so it has no complete block.
  board_.WinnerCount = 7;
  // Slot 7 has the complete block 9, 10, 14, 15, 19, 20; slot 8 lacks 20, so it gets no writes.
  Cover(7, squares({9, 10, 14, 15, 19, 20}));
  Cover(8, squares({9, 10, 14, 15, 19}));
  highlighter_.HighLightSixPack3();
  EXPECT_EQ(surface_.squares_written(7), squares({9, 10, 14, 15, 19, 20}));
  EXPECT_EQ(surface_.squares_written(8), 0u);
}

// The nine-pack pair, called the way the repaint calls it: the second only above five winners.
class NinePackTest : public HighlighterTest, public ::testing::WithParamInterface<int> {};

TEST_P(NinePackTest, PaintsExactlyTheWinnersSlots) {
  const int winners = GetParam();
  board_.WinnerCount = static_cast<std::int16_t>(winners);
  CoverEverySlot(squares({7, 8, 9, 12, 13, 14, 17, 18, 19}));
  highlighter_.HighLightNinePack();
  if (winners > 5) highlighter_.HighLightNinePack1();
  // Both halves together paint one slot per winner, up to ten; 12 winners still stop at slot 10.
  EXPECT_EQ(surface_.slots_written(), slots_up_to(std::min(winners, 10)));
  for (int slot = 1; slot <= std::min(winners, 10); ++slot) {
    EXPECT_EQ(surface_.squares_written(slot), squares({7, 8, 9, 12, 13, 14, 17, 18, 19}));
  }
}

INSTANTIATE_TEST_SUITE_P(WinnerCounts, NinePackTest, ::testing::Values(1, 3, 4, 5, 6, 9, 10, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Winners";
                         });

TEST_F(HighlighterTest, NinePackSecondHalfStopsAfterTheLastWinner) {
  board_.WinnerCount = 7;
  CoverEverySlot(squares_from_to(1, 25));
  highlighter_.HighLightNinePack1();
  // Alone, the second half with 7 winners paints slots 6 and 7 only, bits 5 and 6.
  EXPECT_EQ(surface_.slots_written(), (1u << 5) | (1u << 6));
  EXPECT_EQ(surface_.squares_written(6), squares_from_to(1, 25));
}

// A card number outside `CardCovered` ends the operation at that slot, as a failed step does;
// the slots already painted stay painted.
TEST_F(HighlighterTest, CardOutsideTheTablesEndsTheOperation) {
  program_.GameKey = "SingleBingo";
  program_.resolve_game();
  board_.WinnerCount = 4;
  CoverEverySlot(squares_from_to(1, 25));
  // Card 0 in slot 3 stops the operation there, leaving slots 1 and 2 painted.
  board_.TopCards[3] = 0;
  highlighter_.HighLightBingowin();
  EXPECT_EQ(surface_.slots_written(), slots_up_to(2));

  surface_.clear();
  // 201 lies beyond the 200 cards and stops the nine-pack at slot 3 the same way.
  board_.TopCards[3] = 201;
  highlighter_.HighLightNinePack();
  EXPECT_EQ(surface_.slots_written(), slots_up_to(2));

  surface_.clear();
  // A negative card number in the first slot stops the operation before any write.
  board_.TopCards[1] = -5;
  highlighter_.HighLightSixPack();
  EXPECT_EQ(surface_.slots_written(), 0u);
}

}  // namespace
}  // namespace callora
